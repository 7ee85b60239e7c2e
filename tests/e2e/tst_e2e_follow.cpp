// The real program following a real video player: mpv with its MPRIS script,
// on a session bus of the test's own, under a real X server with a window
// manager. The test drives mpv through its JSON socket as a user drives the
// player, and reads what the program shows: the band's cue in the log and
// the run's title. Waits are generous; the delays are printed, not judged.

#include "XDesktop.h"
#include "../follow/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace {

const QColor Root(51, 102, 153);
const QString MprisScript = QStringLiteral("/usr/lib/mpv-mpris/mpris.so");
// One cue every ten seconds of the film, nine seconds long: "CUE 13" from 2:00 to 2:09.
constexpr int CueSpacing = 10;
constexpr int Cues = 30;

QByteArray subtitles()
{
    QByteArray srt;
    const auto time = [](int s) {
        return QStringLiteral("%1:%2:%3,000").arg(s / 3600, 2, 10, QLatin1Char('0')).arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0')).toLatin1();
    };
    for (int n = 1; n <= Cues; ++n) {
        const int start = (n - 1) * CueSpacing;
        srt += QByteArray::number(n) + "\r\n" + time(start) + " --> " + time(start + CueSpacing - 1) + "\r\nCUE "
               + QByteArray::number(n) + "\r\n\r\n";
    }
    return srt;
}

// The cue shown at a film time; 0 between cues.
int cueAt(double seconds)
{
    const int n = int(seconds) / CueSpacing + 1;
    return seconds - (n - 1) * CueSpacing < CueSpacing - 1 ? n : 0;
}

// mpv's JSON socket, spoken to one command at a time.
class MpvSocket
{
public:
    bool connectTo(const QString &path)
    {
        for (int i = 0; i < 100; ++i) {
            m_socket.connectToServer(path);
            if (m_socket.waitForConnected(200))
                return true;
            QTest::qWait(100);
        }
        return false;
    }
    // The answer's data; an invalid value when there was none.
    QJsonValue command(const QJsonArray &command)
    {
        const int id = ++m_requests;
        QJsonObject request{{QStringLiteral("command"), command}, {QStringLiteral("request_id"), id}};
        m_socket.write(QJsonDocument(request).toJson(QJsonDocument::Compact) + '\n');
        m_socket.flush();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 10000) {
            while (m_socket.canReadLine()) {
                const QJsonObject answer = QJsonDocument::fromJson(m_socket.readLine()).object();
                if (answer.value(QStringLiteral("request_id")).toInt() == id)
                    return answer.value(QStringLiteral("data"));
            }
            m_socket.waitForReadyRead(100);
        }
        return QJsonValue(QJsonValue::Undefined);
    }
    double position() { return command({QStringLiteral("get_property"), QStringLiteral("time-pos")}).toDouble(-1); }

private:
    QLocalSocket m_socket;
    int m_requests = 0;
};

} // namespace

class TestEndToEndFollow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void followsMpv();

private:
    QString log() const { return QString::fromLocal8Bit(m_log); }
    // The number of the last cue shown, from the log; 0 before any.
    int lastCue() const;
    QString runTitle() const;
    // The run title's cue number; 0 when there is no run window.
    int titleCue() const;
    // Waits until the cue shown and the title's both are the one at mpv's
    // position; the milliseconds that took, or -1.
    qint64 waitForMpvsCue(const QString &what);

    PrivateBus m_bus;
    QProcess m_windowManager;
    QProcess m_mpv;
    QProcess m_program;
    QByteArray m_log;
    QTemporaryDir m_dir;
    QString m_subtitles;
    MpvSocket m_socket;
};

