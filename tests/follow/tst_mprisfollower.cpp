// Following an MPRIS player, against a fake one on a private session bus:
// a script of what the player does (and how it misbehaves) on a clock moved
// by hand, which the player and the follower share, and what the follower
// makes of it. Player and follower share one thread: a call of the
// follower's that waited for its answer would wait out its timeout every
// time, and the scripts would fail.

#include "../common/ManualClock.h"
#include "FakeMprisPlayer.h"
#include "PrivateBus.h"

#include "follow/MprisFollower.h"
#include "follow/MprisPlayers.h"
#include "follow/PlayerChoice.h"

#include <QProcess>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// "12.5" is seconds; "-2146967296us" is microseconds.
qint64 microseconds(const QString &word)
{
    if (word.endsWith(QStringLiteral("us")))
        return word.chopped(2).toLongLong();
    // Rounded, not cut: a decimal such as 2147.3 has no exact double, and truncating the product
    // could land one microsecond short of 2147300000.
    return std::llround(word.toDouble() * 1e6);
}

// Times are compared as text with three decimals, so 600500000 becomes "600.500" and a script must
// write "1.000", not "1". Differences below half a millisecond vanish here.
QString seconds(qint64 us)
{
    return QString::number(double(us) / 1e6, 'f', 3);
}

// Without a default label the compiler can warn when a new PlayerStatus is not handled. Stopped
// leaves the switch and shares the last return.
QString statusName(PlayerStatus status)
{
    switch (status) {
    case PlayerStatus::Playing:
        return QStringLiteral("Playing");
    case PlayerStatus::Paused:
        return QStringLiteral("Paused");
    case PlayerStatus::Stopped:
        break;
    }
    return QStringLiteral("Stopped");
}

} // namespace

// Qt Test calls the private slots in the order they are declared. The scenarios and
// playersComeAndGo share m_bus; the two tests that freeze or stop a daemon start one of their own,
// so that the shared one stays usable.
class TestMprisFollower : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void scenarios_data();
    void scenarios();
    void playersComeAndGo();
    void noBus();
    void aBusTooSlowIsAskedAgain();
    void theBusGoesAway();

private:
    PrivateBus m_bus;
    // Counts the rows run so far. Qt hands back the existing connection when connectToBus gets a
    // name it already knows, so each row needs fresh names for its player and its follower, and a
    // service name of its own.
    int m_connections = 0;
};

void TestMprisFollower::initTestCase()
{
    // A skip in initTestCase skips the whole test object, so a machine without the daemon reports
    // a skip and not a row of failures.
    if (!m_bus.start())
        QSKIP("needs dbus-daemon (package dbus-daemon)");
}

void TestMprisFollower::cleanupTestCase()
{
    m_bus.stop();
}

