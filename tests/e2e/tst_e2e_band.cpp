// The band where the viewer needs it, under Xvfb with openbox, driven as a user
// drives it: on the second of two screens, see-through over another window with
// clicks passing to it, and the screen kept awake through a ScreenSaver service
// that this test puts on a private session bus.

#include "XDesktop.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QColor Root(51, 102, 153);
constexpr int BandHeight = 222;
// Two RandR monitors over one 3200 x 1080 screen; the left one is the primary.
const QRect Left(0, 0, 1920, 1080);
const QRect Right(1920, 0, 1280, 720);

bool isBright(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

int count(const QImage &shot, const QRect &area, const std::function<bool(QRgb)> &match)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(shot.pixel(x, y));
    }
    return n;
}

} // namespace

// org.freedesktop.ScreenSaver as a desktop offers it: an inhibit lasts until
// UnInhibit or until the connection that asked for it ends.
class FakeScreenSaver : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(const QDBusConnection &bus) : m_watcher(QString(), bus)
    {
        m_watcher.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        QObject::connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                         [this](const QString &client) {
                             m_holders.removeIf([&](auto it) { return it.value() == client; });
                         });
    }

    QStringList calls;
    int held() const { return int(m_holders.size()); }

public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        m_holders.insert(++m_lastCookie, message().service());
        m_watcher.addWatchedService(message().service());
        return m_lastCookie;
    }
    void UnInhibit(uint cookie)
    {
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
        m_holders.remove(cookie);
    }

private:
    QDBusServiceWatcher m_watcher;
    QHash<uint, QString> m_holders;
    uint m_lastCookie = 0;
};

class TestBandEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void bandOnTheScreenOfTheMainWindow();
    void seeThroughOverAnotherWindow();
    void screenKeptAwakeFromGoToStop();
    void bannerMovesAlongTheStrip_data();
    void bannerMovesAlongTheStrip();
    void remoteHidesAfterSeeThroughFromTheMenu();
    void longCueWrapsAndTheBandGrowsUpward();

private:
    void layMonitors();
    void writeSettings(int left, int top, const QByteArray &more = QByteArray());
    void startProgram(const QString &busAddress = QString(), bool banner = false);
    void go();
    QString log() const { return QString::fromLocal8Bit(m_log); }
    static bool remoteShown();

    QProcess m_windowManager;
    QProcess m_bus;
    QString m_busAddress;
    QProcess m_program;
    QProcess m_other;
    QByteArray m_log;
    QTemporaryDir m_dir;
    QString m_subtitles;
};

void TestBandEndToEnd::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run under xvfb-run)");
    m_subtitles = XDesktop::setUp(m_windowManager, Root, m_dir.path(),
                                  "1\r\n00:00:00,000 --> 00:10:00,000\r\nONE CUE FOR THE WHOLE FILM\r\n");
    QVERIFY(!m_subtitles.isEmpty());
    layMonitors();

    // A session bus of this test's own, not the desktop's.
    m_bus.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    QVERIFY(m_bus.waitForStarted());
    QVERIFY(XDesktop::waitFor([&] { return m_bus.canReadLine(); }, 10000));
    m_busAddress = QString::fromLocal8Bit(m_bus.readLine()).trimmed();
    QVERIFY(!m_busAddress.isEmpty());
}

void TestBandEndToEnd::layMonitors()
{
    const auto monitor = [](const char *name, const QRect &r, const char *output) {
        const QString geometry =
            QStringLiteral("%1/300x%2/200+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        XDesktop::run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), QString::fromLatin1(name),
                                                  geometry, QString::fromLatin1(output)});
    };
    monitor("LEFT", Left, "screen");
    monitor("RIGHT", Right, "none");
    QVERIFY(XDesktop::run(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")})
                .startsWith(QStringLiteral("Monitors: 2")));
}

void TestBandEndToEnd::cleanup()
{
    for (QProcess *p : {&m_program, &m_other}) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
    }
    m_program.disconnect(this);
    m_log.clear();
}

void TestBandEndToEnd::cleanupTestCase()
{
    for (QProcess *p : {&m_bus, &m_windowManager}) {
        p->kill();
        p->waitForFinished();
    }
}

