// The film time of a followed player from its reports, on a clock moved by
// hand: a script of what the player says and how time passes, and the times
// read at each "read".

#include "../common/ManualClock.h"

#include "follow/PlayerClock.h"

#include <QTest>

#include <cmath>

namespace {

// "12.5" is seconds; "-2146967296us" is microseconds as a player counts them.
qint64 microseconds(const QString &word)
{
    // The count is parsed as a 64-bit integer, not by way of seconds, so values such as 8589934592
    // and the negative wrapped ones reach the clock exactly.
    if (word.endsWith(QStringLiteral("us")))
        return word.chopped(2).toLongLong();
    return std::llround(word.toDouble() * 1e6);
}

QString seconds(qint64 us)
{
    return QString::number(double(us) / 1e6, 'f', 3);
}

} // namespace

class TestPlayerClock : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scripts_data();
    void scripts();
    void filmTimeIsInDays();
    void resetForgetsThePlayer();
};

void TestPlayerClock::scripts_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("reads");

    // Playing alone does not start the time; it needs a first report or seek to run from.
    QTest::newRow("nothing reported: 0, standing") << "read; playing; wait 1000; read" << QStringList{"0.000", "0.000"};
    QTest::newRow("paused: stands at the report") << "paused; report 10; wait 1000; read" << QStringList{"10.000"};
    QTest::newRow("playing: runs on from the report") << "playing; report 10; wait 1000; read; wait 250; read"
                                                      << QStringList{"11.000", "11.250"};
    QTest::newRow("rate 1.5") << "playing; rate 1.5; report 10; wait 1000; read" << QStringList{"11.500"};
    // The last second is counted at rate 2 from the 11 s already reached: 11 + 2 = 13. Applying
    // the new rate back to the report would give 12 at the first read.
    QTest::newRow("a rate change keeps the time reached")
        << "playing; report 10; wait 1000; rate 2; read; wait 1000; read" << QStringList{"11.000", "13.000"};
    // The clock has reached 11 while the reports lie 100 ms behind, 149 ms ahead and 149 ms
    // behind, and none of them moves it.
    QTest::newRow("reports within 150 ms keep the time")
        << "playing; report 10; wait 1000; report 10.9; read; report 11.149; read; report 10.851; read"
        << QStringList{"11.000", "11.000", "11.000"};
    QTest::newRow("a report 200 ms behind moves it back")
        << "playing; report 10; wait 1000; report 10.8; read; wait 200; read" << QStringList{"10.800", "11.000"};
    QTest::newRow("a report 200 ms ahead moves it on")
        << "playing; report 10; wait 1000; report 11.2; read" << QStringList{"11.200"};
    // The reports are off by +120, -100, +80 and -100 ms from 10.25, 10.5, 10.75 and 11, and the
    // reads follow the steady clock instead.
    QTest::newRow("jitter around the time does not move it back and forth")
        << "playing; report 10; wait 250; report 10.37; read; wait 250; report 10.4; read; wait 250; report 10.83; "
           "read; wait 250; report 10.9; read"
        << QStringList{"10.250", "10.500", "10.750", "11.000"};
    QTest::newRow("pause: stands at the time reached")
        << "playing; report 10; wait 500; paused; wait 2000; read" << QStringList{"10.500"};
    // 10.45 is only 50 ms from the 10.5 reached and would be ignored while playing; the tolerance
    // does not hold for a standing clock.
    QTest::newRow("paused: a report is taken exactly")
        << "playing; report 10; wait 500; paused; report 10.45; read; wait 1000; read"
        << QStringList{"10.450", "10.450"};
    QTest::newRow("play again: runs on from the pause")
        << "paused; report 10; wait 1000; playing; wait 500; read" << QStringList{"10.500"};
    QTest::newRow("stopped: stands") << "playing; report 10; wait 500; stopped; wait 1000; read"
                                     << QStringList{"10.500"};
    QTest::newRow("seek back: at once, then runs on")
        << "playing; report 100; wait 1000; seek 50; read; wait 1000; read" << QStringList{"50.000", "51.000"};
    QTest::newRow("seek forward") << "playing; report 100; wait 1000; seek 1000; read" << QStringList{"1000.000"};
    // 101.05 is 50 ms from the running 101, too little for a report to move the time, but a seek
    // has no tolerance.
    QTest::newRow("seek by a little: taken too")
        << "playing; report 100; wait 1000; seek 101.05; read" << QStringList{"101.050"};
    QTest::newRow("a seek storm: the last one holds")
        << "playing; report 10; seek 20; seek 5; seek 300; seek 7; seek 40; seek 41; read; wait 100; read"
        << QStringList{"41.000", "41.100"};
    QTest::newRow("a new position without a seek signal: taken")
        << "playing; report 100; wait 250; report 20; read" << QStringList{"20.000"};
    QTest::newRow("negative: 0") << "paused; report -0.5; read" << QStringList{"0.000"};
    // The count is raised to 0 when it arrives, not when it is read. Keeping -1.75 as the start
    // would leave the last read at 0, since -1.75 + 1 is still negative.
    QTest::newRow("negative while playing: 0, then runs on")
        << "playing; report -2; read; wait 250; report -1.75; read; wait 1000; read"
        << QStringList{"0.000", "0.000", "1.000"};
    QTest::newRow("a seek to a pre-roll: 0") << "playing; seek -0.02; read" << QStringList{"0.000"};
    QTest::newRow("beyond the length: the length") << "length 100; paused; report 150; read" << QStringList{"100.000"};
    QTest::newRow("runs no further than the length")
        << "length 100; playing; report 99.5; wait 1000; read" << QStringList{"100.000"};
    QTest::newRow("a length of 0 is none") << "length 0; paused; report 150; read" << QStringList{"150.000"};
    QTest::newRow("a new film's length") << "length 100; paused; report 150; read; length 200; report 150; read"
                                         << QStringList{"100.000", "150.000"};
    // A stream, or a film still being written, says a longer length as it grows;
    // a seek can go past the length said last.
    QTest::newRow("a seek past a length that then grows")
        << "length 85; playing; seek 120; read; length 121; read; wait 500; read; length 200; jumps"
        << QStringList{"85.000", "120.000", "120.500", "1 jumps"};
    // The reported 150 is kept and only the time read is capped at 100. The same 150 later is
    // therefore no change; measured against 100 it would be 50 s off and jump again.
    QTest::newRow("beyond the length, reported again: no jump")
        << "length 100; paused; report 150; report 150; wait 1000; report 150; jumps" << QStringList{"1 jumps"};
    QTest::newRow("rate 0: stands") << "playing; rate 0; report 10; wait 1000; read; rate 1; wait 1000; read"
                                    << QStringList{"10.000", "11.000"};
    QTest::newRow("negative rate: stands") << "playing; report 10; rate -1; wait 1000; read" << QStringList{"10.000"};
    QTest::newRow("a rate that is not a number is ignored")
        << "playing; rate 1.5; report 10; rate nan; rate inf; wait 1000; read" << QStringList{"11.500"};
    QTest::newRow("past 2^31 microseconds, counted in 64 bits")
        << "playing; report 3000000000us; wait 1000; read" << QStringList{"3001.000"};
    // 8589934592 is 2 * 2^32, so a count cut to 32 bits would read 0. The second report is exactly
    // 1 s later and agrees with the clock.
    QTest::newRow("past 2^32 microseconds, counted in 64 bits")
        << "playing; report 8589934592us; wait 1000; read; report 8590934592us; read"
        << QStringList{"8590.935", "8590.935"};
    // Adding 2^32 to -2147167296 gives 2147800000, the 2147.8 s the clock has reached, and
    // -2087167296 gives 2207.8 s a minute later.
    QTest::newRow("35:47: a signed 32-bit count wraps below 0")
        << "playing; report 2147.3; wait 500; report -2147167296us; read; wait 60000; report -2087167296us; read"
        << QStringList{"2147.800", "2207.800"};
    QTest::newRow("35:47: the wrap taken back when the report is 200 ms off")
        << "playing; report 2147.3; wait 500; report -2146967296us; read" << QStringList{"2148.000"};
    // There is no earlier time to compare with, so the count alone must show the wrap: -1894967296
    // + 2^32 is 2400 s. A small negative such as -0.5 s reads as 0 instead.
    QTest::newRow("35:47: a wrapped count as the first report (40:00)")
        << "paused; report -1894967296us; read" << QStringList{"2400.000"};
    QTest::newRow("35:47: a wrapped seek") << "playing; report 10; seek -1894967296us; read" << QStringList{"2400.000"};
    // 32704 + 2^32 is 4295 s, just where the clock is. The count is positive, so by itself it
    // could as well be a place near the start.
    QTest::newRow("71:35: an unsigned 32-bit count wraps to 0")
        << "playing; report 4294; wait 1000; report 32704us; read; wait 1000; report 1032704us; read"
        << QStringList{"4295.000", "4296.000"};
    // With 2^32 added, 0.5 s would be 4295.467 s, far from the 601 s reached, so the plain count
    // is taken.
    QTest::newRow("a seek back near 0 is no wrap") << "playing; report 600; wait 1000; report 0.5; read"
                                                  << QStringList{"0.500"};
    // With the wrap taken back the report is 4296 s, which is near the clock but past the length
    // of 4295 s, so the time goes to 1.033.
    QTest::newRow("a wrap beyond the length is not believed")
        << "length 4295; playing; report 4294; wait 1000; report 1032704us; read" << QStringList{"1.033"};
    // By the third report the clock is 500 ms ahead of it, well past the tolerance, yet it runs
    // on, because a repeated count brings no new position. 12 differs and is taken.
    QTest::newRow("stuck while playing: the same count again is not renewed")
        << "playing; report 10; wait 250; report 10; wait 250; report 10; read; report 12; read"
        << QStringList{"10.500", "12.000"};
    // The place of a seek is remembered like a report, so the 30 that follows it is a repeat.
    QTest::newRow("stuck after a seek") << "playing; seek 30; wait 1000; report 30; read" << QStringList{"31.000"};
    // The first report counts as a jump. After that 11.1 is within the tolerance, seek 50 makes 2,
    // the same seek again adds none, 49.5 is 500 ms off and makes 3, its repeat adds none, and
    // 49.6 makes 4 because a paused clock takes even 100 ms.
    QTest::newRow("jumps: seeks and reports too far, not the runs and stands")
        << "jumps; playing; report 10; jumps; wait 1000; report 11.1; paused; wait 500; playing; rate 2; jumps; "
           "seek 50; jumps; seek 50; jumps; report 49.5; jumps; paused; report 49.5; jumps; report 49.6; jumps"
        << QStringList{"0 jumps", "1 jumps", "1 jumps", "2 jumps", "2 jumps", "3 jumps", "3 jumps", "4 jumps"};
    QTest::newRow("held: stands at the time reached, a report taken exactly, runs again when freed")
        << "playing; report 10; wait 500; held; wait 1000; read; report 50; wait 600; read; free; wait 1000; read"
        << QStringList{"10.500", "50.000", "51.000"};
    // Held and paused are separate states: freeing the clock does not override the status set in
    // the meantime.
    QTest::newRow("held while paused: freed, stands until played")
        << "playing; report 10; held; paused; free; wait 1000; read; playing; wait 1000; read"
        << QStringList{"10.000", "11.000"};
    QTest::newRow("paused: the same count again is the place")
        << "paused; report 10; wait 1000; report 10; read" << QStringList{"10.000"};
}

