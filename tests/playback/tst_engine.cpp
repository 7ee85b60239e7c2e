// The cue tick, Go, pause and resume, run against a clock that tests move by hand.

#include "playback/Banner.h"
#include "playback/Clock.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlaybackView.h"
#include "playback/PointerCache.h"

#include "EngineRun.h"

#include <QTest>

// Each test builds its own Run, so no state passes between tests. The usual order is Go with a
// start number, then ticks, each moving the clock by one interval before the engine looks at it;
// results are read from the fake view and from the engine's state. Expected tick counts follow
// from the film time, which is already 0.532 s past the start on the first tick. Start numbers
// count from 1, with 0 meaning time zero, while cur and the cue log count from 0.
class TestEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startFromZeroWaitsForTheFirstCue();
    void startNumberShowsItsCueAtOnce();
    void startAtCountShowsTheLastCueAgain();
    void startPastTheListReadsNothingBeyondIt_data();
    void startPastTheListReadsNothingBeyondIt();
    void wholeRunToTheNotice();
    void emptyCueTextShowsAsSpace();
    void holesArePassedOver_data();
    void holesArePassedOver();
    void overlappingCuesTakeTurns();
    void pauseShiftsLaterCues();
    void stopWhilePausedClearsThePause();
    void remoteFollowsThePointer_data();
    void remoteFollowsThePointer();
    void remoteFollowsATrackedPointer();
    void pointerAskedOnlyWhenItMayHaveMoved_data();
    void pointerAskedOnlyWhenItMayHaveMoved();
    void openMenuStopsRaising();
    void overlayNarrowedToTheScreen();
    void bannerChance();
    void runTitle();
    void quietTickSetsNothing();
};

// Tick 45 is at 4.932 s, just short of the cue, and tick 46 at 5.032 s.
void TestEngine::startFromZeroWaitsForTheFirstCue()
{
    Run run(threeCues());
    run.engine.Go(0);
    QCOMPARE(run.state().cur, quint16(0));
    // Film time at tick k is 0.432 s + k * 0.1 s: cue 1 (5 s) shows on tick 46.
    QCOMPARE(run.ticksUntilTextChanges(), 46);
    QCOMPARE(run.view.text, QStringLiteral("one"));
    // The 45 ticks of waiting raise nothing; the overlay comes up once, with the cue.
    QCOMPARE(run.view.overlayRaises, 1);
}

// Starting from a number sets the film time to that cue's start, so the first tick, at 10.532 s,
// already shows it. Number 3 is index 2, and the title turns it back into #3.
void TestEngine::startNumberShowsItsCueAtOnce()
{
    Run run(threeCues());
    run.engine.Go(3);
    QCOMPARE(run.state().cur, quint16(2));
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("three"));
    QVERIFY(run.view.title.contains(QStringLiteral("< Subtitle: #3  Time: 00:00:10 >")));
}

// The start number equal to the count is the last cue, not a place past the end, even after a run
// that finished there.
void TestEngine::startAtCountShowsTheLastCueAgain()
{
    Run run(threeCues());
    run.engine.Go(3);
    // Film time is now 12.432 s, past the last cue's end at 11 s.
    run.tick(20);
    QCOMPARE(run.state().cur, quint16(3)); // finished
    run.view.text.clear(); // Go clears the label before it sets the clock
    run.engine.Go(run.count);
    QCOMPARE(run.state().cur, quint16(2));
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("three"));
}

// A start past the list, or any start in an empty one, leaves cur at the count, which is the
// finished state.
void TestEngine::startPastTheListReadsNothingBeyondIt_data()
{
    QTest::addColumn<int>("cues");
    QTest::addColumn<int>("start");
    QTest::newRow("one past the end") << 3 << 4;
    QTest::newRow("far past the end") << 3 << 600;
    QTest::newRow("empty list, start 1") << 0 << 1;
    QTest::newRow("empty list, start 0") << 0 << 0;
}

void TestEngine::startPastTheListReadsNothingBeyondIt()
{
    QFETCH(int, cues);
    QFETCH(int, start);
    auto list = threeCues();
    // Keeps the first cues of the three; 0 leaves an empty list with a count of 0.
    list.resize(std::size_t(cues));
    Run run(list);
    run.engine.Go(quint16(start));
    QCOMPARE(run.state().cur, run.count);
    run.tick(3);
    QVERIFY(run.view.text.startsWith(QStringLiteral("Download more powerful standard")));
    // Further ticks in the finished state must not move cur past the count.
    QCOMPARE(run.state().cur, run.count);
}

