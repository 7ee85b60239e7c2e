// The real program under a real X server with a window manager, driven as a user
// drives it: start-up, Go, the band, pause, close, and the settings file.

#include "XDesktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

const QColor Root(51, 102, 153); // the desktop behind the band
constexpr int BandHeight = 222;

bool isBright(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200;
}

// Bright pixels in the lower part of the band, where the cue text stands (a
// banner may pass along the top), outside the remote panel's corner.
int textPixels(const QImage &shot)
{
    int n = 0;
    const int top = shot.height() - BandHeight;
    for (int y = top + 100; y < shot.height(); ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = 0; x < shot.width(); ++x) {
            if (x >= 20 && x < 130 && y < top + 170)
                continue;
            n += isBright(row[x]);
        }
    }
    return n;
}

// Where the window's client area stands on the screen, as the X server says.
QPoint clientCorner(const QString &window)
{
    const QString info = XDesktop::run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const QRegularExpression x(QStringLiteral("Absolute upper-left X:\\s+(-?\\d+)"));
    const QRegularExpression y(QStringLiteral("Absolute upper-left Y:\\s+(-?\\d+)"));
    return QPoint(x.match(info).captured(1).toInt(), y.match(info).captured(1).toInt());
}

// A window's rectangle with the window manager's frame, from xwininfo and the
// frame extents the window manager publishes.
QRect frameRectangle(const QString &window)
{
    const QString info = XDesktop::run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    const QString extents = XDesktop::run(QStringLiteral("xprop"), {QStringLiteral("-id"), window,
                                                                    QStringLiteral("_NET_FRAME_EXTENTS")});
    const auto number = [&info](const char *field) {
        const QRegularExpression re(QString::fromLatin1(field) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    const QRegularExpressionMatch e =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(extents);
    const QRect client(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                       number("Height"));
    return client.marginsAdded(QMargins(e.captured(1).toInt(), e.captured(3).toInt(), e.captured(2).toInt(),
                                        e.captured(4).toInt()));
}

// The leftmost column within `area` that holds a pixel of the hints' maroon outline.
int maroonLeft(const QImage &shot, const QRect &area)
{
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if (shot.pixel(x, y) == qRgb(128, 0, 0))
                return x;
    return -1;
}

} // namespace

class TestEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void runAsAUserDoes();
    void runKeysWhileAnotherProgramHasTheFocus();
    void placeKeptAcrossRestarts();
    void twoLanguagesInTheirColours();

private:
    void startProgram();
    QString log() const { return QString::fromLocal8Bit(m_log); }
    QString lastStartNumber() const;
    QString waitForMainWindow();
    int logCount(const QString &text) const { return int(log().count(text)); }

    QProcess m_windowManager;
    QProcess m_program;
    QByteArray m_log;
    QTemporaryDir m_dir;
    QString m_subtitles;
};