void TestBandEndToEnd::writeSettings(int left, int top, const QByteArray &more)
{
    QFile ini(m_dir.filePath(QStringLiteral("QuorvalineLt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Position]\r\nLeft=" + QByteArray::number(left) + "\r\nTop=" + QByteArray::number(top)
              + "\r\n[File1]\r\nName=" + m_subtitles.toUtf8() + "\r\n" + more);
}

void TestBandEndToEnd::startProgram(const QString &busAddress, bool banner)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The playback benchmark's switch: a banner pass from the first cue on, or
    // none at all, where a pass (one cue in 21 by chance) would cover what a test
    // looks at.
    env.insert(QStringLiteral("QLT_BENCH_BANNER"), banner ? QStringLiteral("1") : QStringLiteral("0"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvaline.*.debug=true"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // No bus at all unless the test gives one: nothing of the desktop's is touched.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               busAddress.isEmpty() ? QStringLiteral("unix:path=/nonexistent") : busAddress);
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_program, &QProcess::readyRead, this, [this] { m_log += m_program.readAll(); });
    m_program.start(m_dir.filePath(QStringLiteral("QuorvalineLt")), {});
    QVERIFY(m_program.waitForStarted());
    QVERIFY(XDesktop::waitFor([] { return !XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$")).isEmpty(); },
                              15000));
    QTest::qWait(2500); // the splash's hold and the fade-in
}

void TestBandEndToEnd::go()
{
    XDesktop::movePointer(1500, 50); // away from where the band will be
    XDesktop::activate(XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$")));
    XDesktop::key(QStringLiteral("shift+g"));
    QVERIFY2(XDesktop::waitFor([&] { return log().contains(QStringLiteral("cue 1 due")); }, 10000),
             qPrintable(log()));
}

void TestBandEndToEnd::bandOnTheScreenOfTheMainWindow()
{
    writeSettings(2300, 150); // the main window on the right screen
    startProgram();
    go();
    const QRect band(Right.left(), Right.bottom() + 1 - BandHeight, Right.width(), BandHeight);
    QImage shot;
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return count(shot, band, isBright) > 100;
    }, 5000));
    // Black across the right screen's bottom, its text in it, the desktop above it.
    for (int x = band.left(); x <= band.right(); x += 7)
        QCOMPARE(QColor(shot.pixel(x, band.top() + 2)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(band.left() + 5, band.top() - 1)), Root);
    QCOMPARE(QColor(shot.pixel(band.left() + 5, band.bottom() + 1)), Root); // below the smaller screen
    // Nothing on the left screen.
    const QRect leftBottom(0, Left.bottom() + 1 - BandHeight, Left.width(), BandHeight);
    QCOMPARE(count(shot, leftBottom, [](QRgb p) { return QColor(p) != Root; }), 0);
    // No session bus here: the X server keeps the screen awake.
    QVERIFY2(log().contains(QStringLiteral("screen kept awake by the X server")), qPrintable(log()));

    // The right screen goes during the run: the band moves to the bottom of the left one.
    XDesktop::run(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("RIGHT")});
    // The window moves and grows, then paints: wait for the band drawn whole.
    const QRect topRow(0, leftBottom.top() + 2, Left.width(), 1);
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return count(shot, leftBottom, isBright) > 100
               && count(shot, topRow, [](QRgb p) { return p == qRgb(0, 0, 0); }) == topRow.width();
    }, 10000) || (XDesktop::saveShot(shot, QStringLiteral("band-not-moved")), false));
    QCOMPARE(count(shot, band, [](QRgb p) { return QColor(p) != Root; }), 0);
    layMonitors();
}