// Follows all three cues through show and hide to the notice that replaces the text after the last
// one. The start field is written when a cue is hidden, with that cue's number.
void TestEngine::wholeRunToTheNotice()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.tick(46);
    QCOMPARE(run.view.text, QStringLiteral("one"));
    QCOMPARE(run.view.style, TFontStyles(0));
    // Hidden at film time 7 s: tick 66 (7.032 s); the start field names cue 1.
    QCOMPARE(run.ticksUntilTextChanges(), 20);
    QCOMPARE(run.view.text, QString());
    QCOMPARE(run.view.startText, QStringLiteral("1"));
    // The preview style is set between two cues and joined with the next cue's own, so bold and
    // italic appear together.
    run.view.preview = fsBold;
    QCOMPARE(run.ticksUntilTextChanges(), 10); // 8.032 s
    QCOMPARE(run.view.text, QStringLiteral("two"));
    QCOMPARE(run.view.style, TFontStyles(fsBold | fsItalic));
    // Reaches tick 116, at 12.032 s: the third cue was shown on tick 96 and hidden on tick 106,
    // which leaves time for the notice.
    run.tick(40);
    QCOMPARE(run.view.startText, QStringLiteral("3"));
    QCOMPARE(run.state().cur, quint16(3));
    QCOMPARE(run.view.text, QStringLiteral("Download more powerful standard\n\rversion of "
                                           "Quorvaline - https://example.org/"));
    // The title shows cur + 1, so after three cues it reads #4.
    QVERIFY(run.view.title.contains(QStringLiteral("#4  Time:")));
    // The cue log gets one entry per cue shown and none for the notice.
    QCOMPARE(run.shown, (std::vector<int>{0, 1, 2}));
    // The remote's info is repainted once on each tick, whether or not a cue changes.
    QCOMPARE(run.view.infoPaints, 46 + 20 + 10 + 40);
}

// The first tick, at 0.532 s, is already past this cue's end at 0.3 s, yet the cue is shown for
// that tick and hidden on the next. A single space stands for its empty text, which keeps a shown
// empty cue distinct from a cleared label.
void TestEngine::emptyCueTextShowsAsSpace()
{
    Run run({cue(0, 300, QString()), cue(1000, 2000, QStringLiteral("next"))});
    run.engine.Go(0);
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral(" "));
    run.tick();
    QCOMPARE(run.view.text, QString());
    QCOMPARE(run.state().cur, quint16(1));
}

// Each row gives the state after a number of ticks from one start. Holes take no ticks of their
// own: cur jumps over them to the next real cue, which still waits for its own time unless the run
// starts from a hole.
void TestEngine::holesArePassedOver_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cur");
    QTest::addColumn<std::vector<int>>("shown");
    QTest::addColumn<QString>("startText"); // empty: never written

    const QString notice = QStringLiteral("Download more powerful standard\n\rversion of Quorvaline - https://example.org/");
    // Film time at tick k is the start's plus 0.432 s + k x 0.1 s.
    QTest::newRow("a gap of one is passed at once") << "gap" << 0 << 18 << "" << 2 << std::vector<int>{0} << "1";
    QTest::newRow("a gap of one, then the cue after it at its time")
        << "gap" << 0 << 26 << "three" << 2 << std::vector<int>{0, 2} << "1";
    // Cue 1216 runs for 2 s from the start time and is hidden on tick 16; by tick 20 cur is at
    // index 9998, cue 9999.
    QTest::newRow("8,782 holes before cue 9999 are passed at once")
        << "advert" << 1216 << 20 << "" << 9998 << std::vector<int>{1215} << "1216";
    // Cue 9999 starts 10 s after cue 1216, so it appears on tick 96, at 10.032 s.
    QTest::newRow("8,782 holes, then cue 9999 at its time")
        << "advert" << 1216 << 97 << "advert" << 9998 << std::vector<int>{1215, 9998} << "1216";
    // The advert ends 20 s after the start and is hidden on tick 196, at 20.032 s, so the notice
    // is up by tick 200.
    QTest::newRow("8,782 holes, then the end of the list")
        << "advert" << 1216 << 200 << notice << 9999 << std::vector<int>{1215, 9998} << "9999";
    QTest::newRow("numbering from 5, from time zero: waiting for cue 5")
        << "from five" << 0 << 1 << "" << 4 << std::vector<int>{} << "";
    QTest::newRow("numbering from 5, from time zero: cue 5 at its time")
        << "from five" << 0 << 6 << "five" << 4 << std::vector<int>{4} << "";
    // A start number that names a hole takes its time from the next real cue, so the first tick
    // shows that cue.
    QTest::newRow("start from a hole: the next cue") << "gap" << 2 << 1 << "three" << 2 << std::vector<int>{2} << "";
    QTest::newRow("start from the first of 8,782 holes: cue 9999")
        << "advert" << 1217 << 1 << "advert" << 9998 << std::vector<int>{9998} << "";
    QTest::newRow("start from a hole before cue 5: cue 5")
        << "from five" << 3 << 1 << "five" << 4 << std::vector<int>{4} << "";
}