void TestEndToEnd::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run under xvfb-run)");
    m_subtitles = XDesktop::setUp(m_windowManager, Root, m_dir.path(),
                                  "1\r\n00:00:00,000 --> 00:00:02,000\r\nFIRST CUE OF THE FILM\r\n\r\n"
                                  "2\r\n00:00:04,000 --> 00:00:06,000\r\nSECOND CUE OF THE FILM\r\n\r\n"
                                  "3\r\n00:00:08,000 --> 00:01:00,000\r\nTHIRD CUE OF THE FILM\r\n");
    QVERIFY(!m_subtitles.isEmpty());
    QFile ini(m_dir.filePath(QStringLiteral("QuorvalineLt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Position]\r\nLeft=700\r\nTop=300\r\n[File1]\r\nName=" + m_subtitles.toUtf8() + "\r\n");
    QObject::connect(&m_program, &QProcess::readyRead, this, [this] { m_log += m_program.readAll(); });
}

void TestEndToEnd::cleanupTestCase()
{
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

void TestEndToEnd::startProgram()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvaline.*.debug=true"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    m_log.clear();
    m_program.start(m_dir.filePath(QStringLiteral("QuorvalineLt")), {});
    QVERIFY(m_program.waitForStarted());
}

QString TestEndToEnd::lastStartNumber() const
{
    static const QRegularExpression line(QStringLiteral("start number (\\S*),"));
    QString last;
    for (auto it = line.globalMatch(log()); it.hasNext();)
        last = it.next().captured(1);
    return last;
}

void TestEndToEnd::runAsAUserDoes()
{
    startProgram();
    QString main;
    QVERIFY(XDesktop::waitFor([&] {
        main = XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$"));
        return !main.isEmpty();
    }, 15000));
    // The splash holds for a second while the main window fades in.
    QTest::qWait(2500);
    QVERIFY(XDesktop::isViewable(main));
    QCOMPARE(lastStartNumber(), QStringLiteral("1"));

    XDesktop::movePointer(1800, 100); // away from the band: the remote panel hides
    XDesktop::activate(main);
    XDesktop::key(QStringLiteral("shift+g"));

    // The first cue at once, in white on a black band 222 pixels high.
    QImage shot;
    QVERIFY2(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return textPixels(shot) > 100;
    }, 15000), qPrintable(log()));
    const int top = shot.height() - BandHeight;
    QCOMPARE(QColor(shot.pixel(5, top - 1)), Root);
    for (int y = top; y < shot.height(); ++y)
        QCOMPARE(QColor(shot.pixel(5, y)), QColor(Qt::black));
    for (int x = 0; x < shot.width(); x += 7)
        QCOMPARE(QColor(shot.pixel(x, top + 2)), QColor(Qt::black));
    QVERIFY(!XDesktop::isViewable(main));

    // The remote panel comes while the pointer is over the band and goes once it
    // has stayed away for a while.
    const auto remoteShown = [] { return !XDesktop::findWindow(QStringLiteral("^Quorvaline$")).isEmpty(); };
    QVERIFY(XDesktop::waitFor([&] { return !remoteShown(); }, 15000));
    XDesktop::movePointer(960, top + 100);
    QVERIFY(XDesktop::waitFor(remoteShown, 3000));

    // The remote panel's hints are the program's own, 3 pixels right of the panel.
    const QRect remote = XDesktop::geometry(XDesktop::findWindow(QStringLiteral("^Quorvaline$")));
    XDesktop::movePointer(remote.left() + 40, remote.top() + 12);
    const QRect beside(remote.right() + 1, remote.top() - 40, 200, remote.height() + 80);
    QVERIFY2(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return maroonLeft(shot, beside) == remote.right() + 4;
    }, 15000) || (XDesktop::saveShot(shot, QStringLiteral("hint-not-beside")), false), qPrintable(QStringLiteral("remote %1,%2 %3x%4; outline at %5")
                                 .arg(remote.x()).arg(remote.y()).arg(remote.width()).arg(remote.height())
                                 .arg(maroonLeft(shot, beside))));
    XDesktop::movePointer(1800, 100);
    QVERIFY(XDesktop::waitFor([&] { return !remoteShown(); }, 15000));

    // Empty between the first and the second cue, then the second one.
    QVERIFY(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return textPixels(shot) == 0;
    }, 15000) || (XDesktop::saveShot(shot, QStringLiteral("text-not-gone")), false));
    QVERIFY(XDesktop::waitFor([&] { return textPixels(XDesktop::screenshot()) > 100; }, 15000));
    QVERIFY(XDesktop::waitFor([&] { return log().contains(QStringLiteral("cue 3 due")); }, 10000));

    // Paused, the text and the time stand still.
    const QString overlay = XDesktop::findWindow(QStringLiteral("< Subtitle: #"));
    QVERIFY(!overlay.isEmpty());
    XDesktop::activate(overlay);
    XDesktop::key(QStringLiteral("ctrl+p"));
    QTest::qWait(300);
    const QString title = XDesktop::windowName(overlay);
    // The text area only: a banner pass goes on moving along the top while paused.
    const QRect textArea(0, top + 100, shot.width(), BandHeight - 100);
    const QImage before = XDesktop::screenshot().copy(textArea);
    QTest::qWait(1500);
    QCOMPARE(XDesktop::windowName(overlay), title);
    QCOMPARE(XDesktop::screenshot().copy(textArea), before);
    QCOMPARE_GT(textPixels(XDesktop::screenshot()), 100);

    // With the borders shown the window manager's frame goes inside the band:
    // its outer rectangle stays the 222 pixels at the bottom, the cue's last
    // line still on the screen. Hidden again, the band is black to its top.
    const auto borders = [] {
        const QString band = XDesktop::findWindow(QStringLiteral("< Subtitle: #"));
        XDesktop::activate(band);
        XDesktop::key(QStringLiteral("ctrl+b"));
    };
    borders();
    const auto framedBand = [&] {
        shot = XDesktop::screenshot();
        return QColor(shot.pixel(960, top - 1)) == Root && QColor(shot.pixel(960, top)) != Root
               && QColor(shot.pixel(960, top + 2)) != QColor(Qt::black);
    };
    QVERIFY2(XDesktop::waitFor(framedBand, 5000) || (XDesktop::saveShot(shot, QStringLiteral("frame-not-inside")), false),
             "the frame is not inside the band at the bottom of the screen");
    QTest::qWait(500); // settled: nothing moves it afterwards
    QVERIFY(framedBand());
    // The frame's lower edge is the screen's last row, the window's inside above it.
    QCOMPARE_NE(QColor(shot.pixel(960, shot.height() - 1)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(960, shot.height() - 1 - 12)), QColor(Qt::black));
    const QRect outer = frameRectangle(XDesktop::findWindow(QStringLiteral("< Subtitle: #")));
    QCOMPARE(outer, QRect(0, top, shot.width(), BandHeight));
    QCOMPARE_GT(textPixels(shot), 100);
    borders();
    QVERIFY2(XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        return QColor(shot.pixel(960, top - 1)) == Root && QColor(shot.pixel(960, top + 2)) == QColor(Qt::black);
    }, 15000) || (XDesktop::saveShot(shot, QStringLiteral("frame-not-gone")), false), "the band did not come back without its frame");
    XDesktop::activate(XDesktop::findWindow(QStringLiteral("< Subtitle: #")));

    // Closing the run brings the main window back with the start number moved on.
    XDesktop::key(QStringLiteral("ctrl+c"));
    // Qt makes the native window anew once its always-on-top state has changed.
    QVERIFY(XDesktop::waitFor([&] {
        main = XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$"));
        return !main.isEmpty() && XDesktop::isViewable(main);
    }, 15000));
    // The return sets the field as the window comes back: its line may reach the log a moment later.
    XDesktop::waitFor([&] { return lastStartNumber() == QStringLiteral("2"); }, 5000);
    QCOMPARE(lastStartNumber(), QStringLiteral("2"));
    QVERIFY(XDesktop::findWindow(QStringLiteral("< Subtitle: #")).isEmpty());

    // Closing the program keeps the position, the file and the font.
    XDesktop::activate(main);
    XDesktop::key(QStringLiteral("shift+e"));
    QVERIFY(m_program.waitForFinished(10000));
    QFile ini(m_dir.filePath(QStringLiteral("QuorvalineLt.ini")));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    QVERIFY2(settings.contains("Name=" + m_subtitles.toUtf8() + "\r\n"), settings.constData());
    QVERIFY(settings.contains("[Font1]\r\nName=Tahoma\r\nSize=22\r\nCharset=1\r\nBold=0\r\nItalic=0\r\n"));
    QVERIFY(QRegularExpression(QStringLiteral("Left=\\d+\\r\\n")).match(QString::fromUtf8(settings)).hasMatch());
}

