// The cue tick, Go, pause and resume, run against a clock that tests move by hand.

#include "playback/Banner.h"
#include "playback/Clock.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlaybackView.h"

#include <QTest>

#include <deque>

namespace {

class FakeClock : public Clock
{
public:
    TTime now() const override { return ms / MSecsPerDay; }
    qint64 ms = 50'000'000; // some time of day
};

class FakeView : public PlaybackView
{
public:
    QString subtitleText() const override { return text; }
    void setSubtitleText(const QString &t) override { text = t; }
    void setSubtitleStyle(TFontStyles s) override { style = s; }
    TFontStyles previewStyle() const override { return preview; }
    QRect overlayGeometry() const override { return overlay; }
    bool overlayVisible() const override { return overlayShown; }
    void setOverlayWidth(int w) override { overlay.setWidth(w); }
    QString overlayTitle() const override { return title; }
    void setOverlayTitle(const QString &t) override
    {
        title = t;
        ++titleSets;
    }
    void raiseOverlay() override { ++overlayRaises; }
    int screenWidth() const override { return 1920; }
    bool bannerRunning() const override { return banner; }
    void startBanner(const QString &t) override { banner = true; bannerText = t; ++bannersStarted; }
    bool remoteVisible() const override { return remoteShown; }
    void showRemote(bool show) override { remoteShown = show; }
    void raiseRemote() override { ++remoteRaises; }
    void repaintRemoteInfo() override { ++infoPaints; }
    void setStartText(const QString &t) override { startText = t; }
    QString fileText() const override { return QStringLiteral("film.srt"); }
    QPoint cursorPos() const override { return cursor; }

    QString text, title, startText, bannerText;
    TFontStyles style = 0, preview = 0;
    QRect overlay{0, 1080 - 222, 1920, 222};
    bool overlayShown = true, banner = false, remoteShown = true;
    int overlayRaises = 0, remoteRaises = 0, infoPaints = 0, bannersStarted = 0, titleSets = 0;
    QPoint cursor{500, 10}; // away from the overlay
};

TSubT cue(qint64 showMs, qint64 hideMs, const QString &text, TFontStyles style = 0)
{
    TSubT c;
    c.Text = c.TextOrig = text;
    c.Show = showMs / MSecsPerDay;
    c.Hide = hideMs / MSecsPerDay;
    c.Style = style;
    return c;
}

// A run: the state as its owners hold it, the engine, and a clock to move.
struct Run
{
    explicit Run(std::vector<TSubT> cues)
        : list(std::move(cues)), count(quint16(list.size())),
          engine({list, count, tm, PsTm, cur, ShowTime1, IsMenuOpen, sss0, sss1}, clock,
                 [this](int bound) {
                     if (draws.empty())
                         return bound - 1; // never a banner unless asked for
                     const int d = draws.front();
                     draws.pop_front();
                     return d;
                 })
    {
        engine.setHomePage(QStringLiteral("https://example.org/"));
        engine.setCueLog([this](int index, TTime, TTime) { shown.push_back(index); });
    }

    // Advances the clock one interval and runs one tick, as Timer1 does.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.ms += PlaybackEngine::TickInterval;
            engine.Timer1Timer(view);
        }
    }
    // Ticks until the text changes; the number of ticks it took.
    int ticksUntilTextChanges(int limit = 10000)
    {
        const QString before = view.text;
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (view.text != before)
                return i;
        }
        return -1;
    }

    std::vector<TSubT> list;
    quint16 count;
    TTime tm = 0, PsTm = 0;
    quint16 cur = 0;
    quint8 ShowTime1 = 0;
    bool IsMenuOpen = false;
    QByteArray sss0 = ScrambleText("first banner"), sss1 = ScrambleText("second banner");
    std::deque<int> draws;
    std::vector<int> shown;
    FakeClock clock;
    FakeView view;
    PlaybackEngine engine;
};

std::vector<TSubT> threeCues()
{
    return {cue(5000, 7000, QStringLiteral("one")), cue(8000, 9000, QStringLiteral("two"), fsItalic),
            cue(10000, 11000, QStringLiteral("three"))};
}

} // namespace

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
    void overlappingCuesTakeTurns();
    void pauseShiftsLaterCues();
    void stopWhilePausedClearsThePause();
    void remoteFollowsThePointer_data();
    void remoteFollowsThePointer();
    void openMenuStopsRaising();
    void overlayNarrowedToTheScreen();
    void bannerChance();
    void runTitle();
    void quietTickSetsNothing();
};

void TestEngine::startFromZeroWaitsForTheFirstCue()
{
    Run run(threeCues());
    run.engine.Go(0);
    QCOMPARE(run.cur, quint16(0));
    // Film time at tick k is 0.432 s + k * 0.1 s: cue 1 (5 s) shows on tick 46.
    QCOMPARE(run.ticksUntilTextChanges(), 46);
    QCOMPARE(run.view.text, QStringLiteral("one"));
    QCOMPARE(run.view.overlayRaises, 1);
}