void TestEngine::holesArePassedOver()
{
    QFETCH(QString, list);
    QFETCH(int, start);
    QFETCH(int, ticks);
    QFETCH(int, cur);
    // Any list name other than gap and advert stands for the numbering from 5.
    Run run(list == QLatin1String("gap") ? gapOfOne() : list == QLatin1String("advert") ? closingAdvert() : fromFive());
    run.engine.Go(quint16(start));
    run.tick(ticks);
    QTEST(run.view.text, "text");
    QCOMPARE(int(run.state().cur), cur);
    QTEST(run.shown, "shown");
    QTEST(run.view.startText, "startText");
    // The title names the cue at cur even while it is waiting, so it never shows the number of a
    // hole.
    QVERIFY2(run.view.title.contains(QStringLiteral("#%1  Time:").arg(cur + 1)), qPrintable(run.view.title));
}

void TestEngine::overlappingCuesTakeTurns()
{
    // The second cue starts before the first ends, and a cue whose end is not
    // after its start is still shown for one tick.
    Run run({cue(0, 2000, QStringLiteral("a")), cue(1000, 1000, QStringLiteral("b")),
             cue(1000, 5000, QStringLiteral("c"))});
    // A tick makes one change, either hiding a cue or showing the next. The late cues are
    // therefore delayed but not dropped: a is hidden on tick 16, b is shown on 17 and hidden on
    // 18, and c is shown on 19.
    run.engine.Go(0);
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("a"));
    QCOMPARE(run.ticksUntilTextChanges(), 15); // 2.032 s
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("b"));
    run.tick();
    QCOMPARE(run.view.text, QString());
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("c"));
}

// A pause must not use up film time. PauseClick answers false when it pauses and true when it
// resumes; PsTm holds the clock time of the pause, and 0 when there is none.
void TestEngine::pauseShiftsLaterCues()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.tick(10);
    const QString titleBefore = run.view.title;
    QCOMPARE(run.engine.PauseClick(), false);
    QCOMPARE(run.state().PsTm, run.clock.now());
    QVERIFY(run.state().paused());
    run.clock.ms += 10000; // no ticks while paused
    QCOMPARE(run.view.title, titleBefore);
    QCOMPARE(run.engine.PauseClick(), true);
    QCOMPARE(run.state().PsTm, 0.0);
    // Cue 1 now shows on tick 46 of running time, 10 s later in wall time.
    QCOMPARE(run.ticksUntilTextChanges(), 36);
    QCOMPARE(run.view.text, QStringLiteral("one"));
}

// A leftover PsTm would make the next run look paused, so Stop has to clear it.
void TestEngine::stopWhilePausedClearsThePause()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.tick(5);
    QVERIFY(!run.engine.PauseClick());
    QCOMPARE_NE(run.state().PsTm, 0);
    // Stopping resumes a paused run before it stops the clock.
    run.engine.Stop();
    QCOMPARE(run.state().PsTm, 0.0);
    QVERIFY(!run.state().active);
    // Outside a run a pause command does nothing.
    QVERIFY(!run.engine.PauseClick());
    // PauseClick also answers false when it does pause, so only PsTm tells that nothing happened.
    QCOMPARE(run.state().PsTm, 0.0);
}