QString TestEndToEnd::waitForMainWindow()
{
    QString main;
    XDesktop::waitFor([&] {
        main = XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$"));
        return !main.isEmpty() && XDesktop::isViewable(main);
    }, 15000);
    return main;
}

namespace {

// Another X client that holds Ctrl+Alt+S, as a desktop's own binding would.
class KeyHolder
{
public:
    KeyHolder()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        m_root = xcb_setup_roots_iterator(setup).data->root;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(count)), nullptr);
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
        for (int k = 0; k < count && !m_keycode; ++k) {
            if (syms[k * map->keysyms_per_keycode] == 's')
                m_keycode = quint8(setup->min_keycode + k);
        }
        std::free(map);
        xcb_generic_error_t *error = xcb_request_check(
            m_connection, xcb_grab_key_checked(m_connection, 1, m_root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1,
                                               m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        m_held = m_keycode && !error;
        std::free(error);
    }
    ~KeyHolder() { xcb_disconnect(m_connection); }
    bool held() const { return m_held; }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root = 0;
    quint8 m_keycode = 0;
    bool m_held = false;
};

} // namespace

void TestEndToEnd::runKeysWhileAnotherProgramHasTheFocus()
{
    // A program left running by a test that failed may still hold the run keys.
    if (m_program.state() != QProcess::NotRunning) {
        m_program.kill();
        m_program.waitForFinished();
    }
    const KeyHolder holder;
    QVERIFY(holder.held());
    startProgram();
    QString main = waitForMainWindow();
    QVERIFY(!main.isEmpty());
    QTest::qWait(2000); // the splash's hand-over

    // The film plays in another program, which keeps the keyboard focus.
    QProcess other;
    other.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("+600+200"),
                                             QStringLiteral("The video player")});
    QVERIFY(other.waitForStarted());
    QString player;
    QVERIFY(XDesktop::waitFor([&] {
        player = XDesktop::findWindow(QStringLiteral("^xmessage$"));
        return !player.isEmpty();
    }, 5000));
    const auto playerHasTheFocus = [&] {
        return XDesktop::run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).trimmed() == player;
    };

    for (int run = 1; run <= 2; ++run) {
        XDesktop::activate(main);
        XDesktop::key(QStringLiteral("shift+g"));
        QString overlay;
        QVERIFY(XDesktop::waitFor([&] {
            overlay = XDesktop::findWindow(QStringLiteral("< Subtitle: #"));
            return !overlay.isEmpty();
        }, 5000));
        XDesktop::activate(player);
        QVERIFY(XDesktop::waitFor(playerHasTheFocus, 5000));

        // Pause: the run's time stands still.
        XDesktop::key(QStringLiteral("ctrl+alt+p"));
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("run key 0")), run, 5000);
        QTest::qWait(300);
        const QString title = XDesktop::windowName(overlay);
        QTest::qWait(1500);
        QCOMPARE(XDesktop::windowName(overlay), title);

        // Nudges and a cue jump, while paused; the player keeps the focus.
        XDesktop::key(QStringLiteral("ctrl+alt+period"));
        QVERIFY2(XDesktop::waitFor([&] { return logCount(QStringLiteral("sync: Subtitles +0.1 s")) == run; }, 5000),
                 qPrintable(log()));
        XDesktop::key(QStringLiteral("ctrl+alt+comma"));
        XDesktop::key(QStringLiteral("ctrl+alt+comma"));
        QTRY_COMPARE_WITH_TIMEOUT(logCount(QStringLiteral("sync: Subtitles -0.1 s")), run, 5000);
        XDesktop::key(QStringLiteral("ctrl+alt+bracketright"));
        QVERIFY(XDesktop::waitFor([&] {
            return XDesktop::windowName(overlay).contains(QStringLiteral("< Subtitle: #2  Time: 00:00:04 >"));
        }, 5000));
        QVERIFY(playerHasTheFocus());

        // Close the run: the main window comes back.
        XDesktop::key(QStringLiteral("ctrl+alt+x"));
        main = waitForMainWindow();
        QVERIFY(!main.isEmpty());
        QVERIFY(XDesktop::findWindow(QStringLiteral("< Subtitle: #")).isEmpty());
    }
    // The key the other client holds is said once, in plain words, over two runs.
    QCOMPARE(logCount(QStringLiteral("Another program already uses")), 1);
    QVERIFY2(log().contains(QStringLiteral("Another program already uses Ctrl+Alt+S (Sync here), so that key "
                                           "works only inside Quorvaline.")),
             qPrintable(log()));

    // Given back at the end of the run: the keys reach the player again.
    XDesktop::activate(player);
    XDesktop::key(QStringLiteral("ctrl+alt+p"));
    QTest::qWait(500);
    QCOMPARE(logCount(QStringLiteral("run key 0")), 2);

    other.kill();
    other.waitForFinished();
    XDesktop::activate(main);
    XDesktop::key(QStringLiteral("shift+e"));
    QVERIFY(m_program.waitForFinished(10000));
}