void TestMprisFollower::scenarios_data()
{
    // A row is one string of steps parted by "; ". The first word of a step picks the branch in
    // scenarios() and the rest is its argument, so an argument cannot itself contain "; ".
    QTest::addColumn<QString>("script");

    // The player starts paused at 0 with a film of two hours; the follower
    // has looked at it when a script begins.
    QTest::newRow("play") << "play; status Playing; interval 1000; wait 1000; expect 1.000; answer; expect 1.000";
    // Only the 1000 ms before the pause count; the 2000 ms after it must leave the time at 1.000.
    QTest::newRow("pause") << "play; wait 1000; pause; status Paused; interval 1000; answer; expect 1.000; "
                              "wait 2000; expect 1.000";
    // One second played, five paused and half a second played make 1.500; the paused stretch must
    // drop out without an answer from the player in between.
    QTest::newRow("play, pause, play") << "play; wait 1000; pause; status Paused; wait 5000; play; status Playing; "
                                          "wait 500; answer; expect 1.500";
    // The 600.000 is expected before the script asks for an answer. Half a second of play then
    // makes 600.500, which the answer must confirm.
    QTest::newRow("seek forward") << "play; wait 1000; seek 600; expect 600.000; wait 500; answer; expect 600.500";
    QTest::newRow("seek back") << "move 600; answer; expect 600.000; play; wait 1000; seek 30; expect 30.000; "
                                  "wait 1000; answer; expect 31.000";
    // Seeks to 1, 2, 3 and so on up to 200 seconds while the clock stands still, so only the last
    // target may remain.
    QTest::newRow("a seek storm") << "play; storm 200; expect 200.000; answer; expect 200.000";
    // The jump to 300 comes with no signal and shows only in the answer. From then on the interval
    // is 250 while playing, back to 1000 while paused, and 250 again on play.
    QTest::newRow("a move without Seeked: found at the next poll, and polled 4 times a second from then")
        << "play; wait 1000; move 300; answer; expect 300.000; unsaid yes; interval 250; pause; interval 1000; "
           "play; interval 250";
    // The counterpart of the row above: both jumps are announced, so they must not count as unsaid
    // moves and the interval stays at 1000. From 30, 500 ms of play gives 30.500.
    QTest::newRow("moves that are signalled keep the poll slow")
        << "play; wait 1000; seek 600; expect 600.000; answer; seek 30; expect 30.000; wait 500; answer; "
           "expect 30.500; unsaid no; interval 1000";
    // The question reaches the player at 1 second and its answer is let go only after the seek to
    // 600. That late answer must neither pull the time back nor be taken for a silent move, hence
    // "unsaid no".
    QTest::newRow("an answer asked before a seek is passed over")
        << "play; status Playing; answer; wait 1000; hold; poll; held 1; seek 600; release; expect 600.000; "
           "answer; expect 600.000; unsaid no";
    QTest::newRow("rate 1.5") << "play; rate 1.5; rate? 1.5; wait 1000; expect 1.500; answer; expect 1.500";
    // At rate 0 the player still counts as playing, yet 1000 ms times 0 adds nothing.
    QTest::newRow("rate 0") << "play; rate 0; rate? 0; wait 1000; answer; expect 0.000";
    QTest::newRow("stuck while playing") << "play; answer; stuck; wait 1000; answer; answer; expect 1.000; "
                                            "unstuck; wait 1000; seek 10; expect 10.000";
    // The letter is the D-Bus type code the position is sent as. MPRIS specifies a 64-bit signed
    // integer; this row and the next ones expect other numeric types, and a number in a string, to
    // be read as well.
    QTest::newRow("position as int32") << "type i; move 12; answer; expect 12.000; play; wait 1000; answer; "
                                          "expect 13.000";
    QTest::newRow("position as uint32") << "type u; move 12; answer; expect 12.000";
    QTest::newRow("position as uint64") << "type t; move 12; answer; expect 12.000";
    QTest::newRow("position as double") << "type d; move 12; answer; expect 12.000";
    QTest::newRow("position as a string") << "type s; move 12; answer; expect 12.000";
    // The 12 arrives in the usual type and is kept. After the switch to a boolean the move to 50
    // cannot be read, so the time runs on by itself: 12 plus 1 second is 13.000.
    QTest::newRow("position as a boolean: ignored")
        << "move 12; answer; type b; play; status Playing; wait 1000; move 50; answer; expect 13.000";
    // An int32 ends at 2147483647 microseconds, about 2147.48 seconds. The film starts just below
    // that, and one second of play reaches 2148300000, which wraps to -2146667296 in 32 bits. The
    // follower must still say 2148.300, then follow through the next minute and a jump to 2400.
    QTest::newRow("35:47: the old overflow of a 32-bit count")
        << "type i; move 2147.3; answer; expect 2147.300; play; wait 1000; answer; expect 2148.300; "
           "wait 60000; answer; expect 2208.300; move 2400; answer; expect 2400.000";
    // A position below zero is shown as the start of the film.
    QTest::newRow("negative position") << "move -3; answer; expect 0.000";
    // The film is 100 seconds long, so an answer of 150 is cut to 100.000. The url step makes sure
    // the new film has been taken in before the move.
    QTest::newRow("beyond the length") << "film file:///films/Short.mkv Short 100; url file:///films/Short.mkv; "
                                          "move 150; answer; expect 100.000";
    // Both new lengths must be taken over while the count of position questions stays at 2 and the
    // interval at 1000: a length that keeps changing is no reason to ask where the player is.
    QTest::newRow("a film whose length grows: nothing asked for it")
        << "play; status Playing; answer; grow 7300; length? 7300; grow 7301; length? 7301; asks 2; interval 1000";
    // The time falls from 5 seconds to 0 with the new film, and since the player is still playing,
    // the next 1000 ms count from there.
    QTest::newRow("another film") << "play; wait 5000; film file:///films/Other.mkv Other 100; "
                                     "url file:///films/Other.mkv; expect 0.000; wait 1000; expect 1.000";
    // While the player is away the time runs on: one second before it left and one after make
    // 2.000. The move to 100 happens in its absence, so the follower can learn of it only once the
    // name is back.
    QTest::newRow("the player vanishes and returns")
        << "play; status Playing; wait 1000; vanish; present no; wait 1000; expect 2.000; move 100; return; present yes; "
           "expect 100.000; answer; expect 100.000";
    // The first player still owns the name after the second asks for it, so its identity must
    // stand until it leaves. Then the follower must take both the name and the 300 seconds from
    // the second.
    QTest::newRow("two players with one name: the second takes over")
        << "second 300; name Fake Player; vanish; name Second Player; present yes; expect 300.000";
    // The first question is still held when the polls come, so all three must add nothing to the
    // count.
    QTest::newRow("a slow player: one question at a time")
        << "play; hold; wait 1000; poll; poll; poll; asks 1; release; expect 1.000; answer; expect 1.000";
    // No poll step stands between "asks 1" and "asks 2", so the second question has to come from
    // the follower itself, in real time: the hand-moved clock does not advance until later in the
    // row.
    QTest::newRow("a player that never answers: asked again after a second")
        << "play; never; poll; asks 1; asks 2; at once; wait 1000; move 40; answer; expect 40.000";
    QTest::newRow("the remote's Play/Pause")
        << "remote playpause; status Playing; asked PlayPause; remote playpause; status Paused";
    // Seconds in the script become microseconds on the bus, so 30 must arrive as SetPosition
    // 30000000.
    QTest::newRow("the remote's seek") << "play; remote seek 30; asked SetPosition 30000000; expect 30.000";
}

