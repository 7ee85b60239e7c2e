#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// What opening a file for reading came to. Only a regular file is opened: a
// FIFO or a device could block the open, or every read, for good.
struct RegularFileOpen
{
    enum class Result {
        Opened,
        Missing,        // no such file
        NotRegularFile, // a FIFO, a directory, a device...: not opened
        Unreadable,     // the system would not open it
    };

    Result result = Result::Missing;
    // What the file is for NotRegularFile ("a FIFO"), the system's reason otherwise.
    QString detail;
};

// Opens the file by its name as the system spells it (any bytes but NUL) into
// file, read-only, the handle closed with it. It never waits, also when a FIFO
// takes the regular file's place between the look at it and the open.
RegularFileOpen OpenRegularFile(const QByteArray &systemName, QFile &file);
