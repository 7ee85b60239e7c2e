/*
 * Works the X display by starting a command-line tool for each request and reading what it prints.
 * Failure travels as emptiness: run() gives an empty string, which becomes no window, not viewable
 * or a rectangle of zeros in the methods built on it. Nothing but the screenshot counter is kept
 * between calls, so tests ask again through waitFor() until the screen shows what they expect.
 */
#include "XDesktop.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

QString XDesktop::run(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the tool could not be started. One that overruns its time
    // is killed as process is destroyed.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

QImage XDesktop::screenshot()
{
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/shot-XXXXXX.png"));
    if (!file.open())
        return QImage();
    // Only the unique name is wanted: import writes the file, which is deleted when this function
    // returns, so the image is loaded before that.
    file.close();
    run(QStringLiteral("import"), {QStringLiteral("-silent"), QStringLiteral("-window"), QStringLiteral("root"),
                                   file.fileName()});
    // One fixed format lets callers read scan lines as QRgb.
    return QImage(file.fileName()).convertToFormat(QImage::Format_RGB32);
}

QString XDesktop::saveShot(const QImage &shot, const QString &what)
{
    // Keeps apart shots taken within the same second.
    static int count = 0;
    QStringList parts{QCoreApplication::applicationName(), QString::fromUtf8(QTest::currentTestFunction())};
    if (const char *row = QTest::currentDataTag(); row && *row)
        parts << QString::fromUtf8(row);
    parts << what << QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"))
          << QString::number(++count);
    // A row's name may hold spaces and slashes.
    QString name = parts.join(u'-');
    // Each run of other characters becomes one underscore: "two languages" gives "two_languages".
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("_"));
    const QString path = QDir::temp().filePath(name + QStringLiteral(".png"));
    if (shot.save(path))
        qInfo("screenshot saved: %s", qPrintable(path));
    else
        qWarning("screenshot not saved: %s", qPrintable(path));
    return path;
}

QString XDesktop::findWindow(const QString &titlePattern)
{
    // Splitting an empty string still gives one empty element, so constFirst() holds when nothing
    // was found.
    return run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), titlePattern})
        .split(u'\n')
        .constFirst();
}

QString XDesktop::windowName(const QString &window)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
}

bool XDesktop::isViewable(const QString &window)
{
    return run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window})
        .contains(QStringLiteral("IsViewable"));
}

QRect XDesktop::geometry(const QString &window)
{
    const QString info = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    auto field = [&info](const char *name) {
        // The case matters: "Width" must not match the "Border width" line. A missing field reads
        // as 0.
        const QRegularExpression line(QStringLiteral("%1:\\s*(-?\\d+)").arg(QLatin1String(name)));
        return line.match(info).captured(1).toInt();
    };
    return QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
}

void XDesktop::activate(const QString &window)
{
    // --sync waits until the window is active, which may never happen, hence the shorter limit.
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}, 5000);
}

void XDesktop::key(const QString &keys)
{
    // Without a window given, the keys go to whichever has the focus; call activate() first.
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys});
}

void XDesktop::movePointer(int x, int y)
{
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

bool XDesktop::waitFor(const std::function<bool()> &check, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (check())
            return true;
        QTest::qWait(50); // events go on meanwhile, the program's output among them
    }
    // A last look after the time is up, so check runs at least once even with a timeout of 0.
    return check();
}

QString XDesktop::setUp(QProcess &windowManager, const QColor &root, const QString &folder,
                        const QByteArray &subtitles)
{
    windowManager.start(QStringLiteral("openbox"), {});
    if (!windowManager.waitForStarted())
        return QString();
    // Started means only that the process runs; the pause lets openbox paint before the root gets
    // its colour.
    QTest::qWait(500);
    run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), root.name()});

    const QDir dir(folder);
    // QFile::copy does not overwrite, so a folder that already holds the program makes this fail.
    if (!QFile::copy(QStringLiteral(QLT_BIN_DIR "/QuorvalineLt"), dir.filePath(QStringLiteral("QuorvalineLt"))))
        return QString();
    const QString path = dir.filePath(QStringLiteral("film.srt"));
    QFile srt(path);
    if (!srt.open(QIODevice::WriteOnly) || srt.write(subtitles) != subtitles.size())
        return QString();
    return path;
}