void TestMprisFollower::scenarios()
{
    QFETCH(QString, script);
    const QString tag = QString::number(++m_connections);
    const QString service = QStringLiteral("org.mpris.MediaPlayer2.fake.row") + tag;
    // Declared ahead of the players and the follower, and so destroyed after them, because they
    // are all given it.
    ManualClock clock;
    FakeMprisPlayer first(m_bus.address, QStringLiteral("first ") + tag, clock);
    // The name is taken before the follower is made, so each row begins with a player that is
    // already there, not with one that arrives.
    QVERIFY(first.takeName(service));
    std::unique_ptr<FakeMprisPlayer> second;
    const QString followerBus = QStringLiteral("follower ") + tag;
    auto follower = std::make_unique<MprisFollower>(QDBusConnection::connectToBus(m_bus.address, followerBus),
                                                    service, clock);
    // The waiting macros run the event loop, and both ends of the bus live in this thread, so
    // messages are handled while such a wait runs.
    QTRY_VERIFY_WITH_TIMEOUT(follower->present(), 10000);
    QCOMPARE(follower->name(), QStringLiteral("Fake Player"));
    QCOMPARE(follower->filmUrl(), QStringLiteral("file:///films/Film.mkv"));
    QCOMPARE(follower->clock().length(), std::optional<qint64>(7'200'000'000));
    QVERIFY(follower->canSeek());
    // The follower has already asked for the position while it started. The asks step subtracts
    // this count, so scripts count from their own beginning.
    const int askedBefore = first.askedFor(QStringLiteral("Get Position"));

    for (const QString &step : script.split(QStringLiteral("; "))) {
        const QStringList words = step.split(u' ');
        const QString &what = words[0];
        // Everything after the first space, for steps whose argument is one piece. For a step
        // without an argument the start lies past the end and mid gives an empty string.
        const QString rest = step.mid(what.size() + 1);
        if (what == QStringLiteral("play")) {
            first.play();
        } else if (what == QStringLiteral("pause")) {
            first.pause();
        } else if (what == QStringLiteral("seek")) {
            first.seek(microseconds(rest));
        } else if (what == QStringLiteral("move")) {
            first.moveSilently(microseconds(rest));
        } else if (what == QStringLiteral("storm")) {
            // The seeks follow one another with no wait step between them: "storm 200" calls seek
            // with 1000000, 2000000 and on up to 200000000.
            for (int s = 1; s <= rest.toInt(); ++s)
                first.seek(qint64(s) * 1'000'000);
        } else if (what == QStringLiteral("rate")) {
            first.setRate(rest.toDouble());
        } else if (what == QStringLiteral("rate?")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower->clock().rate(), rest.toDouble(), 10000);
        } else if (what == QStringLiteral("film")) {
            first.newFilm(words[1], words[2], microseconds(words[3]));
        } else if (what == QStringLiteral("grow")) {
            first.setLength(microseconds(rest));
        } else if (what == QStringLiteral("length?")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower->clock().length(), std::optional<qint64>(microseconds(rest)), 10000);
        } else if (what == QStringLiteral("url")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower->filmUrl(), rest, 10000);
        } else if (what == QStringLiteral("type")) {
            first.positionType = rest;
        } else if (what == QStringLiteral("stuck") || what == QStringLiteral("unstuck")) {
            first.setStuck(what == QStringLiteral("stuck"));
        } else if (what == QStringLiteral("wait")) {
            // Script time passes only here. However long a wait takes in real time, the expected
            // positions do not change, which is why they can be compared to the millisecond.
            clock.ms += rest.toInt();
        } else if (what == QStringLiteral("poll")) {
            follower->poll();
        } else if (what == QStringLiteral("answer")) {
            // A fresh answer to a question asked now.
            QTRY_VERIFY_WITH_TIMEOUT(!follower->asking(), 10000);
            // The wait above lets an earlier question finish, since a poll during it would ask
            // nothing new. The count is read before the poll, so only an answer that comes after
            // it can satisfy the second wait.
            const int answers = follower->answers();
            follower->poll();
            QTRY_VERIFY_WITH_TIMEOUT(follower->answers() > answers, 10000);
        } else if (what == QStringLiteral("expect")) {
            QTRY_COMPARE_WITH_TIMEOUT(seconds(follower->clock().positionNow()), rest, 10000);
        } else if (what == QStringLiteral("status")) {
            QTRY_COMPARE_WITH_TIMEOUT(statusName(follower->clock().status()), rest, 10000);
        } else if (what == QStringLiteral("interval")) {
            // A stopped timer keeps its interval, so the right number alone would not show that
            // polling goes on; the next line checks that too.
            QTRY_COMPARE_WITH_TIMEOUT(follower->pollTimer().interval(), rest.toInt(), 10000);
            QVERIFY(follower->pollTimer().isActive());
        } else if (what == QStringLiteral("unsaid")) {
            // Read at once, without a wait, so a script has to put an answer or an expect ahead of
            // it to let the news arrive.
            QCOMPARE(follower->movesUnsaid(), rest == QStringLiteral("yes"));
        } else if (what == QStringLiteral("present")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower->present(), rest == QStringLiteral("yes"), 10000);
        } else if (what == QStringLiteral("name")) {
            QTRY_COMPARE_WITH_TIMEOUT(follower->name(), rest, 10000);
        } else if (what == QStringLiteral("vanish")) {
            first.leaveName();
        } else if (what == QStringLiteral("return")) {
            QVERIFY(first.takeName(service));
        } else if (what == QStringLiteral("second")) {
            // It sits on a connection of its own, as D-Bus counts owners of a name by connection.
            // Identity and position are set before it asks for the name, so it answers as itself
            // from the moment it takes over.
            second = std::make_unique<FakeMprisPlayer>(m_bus.address, QStringLiteral("second ") + tag, clock);
            second->identity = QStringLiteral("Second Player");
            second->moveSilently(microseconds(rest));
            QVERIFY(second->takeName(service, true));
        } else if (what == QStringLiteral("hold")) {
            first.answers = FakeMprisPlayer::Answers::Held;
        } else if (what == QStringLiteral("never")) {
            first.answers = FakeMprisPlayer::Answers::Never;
        } else if (step == QStringLiteral("at once")) {
            // The whole step is compared, not its first word, because "at once" is two words with
            // no argument.
            first.answers = FakeMprisPlayer::Answers::AtOnce;
        } else if (what == QStringLiteral("held")) {
            // Waits until the question has reached the player. Without this a seek in the next
            // step could overtake it, and the row would no longer test an answer from before the
            // seek.
            QTRY_COMPARE_WITH_TIMEOUT(first.held(), rest.toInt(), 10000);
        } else if (what == QStringLiteral("release")) {
            // Switched back before the held answers go out, so a question that comes from now on
            // is answered directly and not held in its turn.
            first.answers = FakeMprisPlayer::Answers::AtOnce;
            first.release();
        } else if (what == QStringLiteral("asks")) {
            // As many questions as this, and none more on their way.
            const auto asked = [&first, askedBefore] {
                return first.askedFor(QStringLiteral("Get Position")) - askedBefore;
            };
            QTRY_COMPARE_WITH_TIMEOUT(asked(), rest.toInt(), 10000);
            // The wait above ends at the first match and would miss a surplus question still on
            // the bus. Running the events a little longer lets it arrive before the second count.
            QTest::qWait(200);
            QCOMPARE(asked(), rest.toInt());
        } else if (what == QStringLiteral("asked")) {
            // Passes if the call was received at any time in the row, whatever else came before or
            // after it.
            QTRY_VERIFY_WITH_TIMEOUT(first.asked.contains(rest), 10000);
        } else if (step == QStringLiteral("remote playpause")) {
            follower->playPause();
        } else if (what == QStringLiteral("remote") && words.value(1) == QStringLiteral("seek")) {
            // value() gives an empty string for a missing word where indexing would assert, so a
            // bare "remote" falls through to the failure below.
            follower->seekTo(microseconds(words.value(2)));
        } else {
            // A misspelt step fails its row; passed over in silence, it would leave the row
            // testing less than it says.
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
        }
        if (QTest::currentTestFailed()) {
            qWarning("at step \"%s\"", qPrintable(step));
            break;
        }
    }
    // The follower is destroyed while its connection still exists, and only then is the
    // connection's name given up.
    follower.reset();
    QDBusConnection::disconnectFromBus(followerBus);
}