// The overlay spans 0 to 1920 across and 858 to 1080 down, and the pointer must be strictly
// between these limits to count as over it.
void TestEngine::remoteFollowsThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("over");
    QTest::newRow("inside") << QPoint(100, 1000) << true;
    QTest::newRow("left edge is away") << QPoint(0, 1000) << false;
    QTest::newRow("top edge is away") << QPoint(100, 858) << false;
    QTest::newRow("one inside the top edge") << QPoint(100, 859) << true;
    QTest::newRow("right edge is away") << QPoint(1920, 1000) << false;
    QTest::newRow("bottom edge is away") << QPoint(100, 1080) << false;
}

void TestEngine::remoteFollowsThePointer()
{
    QFETCH(QPoint, pointer);
    QFETCH(bool, over);
    Run run(threeCues());
    run.engine.Go(0);
    // The fake remote starts visible; hiding it lets the test see the tick call it up.
    run.view.remoteShown = false;
    run.view.cursor = pointer;
    run.tick();
    QCOMPARE(run.view.remoteShown, over);

    // From the pointer over the overlay, the eleventh tick away hides the remote.
    run.view.cursor = QPoint(100, 1000);
    run.tick();
    QVERIFY(run.view.remoteShown);
    run.view.cursor = QPoint(100, 10);
    run.tick(10);
    QVERIFY(run.view.remoteShown);
    // ShowTime1 counts the ticks away from the overlay. It reaches 10 with the remote still shown;
    // the next tick hides the remote and sets the count back to 0.
    QCOMPARE(run.ShowTime1, quint8(10));
    run.tick();
    QVERIFY(!run.view.remoteShown);
    QCOMPARE(run.ShowTime1, quint8(0));

    // A hidden overlay never calls the remote up.
    run.view.overlayShown = false;
    run.view.cursor = QPoint(100, 1000);
    run.tick();
    QVERIFY(!run.view.remoteShown);
}

// Runs the same show and hide rules through a PointerCache, where pointerAsks counts how often the
// real position was needed.
void TestEngine::remoteFollowsATrackedPointer()
{
    Run run(threeCues());
    PointerCache pointer;
    pointer.setTracked(true);
    run.view.pointer = &pointer;
    run.engine.Go(0);
    run.view.remoteShown = false;
    run.tick(); // the first tick asks
    QCOMPARE(run.view.pointerAsks, 1);
    QVERIFY(!run.view.remoteShown);
    run.tick(5); // a still pointer is not asked for
    QCOMPARE(run.view.pointerAsks, 1);

    // Over the overlay: the remote comes on the tick after the move is reported.
    run.view.cursor = QPoint(100, 1000);
    pointer.mayHaveMoved();
    run.tick();
    QCOMPARE(run.view.pointerAsks, 2);
    QVERIFY(run.view.remoteShown);
    run.tick(5);
    QCOMPARE(run.view.pointerAsks, 2);
    QVERIFY(run.view.remoteShown);

    // Away: the eleventh tick hides it, as with a pointer asked on every tick.
    run.view.cursor = QPoint(100, 10);
    pointer.mayHaveMoved();
    run.tick(10);
    QVERIFY(run.view.remoteShown);
    // The count of ticks away runs on the remembered position, so a pointer that lies still still
    // gets the remote hidden.
    QCOMPARE(run.ShowTime1, quint8(10));
    run.tick();
    QVERIFY(!run.view.remoteShown);
    // One ask for the start and one for each of the two reported moves, however many ticks passed
    // between.
    QCOMPARE(run.view.pointerAsks, 3);
}

