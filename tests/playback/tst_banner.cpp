// Banner motion, the stored banner texts and the clock text.

#include "playback/Banner.h"
#include "basics/Centring.h"
#include "playback/BannerMotion.h"
#include "playback/InfoText.h"
#include "playback/TimeText.h"

#include <QTest>

namespace {

struct Pass
{
    int holdStartCnt = 0;   // FTimerCnt on the tick that found the centre
    int holdTicks = 0;      // ticks without a move, that one included
    int leftAfterHold = 0;  // where the label goes when the hold ends
    int lastLeft = 0;       // the left that ended the pass
    bool held = false;
};

// Runs a pass to its end; widthAt gives W for each tick.
template <typename WidthAt>
Pass runPass(WidthAt widthAt, int w)
{
    BannerMotion motion;
    Pass pass;
    bool holding = false;
    for (int tick = 0; tick < 100000; ++tick) {
        const int cntBefore = motion.FTimerCnt;
        const BannerMotion::Step step = motion.TimerRekTimer(widthAt(tick), w);
        if (!step.move) {
            if (!holding)
                pass.holdStartCnt = cntBefore == BannerMotion::Idle ? widthAt(tick) : cntBefore;
            holding = true;
            pass.held = true;
            ++pass.holdTicks;
        } else if (holding) {
            holding = false;
            pass.leftAfterHold = step.left;
        }
        if (step.finished) {
            pass.lastLeft = step.left;
            return pass;
        }
    }
    return pass;
}

} // namespace

class TestBanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void centredLeft_data();
    void centredLeft();
    void passHoldsAtTheCentre_data();
    void passHoldsAtTheCentre();
    void widthChangeDuringAPass();
    void firstStepShowsAtTheRightEdge();
    void unscramble();
    void clockTime_data();
    void clockTime();
    void cueNumber_data();
    void cueNumber();
    void runTimeStandsStillWhilePaused();
};

void TestBanner::centredLeft_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("left");
    QTest::newRow("700") << 700 << 100 << 300;
    QTest::newRow("701: 300.5 to 300") << 701 << 100 << 300;
    QTest::newRow("703: 301.5 to 302") << 703 << 100 << 302;
    QTest::newRow("wider label: -1.5 to -2") << 100 << 103 << -2;
    QTest::newRow("wider label: -2.5 to -2") << 100 << 105 << -2;
}

void TestBanner::centredLeft()
{
    QFETCH(int, W);
    QFETCH(int, w);
    QFETCH(int, left);
    QCOMPARE(CentredLeft(W, w), left);
}

void TestBanner::passHoldsAtTheCentre_data()
{
    QTest::addColumn<int>("W");
    QTest::addColumn<int>("centre");
    QTest::newRow("W 700") << 700 << 300;
    QTest::newRow("W 701") << 701 << 300;
    QTest::newRow("W 703") << 703 << 302;
}

void TestBanner::passHoldsAtTheCentre()
{
    QFETCH(int, W);
    QFETCH(int, centre);
    const Pass pass = runPass([W](int) { return W; }, 100);
    QVERIFY(pass.held);
    QCOMPARE(pass.holdStartCnt, centre); // label left one to the right of it
    QCOMPARE(pass.holdTicks, 999);
    QCOMPARE(pass.leftAfterHold, centre);
    QCOMPARE(pass.lastLeft, -101);
}

void TestBanner::widthChangeDuringAPass()
{
    // The strip widens when the label is at 350, so the centre jumps to its
    // right: the pass ends without a hold.
    const Pass pass = runPass([](int tick) { return tick < 350 ? 700 : 1000; }, 100);
    QVERIFY(!pass.held);
    QCOMPARE(pass.lastLeft, -101);

    // Narrowing moves the centre left, ahead of the label: it holds there.
    const Pass narrowed = runPass([](int tick) { return tick < 100 ? 700 : 500; }, 100);
    QVERIFY(narrowed.held);
    QCOMPARE(narrowed.holdStartCnt, 200);
}

void TestBanner::firstStepShowsAtTheRightEdge()
{
    BannerMotion motion;
    QCOMPARE(motion.FTimerCnt, BannerMotion::Idle);
    const BannerMotion::Step step = motion.TimerRekTimer(700, 100);
    QVERIFY(step.show);
    QVERIFY(step.move);
    QCOMPARE(step.left, 700);
    QCOMPARE(motion.FTimerCnt, 699);
    QVERIFY(!motion.TimerRekTimer(700, 100).show);
}

void TestBanner::unscramble()
{
    QCOMPARE(UnscrambleText("X|vy}hspul'Sp{l"), QByteArray("Quorvaline Lite"));
    QCOMPARE(UnscrambleText(QByteArray()), QByteArray());
    QCOMPARE(UnscrambleText("\x08\x09"), QByteArray("\x01\x02"));
    // A byte below the offset wraps to a character the system code page lacks.
    QCOMPARE(UnscrambleText("\x03"), QByteArray("?"));
    QCOMPARE(UnscrambleText("\xe7"), QByteArray("\xe0"));
}

void TestBanner::clockTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00:00");
    QTest::newRow("seconds drop milliseconds") << qint64(5999) << QStringLiteral("00:00:05");
    QTest::newRow("all fields") << qint64(45296789) << QStringLiteral("12:34:56");
    QTest::newRow("25 hours drop the day") << qint64(25 * 3600000) << QStringLiteral("01:00:00");
    QTest::newRow("before zero") << qint64(-1000) << QStringLiteral("23:59:59");
}

void TestBanner::clockTime()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(FormatClockTime(ms / MSecsPerDay, u':'), text);
    QCOMPARE(FormatClockTime(ms / MSecsPerDay, u'.'), QString(text).replace(u':', u'.'));
}

void TestBanner::cueNumber_data()
{
    QTest::addColumn<int>("cur");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << 0 << QStringLiteral("   #1");
    QTest::newRow("8") << 8 << QStringLiteral("   #9");
    QTest::newRow("9") << 9 << QStringLiteral("  #10");
    QTest::newRow("98") << 98 << QStringLiteral("  #99");
    QTest::newRow("99") << 99 << QStringLiteral(" #100");
    QTest::newRow("998") << 998 << QStringLiteral(" #999");
    QTest::newRow("999") << 999 << QStringLiteral("#1000");
    QTest::newRow("65535") << 65535 << QStringLiteral("#65536");
}

void TestBanner::cueNumber()
{
    QFETCH(int, cur);
    QFETCH(QString, text);
    QCOMPARE(CueNumberText(quint16(cur)), text);
}

void TestBanner::runTimeStandsStillWhilePaused()
{
    QCOMPARE(RunTime(1.0, 0, 1.25), 0.25);
    QCOMPARE(RunTime(1.0, 1.125, 1.25), 0.125);
}

QTEST_GUILESS_MAIN(TestBanner)
#include "tst_banner.moc"