void TestEndToEndFollow::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        QSKIP("needs an X server (run under xvfb-run)");
    if (QStandardPaths::findExecutable(QStringLiteral("mpv")).isEmpty() || !QFile::exists(MprisScript))
        QSKIP("needs mpv and mpv-mpris (packages mpv mpv-mpris)");
    if (!m_bus.start())
        QSKIP("needs dbus-daemon (package dbus-daemon)");
    m_subtitles = XDesktop::setUp(m_windowManager, Root, m_dir.path(), subtitles());
    QVERIFY(!m_subtitles.isEmpty());
    QFile ini(m_dir.filePath(QStringLiteral("QuorvalineLt.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Position]\r\nLeft=700\r\nTop=300\r\n");
    ini.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.address);
    m_mpv.setProcessEnvironment(env);
    m_mpv.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString socket = m_dir.filePath(QStringLiteral("mpv.sock"));
    m_mpv.start(QStringLiteral("mpv"), {QStringLiteral("--no-config"), QStringLiteral("--really-quiet"), QStringLiteral("--script=") + MprisScript,
                                        QStringLiteral("--vo=null"), QStringLiteral("--ao=null"),
                                        QStringLiteral("--input-ipc-server=") + socket,
                                        QStringLiteral("av://lavfi:testsrc=duration=300:size=160x120:rate=25")});
    QVERIFY(m_mpv.waitForStarted());
    QVERIFY2(m_socket.connectTo(socket), "mpv's socket did not come");
    QVERIFY(XDesktop::waitFor([&] { return m_socket.position() > 0; }, 30000));
    // mpv's MPRIS script takes its name on a thread of its own, maybe after
    // the film has begun: the program is started once a user could see it.
    const QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address, QStringLiteral("test"));
    QVERIFY2(XDesktop::waitFor([&] {
                 const QStringList names = bus.interface()->registeredServiceNames().value();
                 return std::any_of(names.begin(), names.end(), [](const QString &name) {
                     return name.startsWith(QStringLiteral("org.mpris.MediaPlayer2.mpv"));
                 });
             }, 30000),
             "mpv's MPRIS name did not come on the test's bus");

    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("quorvaline.*.debug=true;quorvaline.*.info=true"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    m_program.setProcessEnvironment(env);
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(&m_program, &QProcess::readyRead, this, [this] { m_log += m_program.readAll(); });
}

void TestEndToEndFollow::cleanupTestCase()
{
    for (QProcess *process : {&m_program, &m_mpv, &m_windowManager}) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
    }
    m_bus.stop();
}

int TestEndToEndFollow::lastCue() const
{
    static const QRegularExpression line(QStringLiteral("cue (\\d+) due"));
    int last = 0;
    for (auto it = line.globalMatch(log()); it.hasNext();)
        last = it.next().captured(1).toInt();
    return last;
}

QString TestEndToEndFollow::runTitle() const
{
    const QString window = XDesktop::findWindow(QStringLiteral("< Subtitle: #"));
    return window.isEmpty() ? QString() : XDesktop::windowName(window);
}

int TestEndToEndFollow::titleCue() const
{
    static const QRegularExpression number(QStringLiteral("< Subtitle: #(\\d+)"));
    return number.match(runTitle()).captured(1).toInt();
}

qint64 TestEndToEndFollow::waitForMpvsCue(const QString &what)
{
    QElapsedTimer waited;
    waited.start();
    int expected = 0;
    double position = -1;
    const bool came = XDesktop::waitFor([&] {
        position = m_socket.position();
        expected = cueAt(position);
        // Between cues, or at a cue's edge: the next look decides.
        if (expected == 0 || std::fmod(position, CueSpacing) > CueSpacing - 1.5 || std::fmod(position, CueSpacing) < 0.5)
            return false;
        return lastCue() == expected && titleCue() == expected;
    }, 30000);
    const qint64 ms = waited.elapsed();
    if (!came) {
        qWarning("%s: mpv at %.3f s (cue %d); the program shows cue %d, title \"%s\"", qPrintable(what), position,
                 expected, lastCue(), qPrintable(runTitle()));
        return -1;
    }
    qInfo("%s: cue %d at mpv's %.3f s, shown after %lld ms", qPrintable(what), expected, position, ms);
    return ms;
}

