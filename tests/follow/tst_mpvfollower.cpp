// Following mpv through its JSON socket, against a fake mpv: a local server
// in the test that records the commands it gets, answers them, and sends the
// property changes a script gives it, on a clock moved by hand.

#include "../common/ManualClock.h"

#include "follow/MpvFollower.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

QString seconds(qint64 us)
{
    return QString::number(double(us) / 1e6, 'f', 3);
}

// mpv's side of the socket: one client at a time.
class FakeMpv : public QObject
{
public:
    explicit FakeMpv(const QString &path) : m_path(path)
    {
        QObject::connect(&m_server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = m_server.nextPendingConnection()) {
                m_client = client;
                QObject::connect(client, &QLocalSocket::readyRead, this, [this, client] { read(client); });
            }
        });
    }

    bool listen() { return m_server.listen(m_path); }
    void close()
    {
        m_server.close();
        if (m_client)
            m_client->abort();
        m_client = nullptr;
    }
    bool connected() const { return m_client && m_client->state() == QLocalSocket::ConnectedState; }

    void send(const QByteArray &line)
    {
        if (m_client) {
            m_client->write(line);
            m_client->flush();
        }
    }
    void change(const QString &name, const QJsonValue &data)
    {
        const QJsonObject event{{QStringLiteral("event"), QStringLiteral("property-change")},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("data"), data}};
        send(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
    }

    // The commands received, as compact JSON arrays.
    QStringList commands;

private:
    void read(QLocalSocket *client)
    {
        while (client->canReadLine()) {
            const QJsonObject message = QJsonDocument::fromJson(client->readLine()).object();
            const QJsonArray command = message.value(QStringLiteral("command")).toArray();
            commands << QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact));
            const QJsonObject reply{{QStringLiteral("request_id"), message.value(QStringLiteral("request_id"))},
                                    {QStringLiteral("error"), QStringLiteral("success")}};
            client->write(QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n');
        }
    }

    QString m_path;
    QLocalServer m_server;
    QLocalSocket *m_client = nullptr;
};

} // namespace

class TestMpvFollower : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scenarios_data();
    void scenarios();
    void observesWhatItFollows();
    void commandsOfTheRemote();
    void goneAndBack();
    void noSocket();
};

void TestMpvFollower::scenarios_data()
{
    QTest::addColumn<QString>("script");

    // mpv has just been connected to; it has said nothing yet.
    QTest::newRow("play") << "pause false; pos 10; wait 1000; expect 11.000";
    QTest::newRow("pause") << "pause false; pos 10; wait 500; pause true; wait 1000; expect 10.500; pos 10.48; "
                              "expect 10.480";
    QTest::newRow("reports within 150 ms keep the time")
        << "pause false; pos 10; wait 1000; pos 10.9; expect 11.000; pos 11.1; expect 11.000";
    QTest::newRow("a seek: the next report taken as it is")
        << "pause false; pos 100; wait 1000; event seek; pos 101.05; expect 101.050; wait 1000; expect 102.050";
    QTest::newRow("seek back") << "pause false; pos 100; wait 1000; event seek; pos 50; expect 50.000";
    QTest::newRow("speed 1.5") << "pause false; speed 1.5; pos 10; wait 1000; expect 11.500";
    QTest::newRow("no film: no position") << "pause false; pos 10; nopos; wait 1000; pos 11; expect 11.000";
    QTest::newRow("the length bounds it") << "duration 100; pause true; pos 150; expect 100.000";
    QTest::newRow("past 2^31 microseconds") << "pause false; pos 2200; wait 1000; expect 2201.000";
    QTest::newRow("lines that are not reports are passed over")
        << "raw {not json; raw [1,2]; raw {\"event\":\"property-change\",\"name\":\"time-pos\",\"data\":\"x\"}; "
           "pause true; pos 12; expect 12.000";
    QTest::newRow("two reports in one piece, one split over two")
        << "raw {\"event\":\"property-change\",\"name\":\"pause\",\"data\":true}\\n{\"event\":\"property-change\",\"name\":\"time-pos\",\"data\":5}\\n{\"event\":\"property-change\",; "
           "raw \"name\":\"time-pos\",\"data\":7}; reports 2; expect 7.000";
    QTest::newRow("an absolute path") << "path /films/Le film é.mkv; url file:///films/Le%20film%20%C3%A9.mkv";
    QTest::newRow("a relative path in mpv's folder")
        << "path Film.mkv; wd /home/ann/films; url file:///home/ann/films/Film.mkv";
    QTest::newRow("a relative path before the folder is known")
        << "wd /home/ann; path films/../Film.mkv; url file:///home/ann/Film.mkv";
    QTest::newRow("an address") << "path https://example.org/film.webm; url https://example.org/film.webm";
}

