#pragma once

#include <QString>

// Why a subtitle file was not loaded, as a value: the kind decides, the text is
// what a message shows after the file's path.
struct LoadFailure
{
    enum class Kind {
        None,           // loaded, or not tried yet
        Missing,        // no such file
        NotRegularFile, // a FIFO, a directory, a device...: never read
        Utf16Text,      // little-endian UTF-16, which the reader does not take
        NoText,         // not a single line
        Unreadable,     // the system refused to open or read it
        NoEntry,        // a WebVTT, ASS/SSA or MicroDVD file that gave no entry
    };

    Kind kind = Kind::None;
    // What the file is for NotRegularFile ("a FIFO"), the system's reason for
    // Unreadable, the format and why for NoEntry ("ASS: no [Events] section").
    QString detail;

    // "missing", "not a regular file: a FIFO", "looks like UTF-16 text: save it as
    // UTF-8", "holds no text", "unreadable: Permission denied", "WebVTT: no cue
    // could be read"; empty for None.
    QString text() const;
};
