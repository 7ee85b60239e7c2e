/*
 * Turns the argument list into a CommandLine in one pass, and holds the text for --help. Parsing
 * has no failure result: an argument that cannot be used adds a note and the loop goes on, so the
 * first file and the first accepted --follow win. The branches are tried in order, and those for
 * options are closed once "--" has been seen.
 */
#include "app/CommandLine.h"

#include <QDir>

namespace {

const QString FollowOption = QStringLiteral("--follow");
const QString MpvPrefix = QStringLiteral("mpv:");

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments, const QString &currentDir)
{
    CommandLine line;
    bool optionsEnded = false;
    // With currentDir /home/u, "../a.srt" becomes /home/a.srt, so the result no longer depends on
    // the working directory.
    const auto absolute = [&currentDir](const QString &path) {
        return QDir::cleanPath(QDir(currentDir).absoluteFilePath(path));
    };
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument.isEmpty()) {
            line.notes << QStringLiteral("ignoring an empty argument");
        } else if (!optionsEnded && (argument == QLatin1String("--help") || argument == QLatin1String("-h"))) {
            line.help = true;
        } else if (!optionsEnded && (argument == FollowOption || argument.startsWith(FollowOption + u'='))) {
            // A --follow refused for want of a socket path leaves follow unset, so a later one
            // still counts.
            if (line.follow) {
                line.notes << QStringLiteral("ignoring \"%1\": one player is followed").arg(argument);
                continue;
            }
            // The + 1 skips the "=": "--follow=vlc" gives "vlc", and a bare "--follow" gives an
            // empty name, which stands for the player that plays.
            const QString name = argument.mid(FollowOption.size() + 1);
            if (name.startsWith(MpvPrefix)) {
                const QString socket = name.mid(MpvPrefix.size());
                if (socket.isEmpty())
                    line.notes << QStringLiteral("ignoring \"%1\": mpv: needs the path of mpv's socket").arg(argument);
                else
                    line.follow = Follow{QString(), absolute(socket)};
            } else {
                line.follow = Follow{name, QString()};
            }
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            // A file whose name starts with "-" ends here unless "--" comes before it or it is
            // written as a path such as ./-a.srt.
            line.notes << QStringLiteral("ignoring \"%1\": the program's options are --follow and --help")
                              .arg(argument);
        } else if (!line.file.isEmpty()) {
            line.notes << QStringLiteral("ignoring \"%1\": only one subtitle file is opened").arg(argument);
        } else {
            line.file = absolute(argument);
        }
    }
    return line;
}

QString CommandLine::usage()
{
    return QStringLiteral(
        "Usage: QuorvalineLt [--follow[=NAME]] [FILE]\n"
        "Shows the subtitle FILE (SubRip, WebVTT, ASS/SSA or MicroDVD) in a band across the\n"
        "bottom of the screen.\n"
        "\n"
        "  --follow          start the run at once, following the video player that plays\n"
        "  --follow=NAME     the same with the player named NAME: its MPRIS bus name after\n"
        "                    org.mpris.MediaPlayer2. (\"vlc\", \"chromium\") or its own name\n"
        "                    (\"VLC media player\"), in any case\n"
        "  --follow=mpv:PATH the same with an mpv started with --input-ipc-server=PATH\n"
        "  -h, --help        this text\n");
}
