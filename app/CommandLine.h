#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's command line: at most one subtitle file, as a file manager's
// "Open with" passes it, the player to follow from the start, and --help.
// Whatever else comes is ignored, with a note for standard error.
struct CommandLine
{
    // The player a run follows: --follow[=NAME], or --follow=mpv:SOCKET.
    struct Follow
    {
        // Matched against the MPRIS players' bus names and their own names;
        // empty for the one that plays.
        QString player;
        // mpv's JSON socket, absolute; when set, no MPRIS player is looked for.
        QString mpvSocket;

        bool operator==(const Follow &) const = default;
    };

    // arguments without the program's own name; relative paths are taken from currentDir.
    static CommandLine parse(const QStringList &arguments, const QString &currentDir);
    // What --help prints.
    static QString usage();

    QString file;       // absolute, or empty when none was given
    std::optional<Follow> follow;
    bool help = false;
    QStringList notes;  // one line for each argument ignored
};
