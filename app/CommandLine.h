#pragma once

#include <QString>
#include <QStringList>

// The program's command line: at most one subtitle file, as a file manager's
// "Open with" passes it. The program has no options; whatever else comes is
// ignored, with a note for standard error.
struct CommandLine
{
    // arguments without the program's own name; relative paths are taken from currentDir.
    static CommandLine parse(const QStringList &arguments, const QString &currentDir);

    QString file;       // absolute, or empty when none was given
    QStringList notes;  // one line for each argument ignored
};