void TestBandEndToEnd::seeThroughOverAnotherWindow()
{
    // A face named, so that the share of rim around the letters does not hang on
    // which face the default draws in (Wine's Tahoma sets capitals closer).
    writeSettings(700, 300, "[Band]\r\nSeeThrough=1\r\n[Font1]\r\nName=DejaVu Sans\r\n");
    // Another program's window where the band will be; it reports the clicks it gets.
    m_other.setProcessChannelMode(QProcess::MergedChannels);
    m_other.start(QStringLiteral("xev"), {QStringLiteral("-rv"), QStringLiteral("-geometry"),
                                          QStringLiteral("1800x400+0+700"), QStringLiteral("-event"),
                                          QStringLiteral("button")});
    QVERIFY(m_other.waitForStarted());
    QVERIFY(XDesktop::waitFor([] { return !XDesktop::findWindow(QStringLiteral("^Event Tester$")).isEmpty(); },
                              5000));
    startProgram();
    go();
    const QRect band(0, Left.bottom() + 1 - BandHeight, Left.width(), BandHeight);
    QImage shot;
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return count(shot, band, isBright) > 100;
    }, 5000));
    shot.save(QDir::temp().filePath(QStringLiteral("see-through-band.png")));
    // What lies below shows through the band: the other window (black, reversed)
    // and the desktop beside it; the text is white with a dark rim.
    QCOMPARE(QColor(shot.pixel(1910, band.top() + 2)), Root);
    QCOMPARE(QColor(shot.pixel(1910, band.bottom())), Root);
    QCOMPARE(QColor(shot.pixel(900, band.top() + 2)), QColor(Qt::black));
    // Beside the remote panel's corner and the other window's frame.
    const QRect text = [&] {
        QRect r;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = 150; x < 1780; ++x)
                if (isBright(shot.pixel(x, y)))
                    r |= QRect(x, y, 1, 1);
        return r;
    }();
    QVERIFY(text.isValid());
    QVERIFY2(text.width() < band.width() / 2 && text.height() < 60, qPrintable(QStringLiteral("%1x%2").arg(text.width()).arg(text.height())));
    QCOMPARE_GT(text.bottom(), band.bottom() - 30); // on the band's lower edge
    // Make the rim visible against the desktop: on the root colour there is no
    // black but the rim's, so count dark pixels just beyond the text's corners.
    // Unmapped rather than minimised: minimising goes through the window manager,
    // which under load may not get to it before the wait ends.
    XDesktop::run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                              QStringLiteral("^Event Tester$"), QStringLiteral("windowunmap")});
    // Once the other window is gone, the band's top shows the desktop throughout.
    const QRect bandTop = band.adjusted(0, 0, 0, -(band.height() - 20));
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return count(shot, bandTop, [](QRgb p) { return QColor(p) != Root; }) == 0;
    }, 10000) || (XDesktop::saveShot(shot, QStringLiteral("desktop-not-shown")), false));
    const QRect around = text.adjusted(-3, -3, 3, 3);
    const int dark = count(shot, around, [](QRgb p) { return qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40; });
    const int desktop = count(shot, around, [](QRgb p) { return QColor(p) == Root; });
    QVERIFY2(dark > 200 && desktop > dark, qPrintable(QStringLiteral("%1 %2").arg(dark).arg(desktop)));
    shot.save(QDir::temp().filePath(QStringLiteral("see-through-band-desktop.png")));

    // A click on the band's area, beside the text, reaches the window below.
    XDesktop::run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                              QStringLiteral("^Event Tester$"), QStringLiteral("windowmap")});
    QTest::qWait(500);
    QByteArray seen;
    QObject::connect(&m_other, &QProcess::readyRead, this, [&] { seen += m_other.readAll(); });
    XDesktop::run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(text.left() - 200),
                                              QString::number(band.top() + 60), QStringLiteral("click"),
                                              QStringLiteral("1")});
    QVERIFY2(XDesktop::waitFor([&] { return seen.contains("ButtonPress"); }, 5000), seen.constData());
}