void TestEndToEnd::placeKeptAcrossRestarts()
{
    // Start and exit again and again: the window must not creep across the
    // screen by the size of its frame.
    QFile ini(m_dir.filePath(QStringLiteral("QuorvalineLt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[Position]\r\nLeft=700\r\nTop=300\r\n");
    ini.close();
    QPoint framed;
    for (int round = 0; round < 4; ++round) {
        QProcess program;
        program.start(m_dir.filePath(QStringLiteral("QuorvalineLt")), {});
        QVERIFY(program.waitForStarted());
        QString main;
        QVERIFY(XDesktop::waitFor([&] {
            main = XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$"));
            return !main.isEmpty() && XDesktop::isViewable(main);
        }, 15000));
        // The frame's corner at 700, 300: the client area within it.
        if (round == 0)
            QVERIFY(XDesktop::waitFor([&] {
                framed = clientCorner(main);
                return framed.x() >= 700 && framed.y() > 300;
            }, 10000));
        QPoint corner;
        QVERIFY2(XDesktop::waitFor([&] { return (corner = clientCorner(main)) == framed; }, 10000),
                 qPrintable(QStringLiteral("round %1: %2, %3").arg(round).arg(corner.x()).arg(corner.y())));
        // Keys reach the window once the splash has handed over: ask until it goes.
        QVERIFY(XDesktop::waitFor([&] {
            XDesktop::activate(main);
            XDesktop::key(QStringLiteral("shift+e"));
            return program.waitForFinished(500);
        }, 20000));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray settings = ini.readAll();
        ini.close();
        QVERIFY2(settings.contains("[Position]\r\nLeft=700\r\nTop=300\r\n"), settings.constData());
    }
}

void TestEndToEnd::twoLanguagesInTheirColours()
{
    const QString second = m_dir.filePath(QStringLiteral("zweite.srt"));
    QFile secondFile(second);
    QVERIFY(secondFile.open(QIODevice::WriteOnly));
    secondFile.write("1\r\n00:00:00,000 --> 00:01:00,000\r\nERSTE ZEILE DES FILMS\r\n");
    secondFile.close();
    QFile ini(m_dir.filePath(QStringLiteral("QuorvalineLt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write("[File1]\r\nName=" + m_subtitles.toUtf8() + "\r\n[SecondFile]\r\nFile=" + second.toUtf8() + "\r\n");
    ini.close();
    startProgram();
    QString main;
    QVERIFY(XDesktop::waitFor([&] {
        main = XDesktop::findWindow(QStringLiteral("^Quorvaline Lite 2013$"));
        return !main.isEmpty() && XDesktop::isViewable(main);
    }, 15000));
    QTest::qWait(2500);
    XDesktop::movePointer(1800, 100); // away from the band: the remote panel hides
    XDesktop::activate(main);
    XDesktop::key(QStringLiteral("shift+g"));

    // In the band, the first file's line in white and the second's in light
    // yellow right above it, both whole.
    const QRgb yellow = qRgb(0xFF, 0xE6, 0x80), white = qRgb(255, 255, 255);
    int yellowPixels = 0, whitePixels = 0, lowestYellow = -1, highestWhite = -1;
    QImage shot;
    const bool both = XDesktop::waitFor([&] {
        shot = XDesktop::screenshot();
        yellowPixels = whitePixels = 0;
        lowestYellow = highestWhite = -1;
        for (int y = shot.height() - BandHeight; y < shot.height(); ++y) {
            for (int x = 200; x < shot.width(); ++x) { // right of the remote panel's corner
                const QRgb p = shot.pixel(x, y);
                if (p == yellow) {
                    ++yellowPixels;
                    lowestYellow = y;
                } else if (p == white) {
                    ++whitePixels;
                    if (highestWhite < 0)
                        highestWhite = y;
                }
            }
        }
        return yellowPixels > 100 && whitePixels > 100;
    }, 15000);
    const QString saved = XDesktop::saveShot(shot, QStringLiteral("two languages"));
    QVERIFY2(both, qPrintable(QStringLiteral("%1 yellow, %2 white pixels; %3").arg(yellowPixels).arg(whitePixels).arg(saved)));
    QVERIFY2(lowestYellow < highestWhite, qPrintable(saved));
    // The band's frame is still the usual one: both fit in its 222 pixels.
    QCOMPARE(QColor(shot.pixel(5, shot.height() - BandHeight - 1)), Root);
    m_program.kill();
    QVERIFY(m_program.waitForFinished(10000));
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