void TestPlayerClock::scripts()
{
    QFETCH(QString, script);
    QFETCH(QStringList, reads);
    ManualClock clock;
    PlayerClock player(clock);
    QStringList read;
    for (const QString &step : script.split(QStringLiteral("; "))) {
        const QStringList words = step.split(u' ');
        const QString &what = words[0];
        if (what == QStringLiteral("playing")) {
            player.setStatus(PlayerStatus::Playing);
        } else if (what == QStringLiteral("paused")) {
            player.setStatus(PlayerStatus::Paused);
        } else if (what == QStringLiteral("stopped")) {
            player.setStatus(PlayerStatus::Stopped);
        } else if (what == QStringLiteral("rate")) {
            player.setRate(words[1].toDouble());
        } else if (what == QStringLiteral("length")) {
            player.setLength(microseconds(words[1]));
        } else if (what == QStringLiteral("report")) {
            player.position(microseconds(words[1]));
        } else if (what == QStringLiteral("seek")) {
            player.jumpTo(microseconds(words[1]));
        } else if (what == QStringLiteral("held") || what == QStringLiteral("free")) {
            player.setHeld(what == QStringLiteral("held"));
        } else if (what == QStringLiteral("wait")) {
            // The player is not told that time passes; it sees the moved clock at its next call.
            clock.ms += words[1].toInt();
        } else if (what == QStringLiteral("read")) {
            read << seconds(player.positionNow());
        } else if (what == QStringLiteral("jumps")) {
            read << QStringLiteral("%1 jumps").arg(player.jumps());
        } else {
            // QFAIL returns from the test, so a misspelt step cannot pass unnoticed.
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
        }
    }
    QCOMPARE(read, reads);
}