void TestBandEndToEnd::screenKeptAwakeFromGoToStop()
{
    QDBusConnection bus = QDBusConnection::connectToBus(m_busAddress, QStringLiteral("fake-desktop"));
    QVERIFY(bus.isConnected());
    FakeScreenSaver saver(bus);
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                               QDBusConnection::ExportAllSlots));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    writeSettings(700, 300);
    startProgram(m_busAddress);
    QCOMPARE(saver.held(), 0);
    go();
    QVERIFY2(XDesktop::waitFor([&] { return saver.held() == 1; }, 5000), qPrintable(saver.calls.join(u'\n')));
    QVERIFY(saver.calls.constFirst().startsWith(QStringLiteral("Inhibit Quorvaline Lite: ")));

    // Paused, the film is probably paused too, and the viewer still there.
    const QString overlay = XDesktop::findWindow(QStringLiteral("< Subtitle: #"));
    QVERIFY(!overlay.isEmpty());
    XDesktop::activate(overlay);
    XDesktop::key(QStringLiteral("ctrl+p"));
    QTest::qWait(500);
    QCOMPARE(saver.held(), 1);

    // Stop lets go.
    XDesktop::key(QStringLiteral("ctrl+c"));
    QVERIFY2(XDesktop::waitFor([&] { return saver.held() == 0; }, 5000), qPrintable(saver.calls.join(u'\n')));
    QCOMPARE(saver.calls.size(), 2);
    QCOMPARE(saver.calls.last(), QStringLiteral("UnInhibit 1"));

    // A program killed during a run lets go with its connection.
    QVERIFY(XDesktop::waitFor([] {
        return XDesktop::isViewable(XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$")));
    }, 5000));
    go();
    QTRY_COMPARE_WITH_TIMEOUT(saver.held(), 1, 5000);
    m_program.kill();
    QVERIFY(m_program.waitForFinished());
    QVERIFY2(XDesktop::waitFor([&] { return saver.held() == 0; }, 5000), qPrintable(saver.calls.join(u'\n')));
    QCOMPARE(saver.calls.size(), 3); // no UnInhibit: the connection's end did it

    bus.unregisterService(QStringLiteral("org.freedesktop.ScreenSaver"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-desktop"));
}

void TestBandEndToEnd::bannerMovesAlongTheStrip_data()
{
    QTest::addColumn<bool>("seeThrough");
    QTest::newRow("opaque band") << false;
    QTest::newRow("see-through band") << true;
}

void TestBandEndToEnd::bannerMovesAlongTheStrip()
{
    QFETCH(bool, seeThrough);
    writeSettings(700, 300, seeThrough ? "[Band]\r\nSeeThrough=1\r\n" : "");
    startProgram(QString(), true);
    go();
    // The strip along the band's top, inside its 10-pixel margin; the cue stands
    // at the bottom, far below.
    const QRect band(0, Left.bottom() + 1 - BandHeight, Left.width(), BandHeight);
    const QRect strip(band.left() + 10, band.top() + 10, band.width() - 20, 50);
    const auto leftmost = [&](const QImage &shot) {
        for (int x = strip.left(); x <= strip.right(); ++x)
            for (int y = strip.top(); y <= strip.bottom(); ++y)
                if (isBright(shot.pixel(x, y)))
                    return x;
        return -1;
    };
    QImage shot;
    int first = -1;
    // The pass enters at the strip's right edge.
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        first = leftmost(shot);
        return first > strip.left() + strip.width() / 2;
    }, 10000) || (XDesktop::saveShot(shot, QStringLiteral("no-pass")), false));
    // Nothing of it beyond the strip's right end, in the band's margin.
    const QRect margin(strip.right() + 1, strip.top(), 10, strip.height());
    QCOMPARE(count(shot, margin, isBright), 0);
    // Around the text, the band's black, or what lies below when see-through.
    const QColor around = seeThrough ? Root : QColor(Qt::black);
    QCOMPARE(QColor(shot.pixel(strip.left() + 5, strip.top() + 2)), around);
    QCOMPARE(QColor(shot.pixel(first - 2, strip.top() + 2)), around);
    // It moves to the left.
    int later = -1;
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        later = leftmost(shot);
        return later >= 0 && later < first - 10;
    }, 10000) || (XDesktop::saveShot(shot, QStringLiteral("pass-not-moving")), false));
    QCOMPARE(QColor(shot.pixel(later - 2, strip.top() + 2)), around);
    QVERIFY2(log().contains(QStringLiteral("banner pass starts")), qPrintable(log()));
}

bool TestBandEndToEnd::remoteShown()
{
    // The remote panel keeps the program's name as its title; the band takes the run's.
    const QStringList windows = XDesktop::run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"),
                                                                         QStringLiteral("^Quorvaline$")})
                                    .split(u'\n', Qt::SkipEmptyParts);
    return std::any_of(windows.begin(), windows.end(), [](const QString &w) { return XDesktop::isViewable(w); });
}