// An answer may be reused only while tracking is on, no move has been reported since it was asked
// for, and it lies outside the unwatched area.
void TestEngine::pointerAskedOnlyWhenItMayHaveMoved_data()
{
    // One letter a step: t tracking on, u tracking off, m "may have moved",
    // p the place wanted, M a move reported while the next place is being asked,
    // w an unwatched area holding the first ten answers, W none.
    // The n-th ask answers (n, 0).
    QTest::addColumn<QByteArray>("steps");
    QTest::addColumn<int>("asks");
    QTest::addColumn<QPoint>("last");
    QTest::newRow("untracked, every call asks") << QByteArray("ppp") << 3 << QPoint(3, 0);
    QTest::newRow("untracked, a move changes nothing") << QByteArray("pmpp") << 3 << QPoint(3, 0);
    QTest::newRow("the first call asks") << QByteArray("tp") << 1 << QPoint(1, 0);
    QTest::newRow("a still pointer is asked once") << QByteArray("tpppp") << 1 << QPoint(1, 0);
    QTest::newRow("a move asks once more") << QByteArray("tpmpp") << 2 << QPoint(2, 0);
    QTest::newRow("moves between two calls ask once") << QByteArray("tpmmmp") << 2 << QPoint(2, 0);
    QTest::newRow("a move before the first call") << QByteArray("tmpp") << 1 << QPoint(1, 0);
    QTest::newRow("each moved call asks") << QByteArray("tpmpmpmp") << 4 << QPoint(4, 0);
    // The first answer may be out of date by the time it arrives, so it is returned once but not
    // reused; the second ask is kept for the third call.
    QTest::newRow("a move while asking asks again") << QByteArray("tMppp") << 2 << QPoint(2, 0);
    QTest::newRow("tracking off asks every time") << QByteArray("tppupp") << 3 << QPoint(3, 0);
    // Moves made while tracking was off went unreported, so the old place cannot be used again.
    QTest::newRow("tracking on again forgets the place") << QByteArray("tpputpp") << 2 << QPoint(2, 0);
    QTest::newRow("tracking on twice forgets the place") << QByteArray("tpptpp") << 2 << QPoint(2, 0);
    QTest::newRow("a place nothing watches is asked every time") << QByteArray("twppp") << 3 << QPoint(3, 0);
    // The second answer is remembered even though it lies in the unwatched area, so it serves
    // again once that area is gone.
    QTest::newRow("watched again, a still pointer is asked once") << QByteArray("twppWpp") << 2 << QPoint(2, 0);
}

void TestEngine::pointerAskedOnlyWhenItMayHaveMoved()
{
    QFETCH(QByteArray, steps);
    QFETCH(int, asks);
    QFETCH(QPoint, last);
    PointerCache pointer;
    int asked = 0;
    bool moveWhileAsking = false;
    // Reports a move from inside position(), before the answer is handed back, which is the only
    // way to test that order in one thread.
    const PointerCache::Query query = [&] {
        ++asked;
        if (moveWhileAsking)
            pointer.mayHaveMoved();
        // Cleared so that one M affects a single ask.
        moveWhileAsking = false;
        return QPoint(asked, 0);
    };
    QPoint place;
    for (const char step : steps) {
        switch (step) {
        case 't': pointer.setTracked(true); break;
        case 'u': pointer.setTracked(false); break;
        case 'm': pointer.mayHaveMoved(); break;
        case 'M': moveWhileAsking = true; break;
        // Covers x from 1 to 10 in row 0, which is where the first ten answers, (1, 0) to (10, 0),
        // fall.
        case 'w': pointer.setUnwatched(QRect(1, 0, 10, 1)); break;
        case 'W': pointer.setUnwatched(QRect()); break;
        case 'p': place = pointer.position(query); break;
        default: QFAIL("unknown step");
        }
    }
    QCOMPARE(asked, asks);
    QCOMPARE(place, last);
}

// An open menu holds back raising only: the cue's text still appears. Once the menu closes, the
// next tick raises the visible remote again.
void TestEngine::openMenuStopsRaising()
{
    Run run({cue(0, 1000, QStringLiteral("a"))});
    run.engine.Go(0);
    run.IsMenuOpen = true;
    run.tick(3);
    QCOMPARE(run.view.text, QStringLiteral("a"));
    QCOMPARE(run.view.overlayRaises, 0);
    QCOMPARE(run.view.remoteRaises, 0);
    run.IsMenuOpen = false;
    run.tick();
    QCOMPARE(run.view.remoteRaises, 1);
}

void TestEngine::overlayNarrowedToTheScreen()
{
    Run run({cue(0, 200, QStringLiteral("a")), cue(1000, 2000, QStringLiteral("b"))});
    run.engine.Go(0);
    // Wider than the 1920 of the fake screen; the next tick cuts it back to that width.
    run.view.overlay.setWidth(2500);
    run.tick();
    QCOMPARE(run.view.overlay.width(), 1920);
}