void TestMprisFollower::playersComeAndGo()
{
    ManualClock clock;
    const QDBusConnection bus = QDBusConnection::connectToBus(m_bus.address, QStringLiteral("finder"));
    MprisPlayers finder(bus);
    int changes = 0;
    finder.onChange = [&changes] { ++changes; };
    // Builds the labels anew at each call, so the waiting comparisons below see the list as it
    // changes.
    const auto labels = [&finder] { return PlayerChoice::labels(finder.players()); };
    QTRY_VERIFY_WITH_TIMEOUT(finder.looked(), 10000);
    // Players already on the bus are kept as a prefix of each expected list, and the indexes below
    // count from its size.
    const QStringList before = labels();

    FakeMprisPlayer vlc(m_bus.address, QStringLiteral("vlc"), clock);
    vlc.identity = QStringLiteral("VLC media player");
    vlc.title = QStringLiteral("Film");
    QVERIFY(vlc.takeName(QStringLiteral("org.mpris.MediaPlayer2.vlc")));
    // VLC also takes a name with an instance suffix: offered once.
    QVERIFY(vlc.takeName(QStringLiteral("org.mpris.MediaPlayer2.vlc.instance7")));
    // With only one player of this identity the label is the bare identity, though the player has
    // a title; the two Chromium players below need theirs.
    QTRY_COMPARE_WITH_TIMEOUT(labels(), before + QStringList({"VLC media player"}), 10000);

    FakeMprisPlayer tabA(m_bus.address, QStringLiteral("tab a"), clock);
    tabA.identity = QStringLiteral("Chromium");
    tabA.title = QStringLiteral("A talk");
    QVERIFY(tabA.takeName(QStringLiteral("org.mpris.MediaPlayer2.chromium.instance1")));
    FakeMprisPlayer tabB(m_bus.address, QStringLiteral("tab b"), clock);
    tabB.identity = QStringLiteral("Chromium");
    tabB.title = QStringLiteral("A film");
    // Set before the name is taken, so the player is already playing when the finder first sees
    // it.
    tabB.status = QStringLiteral("Playing");
    QVERIFY(tabB.takeName(QStringLiteral("org.mpris.MediaPlayer2.chromium.instance2")));
    // Two players share an identity, so their titles are added to tell them apart. VLC arrived
    // first and stands last: the list is not in order of arrival.
    QTRY_COMPARE_WITH_TIMEOUT(labels(), before + QStringList({"Chromium: A talk", "Chromium: A film", "VLC media player"}),
                              10000);
    const QList<FoundPlayer> found = finder.players();
    // After the prefix come tab A at 0, tab B at 1 and VLC at 2, so this is the tab that plays.
    QCOMPARE(found.at(before.size() + 1).status, PlayerStatus::Playing);
    QCOMPARE(found.at(before.size() + 1).service, QStringLiteral("org.mpris.MediaPlayer2.chromium.instance2"));
    // With no name, the one that plays; by name, the bus name or the player's own.
    QCOMPARE(PlayerChoice::match(QString(), found), int(before.size()) + 1);
    // Lower case here against "VLC media player" on the bus: the match must not depend on case.
    QCOMPARE(PlayerChoice::match(QStringLiteral("vlc media player"), found), int(before.size()) + 2);

    tabA.leaveName();
    // With tab A gone the identity is no longer shared, so the remaining tab must lose its title
    // again.
    QTRY_COMPARE_WITH_TIMEOUT(labels(), before + QStringList({"Chromium", "VLC media player"}), 10000);
    vlc.leaveName();
    // Nothing of VLC may remain, though it had taken two names.
    QTRY_COMPARE_WITH_TIMEOUT(labels(), before + QStringList({"Chromium"}), 10000);
    QVERIFY(vlc.takeName(QStringLiteral("org.mpris.MediaPlayer2.vlc")));
    QTRY_COMPARE_WITH_TIMEOUT(labels(), before + QStringList({"Chromium", "VLC media player"}), 10000);
    // Only that the finder reported changes is checked, not how often.
    QVERIFY(changes > 0);
    // Looked at again, it says the same.
    finder.refresh();
    // The list is already right before the refresh, so an immediate comparison would pass without
    // testing it; the wait lets the new look's results come in.
    QTest::qWait(100);
    QTRY_COMPARE_WITH_TIMEOUT(labels(), before + QStringList({"Chromium", "VLC media player"}), 10000);
}