void TestBandEndToEnd::remoteHidesAfterSeeThroughFromTheMenu()
{
    writeSettings(700, 300);
    startProgram();
    go();
    const QRect band(0, Left.bottom() + 1 - BandHeight, Left.width(), BandHeight);
    // On the band, away from the cue at its foot: the remote panel comes.
    XDesktop::movePointer(960, band.top() + 100);
    QVERIFY(XDesktop::waitFor([] { return remoteShown(); }, 5000));
    // See-through from the band's menu, by its keys: the item above the
    // separator over Close.
    XDesktop::run(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("3")});
    QTest::qWait(700);
    XDesktop::key(QStringLiteral("Up"));
    XDesktop::key(QStringLiteral("Up"));
    XDesktop::key(QStringLiteral("Return"));
    QImage shot;
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return QColor(shot.pixel(1900, band.top() + 5)) == Root;
    }, 5000) || (shot.save(QDir::temp().filePath(QStringLiteral("see-through-from-menu.png"))), false));
    // The pointer now stands on the desktop behind the band. Warped away (no
    // device moves, so only the program's own windows could tell), the panel
    // goes as usual: a second after the pointer has left the band.
    XDesktop::movePointer(1500, 50);
    QVERIFY2(XDesktop::waitFor([] { return !remoteShown(); }, 5000), qPrintable(log()));
}

void TestBandEndToEnd::longCueWrapsAndTheBandGrowsUpward()
{
    // A cue far wider than the screen at 40 points, then a short one; the
    // other tests' file comes back afterwards.
    struct Restore
    {
        QString path;
        QByteArray bytes;
        ~Restore()
        {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
        }
    } restore{m_subtitles, [this] {
                  QFile file(m_subtitles);
                  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
              }()};
    QFile srt(m_subtitles);
    QVERIFY(srt.open(QIODevice::WriteOnly));
    QByteArray words;
    for (int i = 0; i < 14; ++i)
        words += "the travellers waited long for the morning ferry ";
    srt.write("1\r\n00:00:00,000 --> 00:00:06,000\r\n" + words.trimmed() + "\r\n\r\n"
              "2\r\n00:00:06,500 --> 00:10:00,000\r\nSHORT ONE\r\n");
    srt.close();
    writeSettings(700, 300, "[Font1]\r\nName=DejaVu Sans\r\nSize=40\r\n");
    startProgram();
    go();
    const QRect usual(0, Left.bottom() + 1 - BandHeight, Left.width(), BandHeight);
    const QString overlay = XDesktop::findWindow(QStringLiteral("< Subtitle: #"));
    QVERIFY(!overlay.isEmpty());
    // The band reaches up for the cue's lines, its foot on the screen's bottom.
    QRect window;
    QVERIFY(XDesktop::waitFor([&] {
        window = XDesktop::geometry(overlay);
        return window.height() > BandHeight;
    }, 5000));
    QCOMPARE(window.bottom(), usual.bottom());
    QVERIFY(window.top() >= Left.top());
    QImage shot = XDesktop::screenshot();
    shot.save(QDir::temp().filePath(QStringLiteral("long-cue-band.png")));
    // Every line within the band, none cut at its sides: the 10-pixel margins
    // hold no text, and text reaches the band's upper part.
    const QRect leftMargin(window.left(), window.top(), 10, window.height());
    const QRect rightMargin(window.right() - 9, window.top(), 10, window.height());
    QCOMPARE(count(shot, leftMargin, isBright), 0);
    QCOMPARE(count(shot, rightMargin, isBright), 0);
    QVERIFY(count(shot, QRect(window.left(), window.top(), window.width(), 80), isBright) > 50);
    QCOMPARE(QColor(shot.pixel(5, window.top() - 1)), Root);
    // The next cue fits: the band is as it was.
    QVERIFY2(XDesktop::waitFor([&] { return XDesktop::geometry(overlay) == usual; }, 10000),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(XDesktop::geometry(overlay).x()).arg(XDesktop::geometry(overlay).y())
                            .arg(XDesktop::geometry(overlay).width()).arg(XDesktop::geometry(overlay).height())));
}

QTEST_GUILESS_MAIN(TestBandEndToEnd)
#include "tst_e2e_band.moc"