// Showing a cue makes a draw: 0 calls for a banner, and a second draw picks its text, 0 for the
// first and 1 for the second. Other values start nothing.
void TestEngine::bannerChance()
{
    // The cues are so close that each is due before its turn, so shows and hides alternate: a on
    // tick 1, b on 3, c on 5 and d on 7.
    Run run({cue(0, 100, QStringLiteral("a")), cue(200, 300, QStringLiteral("b")),
             cue(400, 500, QStringLiteral("c")), cue(600, 700, QStringLiteral("d"))});
    run.engine.Go(0);
    run.draws = {5, 0, 1, 0, 0};
    run.tick(); // draw 5: no banner
    QCOMPARE(run.view.bannersStarted, 0);
    run.tick(2); // draw 0, then 1 picks the second text
    QCOMPARE(run.view.bannersStarted, 1);
    QCOMPARE(run.view.bannerText, QStringLiteral("second banner"));
    run.tick(2); // draw 0 while a pass runs: no second pass
    QCOMPARE(run.view.bannersStarted, 1);
    run.view.banner = false;
    // Replaces whatever is left of the first script, so the last cue surely gets a 0 for the
    // banner and a 0 for the first text.
    run.draws = {0, 0};
    run.tick(2);
    QCOMPARE(run.view.bannersStarted, 2);
    QCOMPARE(run.view.bannerText, QStringLiteral("first banner"));

    // With a uniform generator about one cue in 21 starts a pass.
    std::vector<TSubT> cues;
    // Cues 200 ms apart take two ticks each, one to show and one to hide, which gives the 42000
    // ticks below.
    for (int i = 0; i < 21000; ++i)
        cues.push_back(cue(i * 200, i * 200 + 100, QStringLiteral("x")));
    Run big(cues);
    quint32 seed = 7;
    int passes = 0;
    // The engine inside big draws from its script, so a second one with its own generator runs on
    // big's fields and clock.
    PlaybackEngine engine({big.list, big.count, big.ShowTime1, big.IsMenuOpen, big.sss0, big.sss1},
                          big.clock, [&seed](int bound) {
                              // The seed wraps at 32 bits, and its fixed start makes the outcome
                              // the same on each run.
                              seed = seed * 1664525u + 1013904223u;
                              // Scales the upper 24 bits to 0 up to bound - 1: with bound 21, a
                              // half-way value of 8388608 gives 10. The low bits of such a
                              // generator repeat in short cycles and are dropped, and the product
                              // needs 64 bits.
                              return int((quint64(seed >> 8) * quint64(bound)) >> 24);
                          });
    engine.Go(0);
    for (int i = 0; i < 42000; ++i) {
        big.clock.ms += 100;
        // A pass still running would keep the next from starting and lower the count.
        big.view.banner = false;
        const int before = big.view.bannersStarted;
        engine.Timer1Timer(big.view);
        passes += big.view.bannersStarted - before;
    }
    // 21000 cues at one in 21 give about 1000 passes; the limits leave 150 either way for chance.
    QVERIFY2(passes > 850 && passes < 1150, qPrintable(QString::number(passes)));
}

void TestEngine::runTitle()
{
    Run run(threeCues());
    run.engine.setTimeSeparator(u'.');
    run.engine.Go(2);
    run.tick();
    QCOMPARE(run.view.title, QStringLiteral("film.srt  < Subtitle: #2  Time: 00.00.08 >"));
}

// Setting window text or raising a window is done only on a change, so ticks within the same
// second must leave the view alone.
void TestEngine::quietTickSetsNothing()
{
    Run run(threeCues());
    run.engine.Go(0);
    // A visible remote can be raised by a tick even with no cue showing, which would spoil the
    // count of 0 below; the fake pointer is away from the overlay and does not call it back.
    run.view.remoteShown = false;
    run.tick(); // 0.532 s into the film, waiting for the first cue at 5 s
    QCOMPARE(run.view.titleSets, 1);
    const QString title = run.view.title;
    run.tick(4); // 0.932 s: the same second, nothing to change
    QCOMPARE(run.view.titleSets, 1);
    QCOMPARE(run.view.title, title);
    QCOMPARE(run.view.text, QString());
    QCOMPARE(run.view.startText, QString());
    QCOMPARE(run.view.overlayRaises, 0);
    QCOMPARE(run.view.remoteRaises, 0);
    run.tick(); // 1.032 s: the title's time moves on
    QCOMPARE(run.view.titleSets, 2);
    QVERIFY(run.view.title.endsWith(QStringLiteral("Time: 00:00:01 >")));
}

// The fake view stands in for the windows, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
