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
#include <memory>
#include <optional>

namespace {

// Positions are compared as text to the millisecond, so 10480000 reads "10.480" and scripts write
// all three decimals.
QString seconds(qint64 us)
{
    return QString::number(double(us) / 1e6, 'f', 3);
}

// mpv's side of the socket: one client at a time. It answers the position
// with where it is told mpv is (none: "property unavailable"), at once or,
// while it holds, later and in the reverse order.
class FakeMpv : public QObject
{
public:
    explicit FakeMpv(const QString &path) : m_path(path)
    {
        QObject::connect(&m_server, &QLocalServer::newConnection, this, [this] {
            // One signal may stand for several waiting clients, so all are taken; the last becomes
            // the one that send() writes to.
            while (QLocalSocket *client = m_server.nextPendingConnection()) {
                m_client = client;
                // The lambda keeps its own client, so a line is read from and answered on the
                // socket it came by, even if m_client has changed since.
                QObject::connect(client, &QLocalSocket::readyRead, this, [this, client] { read(client); });
            }
        });
    }

    // Apart from the constructor, so that a test can set the position or clear away an old socket
    // file before a client is able to connect.
    bool listen() { return m_server.listen(m_path); }
    // m_client is not reset when the client leaves, so the pointer alone does not show a live
    // connection; the state has to be checked as well.
    bool connected() const { return m_client && m_client->state() == QLocalSocket::ConnectedState; }

    void send(const QByteArray &line)
    {
        // With no client the line is dropped without a word, so a script must be sure of the
        // connection before it sends. The flush pushes the bytes out now instead of at the next
        // turn of the event loop.
        if (m_client) {
            m_client->write(line);
            m_client->flush();
        }
    }
    void change(const QString &name, const QJsonValue &data)
    {
        // The event carries the property's name but no observer id, so the follower has to tell
        // properties apart by name.
        const QJsonObject event{{QStringLiteral("event"), QStringLiteral("property-change")},
                                {QStringLiteral("name"), name},
                                {QStringLiteral("data"), data}};
        send(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
    }
    // The answers held back, last asked first.
    void release()
    {
        // Answers asked at 20 and then at 30 go out as 30 first and 20 after it, which is how the
        // scripts get a stale answer to arrive last.
        m_holding = false;
        while (!m_held.isEmpty())
            send(m_held.takeLast());
    }
    void hold() { m_holding = true; }

    // Where mpv is, in seconds; none while it has no film.
    std::optional<double> position;
    // The commands received, as compact JSON arrays.
    QStringList commands;
    // The positions asked for.
    int asked = 0;

private:
    void read(QLocalSocket *client)
    {
        // Half a line stays in the socket's buffer until the rest of it arrives and readyRead
        // fires again.
        while (client->canReadLine()) {
            const QJsonObject message = QJsonDocument::fromJson(client->readLine()).object();
            const QJsonArray command = message.value(QStringLiteral("command")).toArray();
            // Written out again in compact form, so that spacing in what the follower sent does
            // not matter when the tests compare strings.
            commands << QString::fromUtf8(QJsonDocument(command).toJson(QJsonDocument::Compact));
            // The id goes back as it came. Held answers are sent in reverse, so the id is what
            // ties an answer to its question.
            QJsonObject reply{{QStringLiteral("request_id"), message.value(QStringLiteral("request_id"))},
                              {QStringLiteral("error"), QStringLiteral("success")}};
            // Compares the whole array. Other commands, such as the observe requests, get a plain
            // success without data.
            const bool asksPosition = command == QJsonArray{QStringLiteral("get_property"), QStringLiteral("time-pos")};
            if (asksPosition) {
                // Counted on arrival, even if the answer is then held; the scripts compare this
                // with the follower's count of answers.
                ++asked;
                // Without a position, the insert replaces the "success" put in above, so the reply
                // has an error and no data.
                if (position)
                    reply.insert(QStringLiteral("data"), *position);
                else
                    reply.insert(QStringLiteral("error"), QStringLiteral("property unavailable"));
            }
            // The line is finished now, so a held answer says where mpv stood when it was asked,
            // not when it is released.
            const QByteArray line = QJsonDocument(reply).toJson(QJsonDocument::Compact) + '\n';
            if (asksPosition && m_holding)
                m_held << line;
            else
                client->write(line);
        }
    }

    QString m_path;
    QLocalServer m_server;
    QLocalSocket *m_client = nullptr;
    bool m_holding = false;
    QList<QByteArray> m_held;
};

// The commands the follower sends as it comes.
const QStringList Greeting{"[\"observe_property\",1,\"pause\"]",
                           "[\"observe_property\",2,\"speed\"]",
                           "[\"observe_property\",3,\"path\"]",
                           "[\"observe_property\",4,\"duration\"]",
                           "[\"observe_property\",5,\"seekable\"]",
                           "[\"observe_property\",6,\"working-directory\"]",
                           "[\"observe_property\",7,\"paused-for-cache\"]",
                           "[\"get_property\",\"time-pos\"]"};

} // namespace

// Each test builds its own socket directory, fake and clock, so none depends on another having
// run.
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
    // A row is a script of steps parted by "; ", the first word naming the step, so even a raw
    // line cannot contain that pair of characters.
    QTest::addColumn<QString>("script");