void TestPlayerClock::filmTimeIsInDays()
{
    ManualClock clock;
    PlayerClock player(clock);
    player.setStatus(PlayerStatus::Playing);
    player.position(3'723'000'000); // 1:02:03
    clock.ms += 500;
    QCOMPARE(player.positionNow(), qint64(3'723'500'000));
    // 3723500000 microseconds are 3723500 ms, so the half second is kept as part of the day.
    QCOMPARE(player.filmTime(), 3'723'500.0 / MSecsPerDay);
}

void TestPlayerClock::resetForgetsThePlayer()
{
    ManualClock clock;
    PlayerClock player(clock);
    player.setStatus(PlayerStatus::Playing);
    player.setRate(2);
    player.setLength(100'000'000);
    player.position(50'000'000);
    QVERIFY(player.anchored());
    QVERIFY(player.runs());
    player.setHeld(true);
    player.reset();
    QVERIFY(!player.held());
    QVERIFY(!player.anchored());
    QVERIFY(!player.runs());
    QCOMPARE(player.rate(), 1.0);
    QVERIFY(!player.length().has_value());
    QCOMPARE(player.positionNow(), qint64(0));
    // The report that came before the reset is not "the same again".
    player.setStatus(PlayerStatus::Playing);
    // Were the old count remembered, this equal one would be passed over as a repeat and the time
    // would not start. The 51 s read below also shows the rate back at 1; at rate 2 it would be
    // 52.
    player.position(50'000'000);
    clock.ms += 1000;
    QCOMPARE(player.positionNow(), qint64(51'000'000));
}

QTEST_GUILESS_MAIN(TestPlayerClock)
#include "tst_playerclock.moc"