void TestEngine::startNumberShowsItsCueAtOnce()
{
    Run run(threeCues());
    run.engine.Go(3);
    QCOMPARE(run.cur, quint16(2));
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("three"));
    QVERIFY(run.view.title.contains(QStringLiteral("< Subtitle: #3  Time: 00:00:10 >")));
}

void TestEngine::startAtCountShowsTheLastCueAgain()
{
    Run run(threeCues());
    run.engine.Go(3);
    run.tick(20);
    QCOMPARE(run.cur, quint16(3)); // finished
    run.view.text.clear(); // Go clears the label before it sets the clock
    run.engine.Go(run.count);
    QCOMPARE(run.cur, quint16(2));
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("three"));
}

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
    list.resize(std::size_t(cues));
    Run run(list);
    run.engine.Go(quint16(start));
    QCOMPARE(run.cur, run.count);
    run.tick(3);
    QVERIFY(run.view.text.startsWith(QStringLiteral("Download more powerful standard")));
    QCOMPARE(run.cur, run.count);
}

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
    run.view.preview = fsBold;
    QCOMPARE(run.ticksUntilTextChanges(), 10); // 8.032 s
    QCOMPARE(run.view.text, QStringLiteral("two"));
    QCOMPARE(run.view.style, TFontStyles(fsBold | fsItalic));
    run.tick(40);
    QCOMPARE(run.view.startText, QStringLiteral("3"));
    QCOMPARE(run.cur, quint16(3));
    QCOMPARE(run.view.text, QStringLiteral("Download more powerful standard\n\rversion of "
                                           "Quorvaline - https://example.org/"));
    QVERIFY(run.view.title.contains(QStringLiteral("#4  Time:")));
    QCOMPARE(run.shown, (std::vector<int>{0, 1, 2}));
    QCOMPARE(run.view.infoPaints, 46 + 20 + 10 + 40);
}

void TestEngine::emptyCueTextShowsAsSpace()
{
    Run run({cue(0, 300, QString()), cue(1000, 2000, QStringLiteral("next"))});
    run.engine.Go(0);
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral(" "));
    run.tick();
    QCOMPARE(run.view.text, QString());
    QCOMPARE(run.cur, quint16(1));
}

void TestEngine::overlappingCuesTakeTurns()
{
    // The second cue starts before the first ends, and a cue whose end is not
    // after its start is still shown for one tick.
    Run run({cue(0, 2000, QStringLiteral("a")), cue(1000, 1000, QStringLiteral("b")),
             cue(1000, 5000, QStringLiteral("c"))});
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

void TestEngine::pauseShiftsLaterCues()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.tick(10);
    const QString titleBefore = run.view.title;
    QCOMPARE(run.engine.PauseClick(true), false);
    QCOMPARE(run.PsTm, run.clock.now());
    run.clock.ms += 10000; // no ticks while paused
    QCOMPARE(run.view.title, titleBefore);
    QCOMPARE(run.engine.PauseClick(false), true);
    QCOMPARE(run.PsTm, 0.0);
    // Cue 1 now shows on tick 46 of running time, 10 s later in wall time.
    QCOMPARE(run.ticksUntilTextChanges(), 36);
    QCOMPARE(run.view.text, QStringLiteral("one"));
}

void TestEngine::stopWhilePausedClearsThePause()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.tick(5);
    QVERIFY(!run.engine.PauseClick(true));
    QVERIFY(run.PsTm != 0);
    // The stop sequence resumes a paused run before it stops the clock.
    QVERIFY(run.engine.PauseClick(false));
    QCOMPARE(run.PsTm, 0.0);
}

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
    run.view.overlay.setWidth(2500);
    run.tick();
    QCOMPARE(run.view.overlay.width(), 1920);
}

void TestEngine::bannerChance()
{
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
    run.draws = {0, 0};
    run.tick(2);
    QCOMPARE(run.view.bannersStarted, 2);
    QCOMPARE(run.view.bannerText, QStringLiteral("first banner"));

    // With a uniform generator about one cue in 21 starts a pass.
    std::vector<TSubT> cues;
    for (int i = 0; i < 21000; ++i)
        cues.push_back(cue(i * 200, i * 200 + 100, QStringLiteral("x")));
    Run big(cues);
    quint32 seed = 7;
    int passes = 0;
    PlaybackEngine engine({big.list, big.count, big.tm, big.PsTm, big.cur, big.ShowTime1,
                           big.IsMenuOpen, big.sss0, big.sss1},
                          big.clock, [&seed](int bound) {
                              seed = seed * 1664525u + 1013904223u;
                              return int((quint64(seed >> 8) * quint64(bound)) >> 24);
                          });
    engine.Go(0);
    for (int i = 0; i < 42000; ++i) {
        big.clock.ms += 100;
        big.view.banner = false;
        const int before = big.view.bannersStarted;
        engine.Timer1Timer(big.view);
        passes += big.view.bannersStarted - before;
    }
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

void TestEngine::quietTickSetsNothing()
{
    Run run(threeCues());
    run.engine.Go(0);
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

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