    // mpv has just been connected to, has been asked where it is, and had no
    // film to say. "at" sets where mpv would answer it is; "reask" is the
    // re-anchoring timer's ask; "asks" counts the positions mpv was asked.
    QTest::newRow("play") << "at 10; pause false; wait 1000; expect 11.000; ticking true";
    // The second after the pause must not count. The later answer of 10.48 is only 20 ms off but
    // is still taken: the 150 ms allowance of the next row is for a film that plays.
    QTest::newRow("pause") << "at 10; pause false; wait 500; at 10.5; pause true; wait 1000; expect 10.500; "
                              "ticking false; at 10.48; reask; expect 10.480";
    // The follower has reached 11.000 by itself. Answers of 10.9 and 11.1 are each 100 ms away,
    // inside the allowance, so the time must not jitter.
    QTest::newRow("answers within 150 ms keep the time")
        << "at 10; pause false; wait 1000; at 10.9; reask; expect 11.000; at 11.1; reask; expect 11.000";
    // Here the answer is 500 ms behind the follower's 11.000, outside the allowance, so it is
    // taken and the time runs on from 10.500.
    QTest::newRow("a stall no event told of: caught up by the next re-ask")
        << "at 10; pause false; wait 1000; at 10.5; reask; expect 10.500; wait 1000; expect 11.500";
    // The answer 101.05 is just 50 ms from the follower's 101.000 and would be passed over in
    // ordinary play; after a seek it counts exactly. The next second must not move it, and the one
    // after the restart gives 102.050.
    QTest::newRow("a seek: its answer taken as it is, and held until playback restarts")
        << "at 100; pause false; wait 1000; at 101.05; event seek; expect 101.050; wait 1000; expect 101.050; "
           "event playback-restart; wait 1000; expect 102.050";
    QTest::newRow("seek back") << "at 100; pause false; wait 1000; at 50; event seek; expect 50.000";
    // The 300 ms between seek and restart are not played time, so the next full second leads to
    // 51.000, not 51.300.
    QTest::newRow("the restart after a seek starts the clock again where mpv stood")
        << "at 100; pause false; at 50; event seek; wait 300; event playback-restart; expect 50.000; wait 1000; "
           "expect 51.000";
    // The answer at the restart is 40 ms short of the 50.000 shown. Taking it would make the time
    // step back, so it is kept and runs on to 51.000.
    QTest::newRow("a restart 600 ms after the seek: no run-on, no step back")
        << "at 100; pause false; wait 1000; at 50; event seek; wait 300; expect 50.000; wait 300; expect 50.000; "
           "at 49.96; event playback-restart; expect 50.000; wait 1000; expect 51.000";
    // Here the restart is 2.5 seconds from the time held, too far to be passed over, so 47.500 is
    // taken and the clock runs from there.
    QTest::newRow("a restart far before the target (a key frame): runs from there")
        << "at 100; pause false; at 50; event seek; wait 600; at 47.5; event playback-restart; expect 47.500; "
           "wait 1000; expect 48.500";
    // Each new seek keeps the hold. None of the 1000 ms waited in all may count until the restart;
    // then 500 ms give 70.500.
    QTest::newRow("seeks in a row: held until the last one restarts")
        << "at 100; pause false; at 50; event seek; wait 200; at 60; event seek; wait 200; at 70; event seek; "
           "wait 600; expect 70.000; event playback-restart; wait 500; expect 70.500";
    // The re-ask timer stays active during the hold, but an answer that is still 50 shows no
    // movement and must not start the time.
    QTest::newRow("held and re-asked while mpv seeks; the film standing keeps it held")
        << "at 100; pause false; at 50; event seek; ticking true; wait 1000; reask; expect 50.000; wait 1000; "
           "expect 50.000";
    // The answer has gone from 50 to 52, so the film must be running although no restart was
    // reported. That ends the hold, and the next second gives 53.000.
    QTest::newRow("no restart told of, the film moved on: runs from the next answer")
        << "at 100; pause false; at 50; event seek; wait 2000; at 52; reask; expect 52.000; wait 1000; "
           "expect 53.000";
    // The end of the file also ends the hold. The 600 ms held are not made up for: 50 plus the
    // later second is 51.000.
    QTest::newRow("no restart, the film ended: the time runs again")
        << "at 100; pause false; at 50; event seek; wait 600; expect 50.000; event end-file; wait 1000; "
           "expect 51.000";
    // The ask at the restart gets an error, so no new position comes. The hold must end all the
    // same, from the 50 already known.
    QTest::newRow("a restart mpv cannot place: the time runs on from where it stood")
        << "at 100; pause false; at 50; event seek; wait 600; at none; event playback-restart; wait 1000; "
           "expect 51.000";
    // The overlong line makes the follower drop the connection in mid-seek. The hold must not
    // outlive that connection, or the time would stay at 4 and not reach 5.000.
    QTest::newRow("no restart, the socket closed: not held once followed again")
        << "at 100; pause false; at 50; event seek; expect 50.000; long; gone; back; at 4; pause false; "
           "wait 1000; expect 5.000";
    // The restart ends the hold but not the pause, so the time stands for a second more and moves
    // only after "pause false".
    QTest::newRow("a pause during the seek: stands after the restart until played")
        << "at 100; pause false; wait 1000; at 50; event seek; pause true; wait 600; event playback-restart; "
           "expect 50.000; wait 1000; expect 50.000; ticking false; pause false; wait 1000; expect 51.000";
    // While paused, the answer of 55 is taken as the position but is no proof that playback
    // restarted. So the second after "pause false" still does not count, and only the restart lets
    // the time go on to 56.000.
    QTest::newRow("paused while held: an answer that moved does not end the hold")
        << "at 100; pause true; at 50; event seek; ticking false; at 55; reask; expect 55.000; wait 1000; "
           "pause false; expect 55.000; wait 1000; expect 55.000; event playback-restart; wait 1000; "
           "expect 56.000";
    QTest::newRow("speed 1.5") << "at 10; pause false; speed 1.5; wait 1000; expect 11.500";
    // By its own count the follower is at 11.000 when the speed changes; the fresh answer puts it
    // at 10.500. One second at speed 2 then adds two: 12.500.
    QTest::newRow("a speed change: the position asked for again")
        << "at 10; pause false; wait 1000; at 10.5; speed 2; expect 10.500; wait 1000; expect 12.500";
    // The ask at connection is the first, so the pause makes 2, the speed 3, the seek 4 and the
    // play 5. The hand-moved 5000 ms cannot fire a real timer, so "ticking false" is what shows
    // there is no polling in the pause.
    QTest::newRow("asked on each change, never polled while paused")
        << "at 10; pause true; asks 2; speed 2; asks 3; event seek; asks 4; wait 5000; ticking false; "
           "pause false; asks 5; ticking true";
    // While mpv has no position for the new film, the old 301.000 stays; it falls to 0 only with
    // the answer after the restart.
    QTest::newRow("another film: no position until it plays")
        << "at 300; pause false; wait 1000; at none; event start-file; path /films/B.mkv; "
           "url file:///films/B.mkv; expect 301.000; at 0; event playback-restart; expect 0.000";
    // The answers arrive as 30 and then 20. The 20 belongs to the earlier ask and must be dropped
    // although it comes last. The asks are those at connection, at the pause and at the two
    // re-asks: 4.
    QTest::newRow("answers out of order: the later ask's stands")
        << "at 10; pause true; expect 10.000; hold; at 20; reask; at 30; reask; release; asks 4; expect 30.000";
    // Both answers are held across the seek. The 40 was asked for after it and arrives first; the
    // 20 from before the seek must not replace it.
    QTest::newRow("answers out of order across a seek: the one after it stands")
        << "at 10; pause true; expect 10.000; hold; at 20; reask; at 40; event seek; release; expect 40.000";
    // An error still counts as an answer, here the third after those at connection and at the
    // pause, but it leaves the time alone.
    QTest::newRow("an error answer keeps the time")
        << "at 10; pause false; wait 1000; at none; reask; expect 11.000; answers 3";
    QTest::newRow("no film yet: the first position once it plays")
        << "pause false; asks 2; expect 0.000; at 5; event playback-restart; expect 5.000";
    // Waiting for the cache counts as a pause, although mpv's own pause property stays false: the
    // 2000 ms add nothing, and the second afterwards leads from 11 to 12.000.
    QTest::newRow("waiting for the cache: the film stands")
        << "at 10; pause false; wait 1000; at 11; cache true; wait 2000; expect 11.000; cache false; wait 1000; "
           "expect 12.000";
    QTest::newRow("the length bounds it") << "duration 100; at 150; pause true; expect 100.000";
    // A repeat of 100 is no growth, but 100.04 is, and it ends the observing. The straggling
    // report of 100.08 must not bring a length back, so 150 stands uncut. The next film is
    // observed afresh, and its length of 90 bounds the time again.
    QTest::newRow("a length that keeps growing: none, and observed no more until another film")
        << "duration 100; duration 100; observed true; duration 100.04; observed false; "
           "raw {\"event\":\"property-change\",\"name\":\"duration\",\"data\":100.08}; at 150; pause true; expect 150.000; event start-file; observed true; duration 90; at 150; reask; "
           "expect 90.000";
    // 2200 seconds are 2200000000 microseconds, more than a signed 32-bit count holds.
    QTest::newRow("past 2^31 microseconds") << "at 2200; pause false; wait 1000; expect 2201.000";
    // In turn: broken JSON, an array where an object belongs, an id that is not a number, and a
    // pause that is not a boolean. The pause and position that follow must still get through.
    QTest::newRow("lines that are not reports are passed over")
        << "raw {not json; raw [1,2]; raw {\"request_id\":\"x\",\"data\":3}; "
           "raw {\"event\":\"property-change\",\"name\":\"pause\",\"data\":\"x\"}; at 12; pause true; expect 12.000";
    // The first piece holds a length, a pause and the beginning of a speed report; it ends in a
    // comma, so the raw step adds no newline. The second piece completes the report. The position
    // 7 is then cut to the length of 5.
    QTest::newRow("two lines in one piece, one split over two")
        << "at 7; raw {\"event\":\"property-change\",\"name\":\"duration\",\"data\":5}\\n{\"event\":\"property-change\",\"name\":\"pause\",\"data\":true}\\n{\"event\":\"property-change\",; "
           "raw \"name\":\"speed\",\"data\":2}; rate 2; expect 5.000";
    QTest::newRow("a line too long: the connection dropped, and made again")
        << "at 3; pause true; expect 3.000; long; gone; back; at 4; pause true; expect 4.000";
    QTest::newRow("an absolute path") << "path /films/Le film é.mkv; url file:///films/Le%20film%20%C3%A9.mkv";
    // The path comes before the folder, so the address can be made only once the second report is
    // in.
    QTest::newRow("a relative path in mpv's folder")
        << "path Film.mkv; wd /home/ann/films; url file:///home/ann/films/Film.mkv";
    // Here the folder comes first, and the ".." is resolved: films/../Film.mkv in /home/ann
    // becomes /home/ann/Film.mkv.
    QTest::newRow("a relative path before the folder is known")
        << "wd /home/ann; path films/../Film.mkv; url file:///home/ann/Film.mkv";
    // A path that is already an address is passed on as it is, not joined to a folder.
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
    // Both ends are checked, since the follower may be connected before the fake has accepted it,
    // and a line sent in that gap would be lost.
    QTRY_VERIFY_WITH_TIMEOUT(follower.present() && mpv.connected(), 10000);
    bool holding = false;
    // Until mpv has answered every ask that went out, unless it holds them.
    const auto answeredAll = [&] { return holding || mpv.asked == follower.answers(); };
    // Before the first ask both counts are 0 and answeredAll() is already true, so the ask itself
    // has to be waited for too.
    QTRY_VERIFY_WITH_TIMEOUT(mpv.asked == 1 && answeredAll(), 10000);
    for (const QString &step : script.split(QStringLiteral("; "))) {
        const QString what = step.section(u' ', 0, 0);
        const QString rest = step.section(u' ', 1);
        // Taken before the step acts. The two counts can be equal before a new ask has arrived, so
        // steps that must cause one also wait for the count to pass this.
        const int asked = mpv.asked;
        if (what == QStringLiteral("at")) {
            // Only changes what mpv would answer. Nothing is sent, so the follower cannot know
            // until it asks.
            mpv.position = rest == QStringLiteral("none") ? std::nullopt : std::optional<double>(rest.toDouble());
        } else if (what == QStringLiteral("reask")) {
            follower.reAnchor();
            QTRY_VERIFY_WITH_TIMEOUT(mpv.asked > asked && answeredAll(), 10000);
        } else if (what == QStringLiteral("event")) {
            mpv.send("{\"event\":\"" + rest.toUtf8() + "\"}\n");
            // Each event a script sends is expected to make the follower ask for the position; one
            // that did not would fail here.
            QTRY_VERIFY_WITH_TIMEOUT(mpv.asked > asked && answeredAll(), 10000);
        } else if (what == QStringLiteral("pause") || what == QStringLiteral("cache")) {
            const bool on = rest == QStringLiteral("true");
            mpv.change(what == QStringLiteral("pause") ? QStringLiteral("pause") : QStringLiteral("paused-for-cache"),
                       on);
            // Both properties lead to the same status: either one, when true, shows as Paused.
            // With false, the script must have the other one off as well, or Playing never comes.
            QTRY_COMPARE_WITH_TIMEOUT(follower.clock().status(), on ? PlayerStatus::Paused : PlayerStatus::Playing,
                                      10000);
            QTRY_VERIFY_WITH_TIMEOUT(answeredAll(), 10000);
        } else if (what == QStringLiteral("speed")) {
            mpv.change(QStringLiteral("speed"), rest.toDouble());
            QTRY_COMPARE_WITH_TIMEOUT(follower.clock().rate(), rest.toDouble(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(mpv.asked > asked && answeredAll(), 10000);
        } else if (what == QStringLiteral("rate")) {
            // Unlike speed this sends nothing; it waits for a change that a raw line has already
            // carried.
            QTRY_COMPARE_WITH_TIMEOUT(follower.clock().rate(), rest.toDouble(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(answeredAll(), 10000);
        } else if (what == QStringLiteral("hold")) {
            // answeredAll() reads this flag. Without it, steps made while answers are held would
            // wait out their ten seconds.
            holding = true;
            mpv.hold();
        } else if (what == QStringLiteral("release")) {
            holding = false;
            mpv.release();
            QTRY_VERIFY_WITH_TIMEOUT(answeredAll(), 10000);
        } else if (what == QStringLiteral("asks")) {
            // Compared without a wait, which is sound because the steps before it end only when
            // their asks are answered.
            QCOMPARE(mpv.asked, rest.toInt());
        } else if (what == QStringLiteral("answers")) {
            QCOMPARE(follower.answers(), rest.toInt());
        } else if (what == QStringLiteral("ticking")) {
            QCOMPARE(follower.reAnchorTimer().isActive(), rest == QStringLiteral("true"));
        } else if (what == QStringLiteral("duration")) {
            // Waits for the length, or for the end of its observing.
            const int commands = mpv.commands.size();
            mpv.change(QStringLiteral("duration"), rest.toDouble());
            // A length that keeps growing is dropped and never matches the clock's, so a new
            // command, the one that ends the observing, is the other way to be done.
            QTRY_VERIFY_WITH_TIMEOUT(follower.clock().length() == qint64(std::llround(rest.toDouble() * 1e6))
                                         || mpv.commands.size() > commands,
                                     10000);
        } else if (what == QStringLiteral("observed")) {
            // Whether the last word on the length was to observe it.
            const qsizetype observe = mpv.commands.lastIndexOf("[\"observe_property\",4,\"duration\"]");
            const qsizetype unobserve = mpv.commands.lastIndexOf("[\"unobserve_property\",4]");
            QCOMPARE(observe > unobserve, rest == QStringLiteral("true"));
        } else if (what == QStringLiteral("path")) {
            mpv.change(QStringLiteral("path"), rest);
        } else if (what == QStringLiteral("wd")) {
            mpv.change(QStringLiteral("working-directory"), rest);
        } else if (what == QStringLiteral("url")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower.filmUrl(), rest, 10000);
        } else if (what == QStringLiteral("raw")) {
            // The two characters \n in a script stand for a real line end, so that one step can
            // send several lines in one write.
            QByteArray bytes = rest.toUtf8();
            bytes.replace("\\n", "\n");
            // A piece that ends in a comma is left without its line end: it is the first part of a
            // line which the next raw step completes.
            mpv.send(bytes.endsWith(',') ? bytes : bytes + '\n');
        } else if (what == QStringLiteral("long")) {
            // Ten bytes over the limit the follower sets for a line, and then a line end.
            mpv.send(QByteArray(MpvFollower::MaxLine + 10, 'x') + '\n');
        } else if (what == QStringLiteral("gone")) {
            QTRY_VERIFY_WITH_TIMEOUT(!follower.present(), 10000);
        } else if (what == QStringLiteral("back")) {
            // Tried again a second later; asked afresh where mpv is.
            QTRY_VERIFY_WITH_TIMEOUT(follower.present() && mpv.connected(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(mpv.asked > asked && answeredAll(), 10000);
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
    // Waits for the number of commands first, then compares them one by one and in order: the
    // observe requests, with the position asked for last.
    QTRY_COMPARE_WITH_TIMEOUT(mpv.commands.size(), Greeting.size(), 10000);
    QCOMPARE(mpv.commands, Greeting);
    QCOMPARE(follower.name(), QStringLiteral("mpv"));
}

void TestMpvFollower::commandsOfTheRemote()
{
    QTemporaryDir dir;
    FakeMpv mpv(dir.filePath(QStringLiteral("mpv.socket")));
    QVERIFY(mpv.listen());
    ManualClock clock;
    MpvFollower follower(dir.filePath(QStringLiteral("mpv.socket")), clock);
    QTRY_COMPARE_WITH_TIMEOUT(mpv.commands.size(), Greeting.size(), 10000);
    // The greeting is cleared away so that only the commands of the remote are left to compare.
    mpv.commands.clear();
    // The fake has not said anything about seekable yet, so seeking must be allowed until mpv
    // denies it.
    QVERIFY(follower.canSeek());
    follower.playPause();
    // 2400500000 microseconds must go out as 2400.5 seconds; the value is also above what 32
    // signed bits hold.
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
    // Held by pointer so that the test can end mpv in the middle: destroying the fake closes its
    // server and the client's socket with it.
    auto mpv = std::make_unique<FakeMpv>(path);
    QVERIFY(mpv->listen());
    ManualClock clock;
    MpvFollower follower(path, clock);
    int presence = 0;
    follower.onPresence = [&presence] { ++presence; };
    QTRY_VERIFY_WITH_TIMEOUT(follower.present() && mpv->connected(), 10000);
    mpv->position = 10.0;
    mpv->change(QStringLiteral("pause"), false);
    // The first answer is the one at connection, the second the one to the pause report. Waiting
    // for both makes sure that 10 seconds is known before the clock moves.
    QTRY_COMPARE_WITH_TIMEOUT(follower.answers(), 2, 10000);
    QVERIFY(follower.reAnchorTimer().isActive());
    clock.ms += 1000;

    // mpv quits: the time reached is kept, and nothing more is asked.
    mpv.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!follower.present(), 10000);
    // Calls are counted from when onPresence was set, after the follower was made: one by the time
    // mpv is lost, and a second when it is back.
    QCOMPARE(presence, 1);
    // The last answer was 10 seconds and one second was played since, so 11 seconds remain to be
    // shown.
    QCOMPARE(follower.clock().positionNow(), qint64(11'000'000));
    QVERIFY(!follower.reAnchorTimer().isActive());

    // Started again on the same socket: followed again, from what it says.
    mpv = std::make_unique<FakeMpv>(path);
    // Listening fails when a socket file already lies at the path, so one left over is removed
    // first.
    QLocalServer::removeServer(path);
    // Set before listening, because the follower may connect and ask as soon as the server is
    // there.
    mpv->position = 3.0;
    QVERIFY(mpv->listen());
    QTRY_VERIFY_WITH_TIMEOUT(follower.present() && mpv->connected(), 10000);
    QCOMPARE(presence, 2);
    // This is the new fake's own list, so the whole greeting must have been sent again: the
    // observing ended with the old connection.
    QTRY_COMPARE_WITH_TIMEOUT(mpv->commands, Greeting, 10000);
    mpv->change(QStringLiteral("pause"), true);
    QTRY_COMPARE_WITH_TIMEOUT(follower.clock().positionNow(), qint64(3'000'000), 10000);
}

void TestMpvFollower::noSocket()
{
    QTemporaryDir dir;
    ManualClock clock;
    MpvFollower follower(dir.filePath(QStringLiteral("none.socket")), clock);
    // Gives the follower's first try to connect time to fail before its state is read.
    QTest::qWait(50);
    QVERIFY(!follower.present());
    // Without a connection these calls must simply return, and the seek must not move the time.
    follower.playPause();
    follower.seekTo(1'000'000);
    follower.reAnchor();
    QCOMPARE(follower.clock().positionNow(), qint64(0));
}

QTEST_GUILESS_MAIN(TestMpvFollower)
#include "tst_mpvfollower.moc"