void TestMpvFollower::scenarios()
{
    QFETCH(QString, script);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    FakeMpv mpv(dir.filePath(QStringLiteral("mpv.socket")));
    QVERIFY(mpv.listen());
    ManualClock clock;
    MpvFollower follower(dir.filePath(QStringLiteral("mpv.socket")), clock);
    QTRY_VERIFY_WITH_TIMEOUT(follower.present() && mpv.connected(), 10000);
    for (const QString &step : script.split(QStringLiteral("; "))) {
        const QString what = step.section(u' ', 0, 0);
        const QString rest = step.section(u' ', 1);
        if (what == QStringLiteral("pos")) {
            const int reports = follower.reports();
            mpv.change(QStringLiteral("time-pos"), rest.toDouble());
            QTRY_COMPARE_WITH_TIMEOUT(follower.reports(), reports + 1, 10000);
        } else if (what == QStringLiteral("nopos")) {
            mpv.change(QStringLiteral("time-pos"), QJsonValue());
        } else if (what == QStringLiteral("reports")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower.reports(), rest.toInt(), 10000);
        } else if (what == QStringLiteral("pause")) {
            mpv.change(QStringLiteral("pause"), rest == QStringLiteral("true"));
            QTRY_COMPARE_WITH_TIMEOUT(follower.clock().status(),
                                      rest == QStringLiteral("true") ? PlayerStatus::Paused : PlayerStatus::Playing,
                                      10000);
        } else if (what == QStringLiteral("speed")) {
            mpv.change(QStringLiteral("speed"), rest.toDouble());
            QTRY_COMPARE_WITH_TIMEOUT(follower.clock().rate(), rest.toDouble(), 10000);
        } else if (what == QStringLiteral("duration")) {
            mpv.change(QStringLiteral("duration"), rest.toDouble());
            QTRY_VERIFY_WITH_TIMEOUT(follower.clock().length().has_value(), 10000);
        } else if (what == QStringLiteral("path")) {
            mpv.change(QStringLiteral("path"), rest);
        } else if (what == QStringLiteral("wd")) {
            mpv.change(QStringLiteral("working-directory"), rest);
        } else if (what == QStringLiteral("url")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower.filmUrl(), rest, 10000);
        } else if (what == QStringLiteral("event")) {
            mpv.send("{\"event\":\"" + rest.toUtf8() + "\"}\n");
        } else if (what == QStringLiteral("raw")) {
            QByteArray bytes = rest.toUtf8();
            bytes.replace("\\n", "\n");
            mpv.send(bytes.endsWith(',') ? bytes : bytes + '\n');
        } else if (what == QStringLiteral("wait")) {
            clock.ms += rest.toInt();
        } else if (what == QStringLiteral("expect")) {
            QTRY_COMPARE_WITH_TIMEOUT(seconds(follower.clock().positionNow()), rest, 10000);
        } else {
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
        }
        if (QTest::currentTestFailed()) {
            qWarning("at step \"%s\"", qPrintable(step));
            break;
        }
    }
}