void TestMprisFollower::noBus()
{
    ManualClock clock;
    const QDBusConnection none = QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                               QStringLiteral("no bus"));
    QVERIFY(!none.isConnected());
    MprisPlayers finder(none);
    QVERIFY(!finder.busConnected());
    // Checked without a wait: with no bus there is nothing to wait for, so the look must count as
    // done from the start.
    QVERIFY(finder.looked());
    QCOMPARE(finder.players(), QList<FoundPlayer>());
    MprisFollower follower(none, QStringLiteral("org.mpris.MediaPlayer2.vlc"), clock);
    QTRY_VERIFY_WITH_TIMEOUT(!follower.present(), 1000);
    // None of these calls may block or crash without a bus, and a seek that reaches nobody must
    // leave the time at 0.
    follower.poll();
    follower.playPause();
    follower.seekTo(1'000'000);
    QVERIFY(!follower.present());
    QCOMPARE(follower.clock().positionNow(), qint64(0));
}

void TestMprisFollower::aBusTooSlowIsAskedAgain()
{
    // A player already on the bus when the finder starts, and a bus that
    // stands still for longer than the finder waits for its first answer:
    // no word of the player will come later, so only asking again finds it.
    PrivateBus own;
    if (!own.start())
        QSKIP("needs dbus-daemon");
    ManualClock clock;
    FakeMprisPlayer player(own.address, QStringLiteral("early player"), clock);
    player.identity = QStringLiteral("Early");
    QVERIFY(player.takeName(QStringLiteral("org.mpris.MediaPlayer2.early")));
    const QDBusConnection bus = QDBusConnection::connectToBus(own.address, QStringLiteral("slow finder"));
    // Connecting needs the daemon's reply, so the connection has to stand before the daemon is
    // frozen.
    QVERIFY(bus.isConnected());
    const QString pid = QString::number(own.pid());
    // A stopped process keeps its sockets open, so calls to it hang unanswered instead of failing
    // at once as they would with a dead daemon.
    QCOMPARE(QProcess::execute(QStringLiteral("kill"), {QStringLiteral("-STOP"), pid}), 0);
    // Woken from outside: this thread may itself wait on the bus meanwhile.
    QVERIFY(QProcess::startDetached(QStringLiteral("sh"),
                                    {QStringLiteral("-c"), QStringLiteral("sleep 2.5; kill -CONT ") + pid}));
    MprisPlayers finder(bus);
    QTRY_VERIFY_WITH_TIMEOUT(finder.looked(), 10000);
    // Waited for apart from the look, which may be over before the player is found.
    QTRY_COMPARE_WITH_TIMEOUT(PlayerChoice::labels(finder.players()), QStringList({"Early"}), 20000);
    QDBusConnection::disconnectFromBus(QStringLiteral("slow finder"));
    own.stop();
}