void TestEndToEndFollow::followsMpv()
{
    m_program.start(m_dir.filePath(QStringLiteral("QuorvalineLt")), {QStringLiteral("--follow"), m_subtitles});
    QVERIFY(m_program.waitForStarted());

    // Started at once, on mpv's clock.
    QVERIFY2(XDesktop::waitFor([&] { return titleCue() > 0; }, 30000), qPrintable(log()));
    QVERIFY2(XDesktop::waitFor([&] { return log().contains(QStringLiteral("following org.mpris.MediaPlayer2.mpv")); },
                               15000),
             qPrintable(log()));
    QVERIFY2(waitForMpvsCue(QStringLiteral("start")) >= 0, qPrintable(log()));

    // Seeks forward. (A generated picture cannot be sought back in: that is
    // left to the tests with a fake player.)
    m_socket.command({QStringLiteral("seek"), 123, QStringLiteral("absolute")});
    QVERIFY2(waitForMpvsCue(QStringLiteral("seek to 2:03")) >= 0, qPrintable(log()));
    m_socket.command({QStringLiteral("seek"), 163, QStringLiteral("absolute")});
    QVERIFY2(waitForMpvsCue(QStringLiteral("seek to 2:43")) >= 0, qPrintable(log()));

    // Paused at a cue's middle: the cue stays, whatever time passes.
    m_socket.command({QStringLiteral("seek"), 204, QStringLiteral("absolute")});
    QVERIFY2(waitForMpvsCue(QStringLiteral("seek to 3:24")) >= 0, qPrintable(log()));
    QElapsedTimer pausing;
    pausing.start();
    m_socket.command({QStringLiteral("set_property"), QStringLiteral("pause"), true});
    // The run notices the pause (its captions change): the delay is printed.
    QVERIFY2(XDesktop::waitFor([&] { return log().contains(QStringLiteral("mpv paused at")); }, 15000),
             qPrintable(log()));
    qInfo("pause: noticed after %lld ms (mpv at %.3f s)", pausing.elapsed(), m_socket.position());
    QTest::qWait(6000);
    const int pausedCue = cueAt(m_socket.position());
    QCOMPARE(titleCue(), pausedCue);
    QCOMPARE(lastCue(), pausedCue);
    pausing.restart();
    m_socket.command({QStringLiteral("set_property"), QStringLiteral("pause"), false});
    QVERIFY2(XDesktop::waitFor([&] { return log().contains(QStringLiteral("mpv plays at")); }, 15000),
             qPrintable(log()));
    qInfo("play: noticed after %lld ms", pausing.elapsed());

    // Twice the speed: the cues come twice as fast, still mpv's.
    m_socket.command({QStringLiteral("set_property"), QStringLiteral("speed"), 2.0});
    QTest::qWait(3000);
    QVERIFY2(waitForMpvsCue(QStringLiteral("at twice the speed")) >= 0, qPrintable(log()));
    QVERIFY2(XDesktop::waitFor([&] { return lastCue() >= pausedCue + 2; }, 30000), qPrintable(log()));
    QVERIFY2(waitForMpvsCue(QStringLiteral("twice the speed, later")) >= 0, qPrintable(log()));

    // mpv quits: the run goes on, on its own clock.
    m_socket.command({QStringLiteral("set_property"), QStringLiteral("speed"), 1.0});
    const int before = lastCue();
    m_socket.command({QStringLiteral("quit")});
    QVERIFY(m_mpv.waitForFinished(15000));
    QVERIFY2(XDesktop::waitFor([&] { return log().contains(QStringLiteral("mpv gone")); }, 15000), qPrintable(log()));
    QVERIFY2(XDesktop::waitFor([&] { return lastCue() > before; }, 30000), qPrintable(log()));
    QVERIFY(m_program.state() == QProcess::Running);
    QVERIFY(titleCue() > 0);
}

QTEST_MAIN(TestEndToEndFollow)
#include "tst_e2e_follow.moc"
