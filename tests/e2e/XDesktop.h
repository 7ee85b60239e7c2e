#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QProcess;

// The X display the end-to-end tests run on: screenshots, windows and input,
// through the standard X tools (import, xdotool, xwininfo).
class XDesktop
{
public:
    // Runs a tool and gives its standard output; empty on failure.
    static QString run(const QString &program, const QStringList &arguments, int timeoutMs = 20000);

    static QImage screenshot();
    // The first window whose title matches the regular expression, or an empty string.
    static QString findWindow(const QString &titlePattern);
    static QString windowName(const QString &window);
    static bool isViewable(const QString &window);
    // Where the window lies on the screen, its frame left out.
    static QRect geometry(const QString &window);
    static void activate(const QString &window);
    static void key(const QString &keys);
    static void movePointer(int x, int y);

    // What every end-to-end test sets up first: openbox started in windowManager,
    // the root painted in root after it (openbox paints it black as it starts),
    // and in folder a copy of the built program (it keeps its settings beside
    // the executable) with film.srt holding subtitles. Gives film.srt's path;
    // empty when any step failed.
    static QString setUp(QProcess &windowManager, const QColor &root, const QString &folder,
                         const QByteArray &subtitles);

    // Saves a screenshot in the temporary folder under a name no other shot has:
    // the test program, function and row, what it shows, the time and a count.
    // Gives the file's path, which is also logged.
    static QString saveShot(const QImage &shot, const QString &what);

    // Polls until check is true or timeoutMs has passed; true if it came true.
    static bool waitFor(const std::function<bool()> &check, int timeoutMs);
};