void TestMprisFollower::theBusGoesAway()
{
    PrivateBus own;
    if (!own.start())
        QSKIP("needs dbus-daemon");
    ManualClock clock;
    FakeMprisPlayer player(own.address, QStringLiteral("going player"), clock);
    QVERIFY(player.takeName(QStringLiteral("org.mpris.MediaPlayer2.going")));
    MprisFollower follower(QDBusConnection::connectToBus(own.address, QStringLiteral("going follower")),
                           QStringLiteral("org.mpris.MediaPlayer2.going"), clock);
    // Counts both directions: 1 when the player is found and 2 when the bus is lost.
    int presence = 0;
    follower.onPresence = [&presence] { ++presence; };
    QTRY_VERIFY_WITH_TIMEOUT(follower.present(), 10000);
    player.play();
    // The follower must know that the film plays before the clock moves; otherwise the next 1000
    // ms would not count as played.
    QTRY_COMPARE_WITH_TIMEOUT(follower.clock().status(), PlayerStatus::Playing, 10000);
    clock.ms += 1000;
    own.stop();
    QTRY_VERIFY_WITH_TIMEOUT(!follower.present(), 10000);
    QCOMPARE(presence, 2);
    // The time reached is kept, and nothing asked of a bus that is gone hangs.
    QCOMPARE(follower.clock().positionNow(), qint64(1'000'000));
    follower.poll();
    follower.playPause();
    QVERIFY(!follower.present());
}

// A QCoreApplication is enough here, so the test needs no display. The include after it brings in
// the moc code for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestMprisFollower)
#include "tst_mprisfollower.moc"