void TestMpvFollower::observesWhatItFollows()
{
    QTemporaryDir dir;
    FakeMpv mpv(dir.filePath(QStringLiteral("mpv.socket")));
    QVERIFY(mpv.listen());
    ManualClock clock;
    MpvFollower follower(dir.filePath(QStringLiteral("mpv.socket")), clock);
    QTRY_COMPARE_WITH_TIMEOUT(mpv.commands.size(), 7, 10000);
    QCOMPARE(mpv.commands, (QStringList{"[\"observe_property\",1,\"time-pos\"]", "[\"observe_property\",2,\"pause\"]",
                                        "[\"observe_property\",3,\"speed\"]", "[\"observe_property\",4,\"path\"]",
                                        "[\"observe_property\",5,\"duration\"]",
                                        "[\"observe_property\",6,\"seekable\"]",
                                        "[\"observe_property\",7,\"working-directory\"]"}));
    QCOMPARE(follower.name(), QStringLiteral("mpv"));
}

void TestMpvFollower::commandsOfTheRemote()
{
    QTemporaryDir dir;
    FakeMpv mpv(dir.filePath(QStringLiteral("mpv.socket")));
    QVERIFY(mpv.listen());
    ManualClock clock;
    MpvFollower follower(dir.filePath(QStringLiteral("mpv.socket")), clock);
    QTRY_COMPARE_WITH_TIMEOUT(mpv.commands.size(), 7, 10000);
    mpv.commands.clear();
    QVERIFY(follower.canSeek());
    follower.playPause();
    follower.seekTo(2'400'500'000);
    QTRY_COMPARE_WITH_TIMEOUT(mpv.commands,
                              (QStringList{"[\"cycle\",\"pause\"]", "[\"seek\",2400.5,\"absolute+exact\"]"}), 10000);
    mpv.change(QStringLiteral("seekable"), false);
    QTRY_VERIFY_WITH_TIMEOUT(!follower.canSeek(), 10000);
}

void TestMpvFollower::goneAndBack()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mpv.socket"));
    auto mpv = std::make_unique<FakeMpv>(path);
    QVERIFY(mpv->listen());
    ManualClock clock;
    MpvFollower follower(path, clock);
    int presence = 0;
    follower.onPresence = [&presence] { ++presence; };
    QTRY_VERIFY_WITH_TIMEOUT(follower.present() && mpv->connected(), 10000);
    mpv->change(QStringLiteral("pause"), false);
    mpv->change(QStringLiteral("time-pos"), 10.0);
    QTRY_COMPARE_WITH_TIMEOUT(follower.reports(), 1, 10000);
    clock.ms += 1000;

    // mpv quits: the time reached is kept.
    mpv.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!follower.present(), 10000);
    QCOMPARE(presence, 1);
    QCOMPARE(follower.clock().positionNow(), qint64(11'000'000));

    // Started again on the same socket: followed again, from what it says.
    mpv = std::make_unique<FakeMpv>(path);
    QLocalServer::removeServer(path);
    QVERIFY(mpv->listen());
    QTRY_VERIFY_WITH_TIMEOUT(follower.present() && mpv->connected(), 10000);
    QCOMPARE(presence, 2);
    QTRY_COMPARE_WITH_TIMEOUT(mpv->commands.size(), 7, 10000);
    mpv->change(QStringLiteral("pause"), true);
    mpv->change(QStringLiteral("time-pos"), 3.0);
    QTRY_COMPARE_WITH_TIMEOUT(follower.clock().positionNow(), qint64(3'000'000), 10000);

    // A line without end is no report of mpv's.
    mpv->send(QByteArray(MpvFollower::MaxLine + 10, 'x'));
    QTRY_VERIFY_WITH_TIMEOUT(!follower.present(), 10000);
}

void TestMpvFollower::noSocket()
{
    QTemporaryDir dir;
    ManualClock clock;
    MpvFollower follower(dir.filePath(QStringLiteral("none.socket")), clock);
    QTest::qWait(50);
    QVERIFY(!follower.present());
    follower.playPause();
    follower.seekTo(1'000'000);
    QCOMPARE(follower.clock().positionNow(), qint64(0));
}

QTEST_GUILESS_MAIN(TestMpvFollower)
#include "tst_mpvfollower.moc"
