// Staying in sync during a run: nudges, cue jumps, sync points with a fitted
// rate, rate presets and reset, on a clock moved by hand.

#include "playback/CueSearch.h"
#include "playback/RatePreset.h"
#include "playback/SyncNotice.h"

#include "EngineRun.h"

#include <QTest>

#include <cmath>

namespace {

// Cues that overlap, and one whose end is its start.
std::vector<TSubT> overlapping()
{
    // Milliseconds. "b" starts and ends at 1 s, so no film time lies inside it, and from 1 s to 2
    // s both "a" and "c" hold. Nothing shows between 5 s and 6 s, the gap that the search at 5.5 s
    // relies on.
    return {cue(0, 2000, QStringLiteral("a")), cue(1000, 1000, QStringLiteral("b")),
            cue(1000, 5000, QStringLiteral("c")), cue(6000, 7000, QStringLiteral("d"))};
}

// A cue with unreadable times (0 and 0) between two good ones.
std::vector<TSubT> withZeroTimes()
{
    // "z" stands second in the list though its start is the smallest, so this list is not in order
    // of time. The rows use it to tell a cue reached in its turn from one that is jumped over.
    return {cue(1000, 2000, QStringLiteral("x")), cue(0, 0, QStringLiteral("z")),
            cue(3000, 4000, QStringLiteral("y"))};
}

// A cue every 10 s from 10 s on, each 8 s long: sync points far enough apart
// to fit a rate.
std::vector<TSubT> everyTenSeconds()
{
    // Counting from 1 makes the name match the start: "c4" starts at 40 s. Its index in the list
    // is one less, 3, and that is what the rows expect in "cur" and "shown".
    std::vector<TSubT> cues;
    for (int i = 1; i <= 6; ++i)
        cues.push_back(cue(i * 10000, i * 10000 + 8000, QStringLiteral("c%1").arg(i)));
    return cues;
}

// Turns the name in a data row into its cues. A name not listed here, "three" among them, falls
// through to threeCues(), so a misspelt one runs quietly on those cues instead of stopping the
// test.
std::vector<TSubT> fixture(const QString &name)
{
    if (name == QLatin1String("every 10 s"))
        return everyTenSeconds();
    if (name == QLatin1String("overlapping"))
        return overlapping();
    if (name == QLatin1String("zero times"))
        return withZeroTimes();
    if (name == QLatin1String("gap"))
        return gapOfOne();
    if (name == QLatin1String("from five"))
        return fromFive();
    if (name == QLatin1String("advert"))
        return closingAdvert();
    return threeCues();
}

// The second file: "drei" at the times of "three", "late" the same 2 s later.
std::vector<TSubT> secondFixture(const QString &name)
{
    // Only "late" moves the times, and any other name that is not empty gives the plain ones. An
    // empty name gives an empty list, which the engine treats as having no second file: the notice
    // then loses its "Both files:".
    const int late = name == QLatin1String("late") ? 2000 : 0;
    if (name.isEmpty())
        return {};
    return {cue(5000 + late, 7000 + late, QStringLiteral("eins")), cue(8000 + late, 9000 + late, QStringLiteral("zwei")),
            cue(10000 + late, 11000 + late, QStringLiteral("drei"))};
}

// Film times are fractions of a day, so "1" becomes 1/86400. Text that is no number reads as 0 and
// would make a nudge of nothing, not an error.
TTime seconds(const QString &text)
{
    return text.toDouble() / 86400.0;
}

// Runs one step of a scenario: "go N", "tick N", "wait MS" (time passes with no
// tick, as while paused), "pause", "earlier S", "later S", "prev", "next",
// "sync", "rate NAME", "reset", "only on", "only off" (the "Second file only" switch).
QString step(Run &run, const QString &command)
{
    // The first word picks the action and the rest is joined again with spaces, since a preset's
    // name has spaces of its own: "rate 23.976 -> 25" splits into four parts and gives back
    // "23.976 -> 25".
    const QStringList parts = command.split(u' ');
    const QString verb = parts.value(0);
    const QString arg = parts.mid(1).join(u' ');
    if (verb == QLatin1String("go"))
        run.engine.Go(quint16(arg.toInt()));
    else if (verb == QLatin1String("tick"))
        run.tick(arg.isEmpty() ? 1 : arg.toInt());
    else if (verb == QLatin1String("wait"))
        run.clock.ms += arg.toInt();
    else if (verb == QLatin1String("pause"))
        run.engine.PauseClick();
    else if (verb == QLatin1String("only"))
        run.engine.setSecondFileOnly(arg == QLatin1String("on"));
    // These steps have no notice, and the null string says so to the callers. A new step of this
    // kind has to be named both here and in the chain above; named only above, it would run and
    // then end in the qFatal below.
    if (verb == QLatin1String("go") || verb == QLatin1String("tick") || verb == QLatin1String("wait")
        || verb == QLatin1String("pause") || verb == QLatin1String("only"))
        return QString();
    else if (verb == QLatin1String("earlier"))
        return run.engine.shiftSubtitles(run.view, -seconds(arg));
    else if (verb == QLatin1String("later"))
        return run.engine.shiftSubtitles(run.view, seconds(arg));
    else if (verb == QLatin1String("prev"))
        return run.engine.previousCue(run.view);
    else if (verb == QLatin1String("next"))
        return run.engine.nextCue(run.view);
    else if (verb == QLatin1String("sync"))
        return run.engine.syncHere(run.view);
    else if (verb == QLatin1String("reset"))
        return run.engine.resetSync(run.view);
    else if (verb == QLatin1String("rate")) {
        // The name has to match RatePresetName exactly, so the rows use the same words that the
        // notices show in brackets.
        for (RatePreset p : AllRatePresets) {
            if (RatePresetName(p) == arg)
                return run.engine.setRate(run.view, p);
        }
        // A misspelt step or preset stops the whole program, so a wrong row cannot pass by doing
        // nothing.
        qFatal("no preset %s", qPrintable(arg));
    } else
        qFatal("no step %s", qPrintable(command));
    return QString();
}

} // namespace

// Each test builds its own Run, with its own engine, view and hand-moved clock, so the tests share
// no state and can run alone or in any order. Where a test has a twin ending in _data, QTest calls
// the twin first and then runs the test once for each row. Film time moves only when a step moves
// the clock or a command shifts it, which is why the rows can name exact ticks and offsets.
class TestSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scenarios_data();
    void scenarios();
    void secondFile_data();
    void secondFile();
    void jumpsPassHoles_data();
    void jumpsPassHoles();
    void findCue_data();
    void findCue();
    void findCuePassesHoles_data();
    void findCuePassesHoles();
    void notices_data();
    void notices();
    void presets();
    void syncTwiceOverATwoHourFilm_data();
    void syncTwiceOverATwoHourFilm();
    void syncRefusesAWildRate();
    void syncCloseTogetherMovesTheOffsetOnly();
    void filmTimeWithARate();
    void goStartsPlain();
    void nothingOutsideARun();
};

// "cur" is the index of the cue on screen or waited for, and equals the number of cues once the
// list has run out. "shown" gets an index each time a cue goes up, so a cue taken off and brought
// back stands there twice.
void TestSync::scenarios_data()
{
    QTest::addColumn<QString>("cues");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");          // on screen at the end
    QTest::addColumn<int>("cur");
    QTest::addColumn<std::vector<int>>("shown"); // every cue shown, in order
    QTest::addColumn<QString>("notice");        // of the last command

    // Film time at tick k after Go 0 is 0.432 s + k x 0.1 s.
    QTest::newRow("later while a cue shows: taken back, shown again at its time")
        << "three" << QStringList{"go 0", "tick 46", "later 1", "tick 9"} << QString() << 0
        << std::vector<int>{0} << "Subtitles +1.0 s   Rate x1.0000 (1:1)";
    // Tick 46 is film time 5.032 s, just inside "one". The nudge takes it to 4.032 s, and nine
    // ticks reach only 4.932 s; the tenth is at 5.032 s again and brings the cue back.
    QTest::newRow("later, then its time comes again")
        << "three" << QStringList{"go 0", "tick 46", "later 1", "tick 10"} << "one" << 0
        << std::vector<int>{0, 0} << "Subtitles +1.0 s   Rate x1.0000 (1:1)";
    // The first nudge gives 6.032 s, still inside "one"; the second gives 7.032 s, past its end at
    // 7 s, so the place moves on to "two".
    QTest::newRow("earlier past a cue's end: waiting for the next")
        << "three" << QStringList{"go 0", "tick 46", "earlier 1", "earlier 1"} << QString() << 1
        << std::vector<int>{0} << "Subtitles -2.0 s   Rate x1.0000 (1:1)";
    // From 1.432 s to 9.432 s, between the end of "two" and the start of "three". Five more ticks
    // end at 9.932 s, still short of 10 s, so nothing has been shown at all.
    QTest::newRow("earlier over two cues: neither flashes by")
        << "three" << QStringList{"go 0", "tick 10", "earlier 8", "tick 5"} << QString() << 2
        << std::vector<int>{} << "Subtitles -8.0 s   Rate x1.0000 (1:1)";
    // 1.432 s plus 7 s is 8.432 s, inside "two"; "one" is passed without being shown.
    QTest::newRow("earlier into a cue: shown at once")
        << "three" << QStringList{"go 0", "tick 10", "earlier 7"} << "two" << 1 << std::vector<int>{1}
        << "Subtitles -7.0 s   Rate x1.0000 (1:1)";
    // At 12.432 s the list has run out; going back to 10.432 s lands inside "three", which is
    // shown a second time.
    QTest::newRow("back from the end of the list")
        << "three" << QStringList{"go 0", "tick 120", "later 2"} << "three" << 2
        << std::vector<int>{0, 1, 2, 2} << "Subtitles +2.0 s   Rate x1.0000 (1:1)";
    // At 1.532 s both "a" and "c" hold the time. The earlier in the list wins, so the text does
    // not jump.
    QTest::newRow("earlier within overlapping cues keeps the cue on screen")
        << "overlapping" << QStringList{"go 0", "tick 1", "earlier 1"} << "a" << 0 << std::vector<int>{0}
        << "Subtitles -1.0 s   Rate x1.0000 (1:1)";
    // The last tick is at 2.332 s. In the ordinary run of ticks "b" gets its turn although it has
    // no length; only a search by time passes it over.
    QTest::newRow("overlapping cues then take turns as before")
        << "overlapping" << QStringList{"go 0", "tick 1", "earlier 0.1", "tick 17"} << "c" << 2
        << std::vector<int>{0, 1, 2} << "Subtitles -0.1 s   Rate x1.0000 (1:1)";
    // From 2.332 s, with "c" on screen, back to 1.332 s, which "a" holds as well. The search
    // begins again from the top of the list and so finds "a".
    QTest::newRow("later within overlapping cues: back to the first that holds the time")
        << "overlapping" << QStringList{"go 0", "tick 19", "later 1"} << "a" << 0
        << std::vector<int>{0, 1, 2, 0} << "Subtitles +1.0 s   Rate x1.0000 (1:1)";
    // At tick 16 the film time is 2.032 s, "x" has ended and the place is "z". The nudge keeps
    // that place and shows it, as its start is long past.
    QTest::newRow("a cue with zero times at the current place is still shown")
        << "zero times" << QStringList{"go 0", "tick 16", "earlier 0.1"} << "z" << 1
        << std::vector<int>{0, 1} << "Subtitles -0.1 s   Rate x1.0000 (1:1)";
    // Here the place is still "x" at 0.932 s. The move to 2.932 s goes over both "x" and "z" and
    // waits for "y" at 3 s.
    QTest::newRow("a cue with zero times passed over is not")
        << "zero times" << QStringList{"go 0", "tick 5", "earlier 2"} << QString() << 2
        << std::vector<int>{} << "Subtitles -2.0 s   Rate x1.0000 (1:1)";
    // A cue jump lands 0.432 s after the cue's start, just as Go does: from 0.432 s to 5.432 s is
    // a move of 5.0 s, not 4.6 s.
    QTest::newRow("next cue while waiting: the one waited for")
        << "three" << QStringList{"go 0", "next"} << "one" << 0 << std::vector<int>{0}
        << "Subtitles -5.0 s   Rate x1.0000 (1:1)";
    // Three presses show the three cues and the fourth runs the list out. The film time then
    // stands just past 11 s, the end of "three", which is 10.6 s on from 0.432 s, and a fifth
    // press takes it no further.
    QTest::newRow("next cue past the end: the end of the list")
        << "three" << QStringList{"go 0", "next", "next", "next", "next", "next"}
        << "Download more powerful standard\n\rversion of Quorvaline - https://example.org/" << 3
        << std::vector<int>{0, 1, 2} << "Subtitles -10.6 s   Rate x1.0000 (1:1)";
    // Go 3 and one tick give 10.532 s. The jumps land at 8.432 s and then at 5.432 s, 5.1 s back
    // in all; further presses show "one" again without moving the time, as none passes between
    // them.
    QTest::newRow("previous cue before the first: the first")
        << "three" << QStringList{"go 3", "tick", "prev", "prev", "prev", "prev"} << "one" << 0
        << std::vector<int>{2, 1, 0, 0, 0} << "Subtitles +5.1 s   Rate x1.0000 (1:1)";
    // At 7.432 s "one" has gone and the place is already "two", so the cue before it is "one", at
    // 5.432 s.
    QTest::newRow("previous cue while waiting: the one just taken away")
        << "three" << QStringList{"go 0", "tick 70", "prev"} << "one" << 0 << std::vector<int>{0, 0}
        << "Subtitles +2.0 s   Rate x1.0000 (1:1)";
    // "b" and "c" start together, so the second press moves no time: both land at 1.432 s, 0.9 s
    // on from 0.532 s. A search by time would give "a" there; a jump goes by the place in the
    // list.
    QTest::newRow("next cue reaches a cue overlapped by an earlier one")
        << "overlapping" << QStringList{"go 0", "tick 1", "next", "next"} << "c" << 2
        << std::vector<int>{0, 1, 2} << "Subtitles -0.9 s   Rate x1.0000 (1:1)";
    // The 5 s of waiting do not count while paused, so the nudge starts from 5.032 s and reaches
    // 8.032 s.
    QTest::newRow("paused: the text follows a nudge at once")
        << "three" << QStringList{"go 0", "tick 46", "pause", "wait 5000", "earlier 3"} << "two" << 1
        << std::vector<int>{0, 1} << "Subtitles -3.0 s   Rate x1.0000 (1:1)";
    // Ten ticks after resuming, the time is 9.032 s and "two" has ended. Had the pause been
    // counted, the place would be far beyond "three".
    QTest::newRow("paused nudge, then resumed: the time runs on from there")
        << "three" << QStringList{"go 0", "tick 46", "pause", "wait 5000", "earlier 3", "pause", "tick 10"}
        << QString() << 2 << std::vector<int>{0, 1} << "Subtitles -3.0 s   Rate x1.0000 (1:1)";
    // A new rate takes hold from the present film time, 5.032 s, and leaves the past as it was, so
    // the offset stays 0.0 s.
    QTest::newRow("a rate keeps the cue on screen")
        << "three" << QStringList{"go 0", "tick 46", "rate 23.976 -> 25"} << "one" << 0
        << std::vector<int>{0} << "Subtitles 0.0 s   Rate x1.0427 (23.976 -> 25)";
    // Sync puts the film time on the cue's start itself, without the 0.432 s of a jump: 1.432 s
    // less 5 s is -3.568 s, shown as -3.6 s.
    QTest::newRow("sync on the next cue shows it at once")
        << "three" << QStringList{"go 0", "tick 10", "sync"} << "one" << 0 << std::vector<int>{0}
        << "Subtitles -3.6 s   Rate x1.0000 (1:1)";
    // The first press moves the film time from 10.432 s to 10 s; the second,
    // 31.2 s of running time later, from 41.2 s to 40 s and fits 30 / 31.2.
    QTest::newRow("two syncs: the offset counts both moves")
        << "every 10 s" << QStringList{"go 0", "tick 100", "sync", "tick 312", "sync"} << "c4" << 3
        << std::vector<int>{0, 1, 2, 3} << "Subtitles +1.6 s   Rate x0.9615 (fitted)";
    // The two syncs moved the time back by 0.432 s and 1.2 s, 1.632 s together; less 0.1 s that is
    // 1.532 s. The fitted rate stays as it is through a nudge.
    QTest::newRow("a nudge after two syncs starts from the right offset")
        << "every 10 s" << QStringList{"go 0", "tick 100", "sync", "tick 312", "sync", "earlier 0.1"} << "c4"
        << 3 << std::vector<int>{0, 1, 2, 3} << "Subtitles +1.5 s   Rate x0.9615 (fitted)";
    // The last cue ended at 11 s and the film time is 12.432 s, so the press gives a reason in
    // place of an offset.
    QTest::newRow("sync at the end of the list has nothing to sync to")
        << "three" << QStringList{"go 0", "tick 120", "sync"}
        << "Download more powerful standard\n\rversion of Quorvaline - https://example.org/" << 3
        << std::vector<int>{0, 1, 2} << "No cue to sync to: the list has run out";
    // Fifteen ticks at the plain rate are 1.932 s, before "one" starts at 5 s. So the cue that the
    // nudge had brought up goes off again and the place returns to 0.
    QTest::newRow("reset: back to the clock of Go")
        << "three" << QStringList{"go 0", "tick 10", "earlier 5", "rate 25 -> 24", "tick 5", "reset"}
        << QString() << 0 << std::vector<int>{0} << "Subtitles 0.0 s   Rate x1.0000 (1:1)";
}

// Plays a row's steps on a fresh Run and then checks the outcome. "shown" is compared as a whole,
// so a cue that flashed by on the way fails the row even when the last text is right.
void TestSync::scenarios()
{
    QFETCH(QString, cues);
    QFETCH(QStringList, steps);
    QFETCH(QString, text);
    QFETCH(int, cur);
    QFETCH(std::vector<int>, shown);
    QFETCH(QString, notice);
    Run run(fixture(cues));
    QString last;
    for (const QString &s : steps) {
        const QString notice = step(run, s);
        // Only a step with a notice replaces the last one, so ticks after a command leave its
        // notice to be checked.
        if (!notice.isNull())
            last = notice;
    }
    QCOMPARE(run.view.text, text);
    QCOMPARE(int(run.state().cur), cur);
    QCOMPARE(run.shown, shown);
    QCOMPARE(last, notice);
    // What the windows show follows the state.
    QVERIFY2(run.view.title.contains(QStringLiteral("#%1  Time:").arg(cur + 1)), qPrintable(run.view.title));
}

// Columns are read like those of the scenarios, with the second file's text beside the first's. A
// notice begins with the files that the command moved, so the rows check the switch by its words
// as well as by the texts.
void TestSync::secondFile_data()
{
    QTest::addColumn<QString>("second");     // its cues: "drei", "late", or "" for none
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");       // the first file's, on screen at the end
    QTest::addColumn<QString>("secondText"); // the second file's
    QTest::addColumn<QString>("notice");

    // The first file is "three": one 5-7 s, two 8-9 s, three 10-11 s. Tick 46 after Go 0 is 5.032 s.
    QTest::newRow("a nudge moves both") << "drei" << QStringList{"go 0", "tick 46", "later 1"} << QString()
                                        << QString() << "Both files: Subtitles +1.0 s   Rate x1.0000 (1:1)";
    // The first stays at 5.032 s while the second falls back to 4.032 s, before "eins" starts at 5
    // s.
    QTest::newRow("second file only: a nudge moves the second alone")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "later 1"} << "one" << QString()
        << "Second file only: +1.0 s against the first";
    // Ten ticks on, the first is at 6.032 s, still in "one", and the second reaches 5.032 s.
    QTest::newRow("second file only: its cue comes again a second later")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "later 1", "tick 10"} << "one" << "eins"
        << "Second file only: +1.0 s against the first";
    // The common nudge comes on top of the second file's own: the first is at 5.532 s and the
    // second at 4.532 s, still 1 s behind.
    QTest::newRow("both moved after the second alone: its own offset named")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "later 1", "only off", "earlier 0.5"} << "one"
        << QString() << "Both files: Subtitles -0.5 s   Rate x1.0000 (1:1)   Second file +1.0 s";
    // "eins" starts at 7 s here, so the second moves on by 1.968 s, while "one" stays up at 5.032
    // s.
    QTest::newRow("second file only: sync here brings its next cue now")
        << "late" << QStringList{"go 0", "tick 46", "only on", "sync"} << "one" << "eins"
        << "Second file only: -2.0 s against the first";
    // At 7.032 s "eins" is already up, so sync takes that cue and not the one after it. The move
    // is 0.032 s, which rounds to 0.0 s. Ten ticks later the first has reached "two" at 8 s, and
    // "eins" runs on to 9 s.
    QTest::newRow("second file only: sync here on its cue on screen")
        << "late" << QStringList{"go 0", "tick 66", "only on", "sync", "tick 10"} << "two" << "eins"
        << "Second file only: 0.0 s against the first";
    // Both lists end at 11 s and the time is 12.432 s. The notice speaks of the second list, as
    // the switch is on.
    QTest::newRow("second file only: sync here with its list run out")
        << "drei" << QStringList{"go 0", "tick 120", "only on", "sync"}
        << "Download more powerful standard\n\rversion of Quorvaline - https://example.org/" << QString()
        << "No cue of the second file to sync to: its list has run out";
    // The first keeps the 6.032 s of its own nudge, and the second returns to the same time.
    // Neither goes back to the clock of Go.
    QTest::newRow("second file only: reset puts it back on the first's time, the first stays")
        << "drei" << QStringList{"go 0", "tick 46", "earlier 1", "only on", "later 1", "reset"} << "one" << "eins"
        << "Second file only: 0.0 s against the first";
    // With the switch off, reset also clears the offset that the second file was given on its own.
    QTest::newRow("reset with the switch off: both back")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "later 1", "only off", "reset"} << "one" << "eins"
        << "Both files: Subtitles 0.0 s   Rate x1.0000 (1:1)";
    // Both go to 5.432 s: "one" shows, while "eins" in the late file waits for 7 s. The switch
    // does not apply to cue jumps.
    QTest::newRow("next cue moves both, switch or not")
        << "late" << QStringList{"go 0", "only on", "next"} << "one" << QString()
        << "Both files: Subtitles -5.0 s   Rate x1.0000 (1:1)";
    QTest::newRow("a rate with the switch off moves both") << "drei" << QStringList{"go 0", "tick 46", "rate 25 -> 24"}
                                       << "one" << "eins" << "Both files: Subtitles 0.0 s   Rate x0.9600 (25 -> 24)";
    QTest::newRow("second file only: a rate moves the second alone")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "rate 25 -> 24"} << "one" << "eins"
        << "Second file only: 0.0 s against the first   Rate x0.9600 (25 -> 24)";
    // From 5.032 s the second runs at 0.96 of the first: its "zwei" (8 s) comes
    // at 8.124 s of the first's film time, a tick after the first's "two".
    QTest::newRow("second file only: its cues come at its own rate")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "rate 25 -> 24", "tick 30"} << "two" << QString()
        << "Second file only: 0.0 s against the first   Rate x0.9600 (25 -> 24)";
    // Tick 30 puts the second at 5.032 + 3.0 x 0.96 = 7.912 s, just short of "zwei"; tick 31 gives
    // 5.032 + 3.1 x 0.96 = 8.008 s and shows it.
    QTest::newRow("second file only: a tick later its cue shows")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "rate 25 -> 24", "tick 31"} << "two" << "zwei"
        << "Second file only: 0.0 s against the first   Rate x0.9600 (25 -> 24)";
    // The nudge takes the second to 4.532 s, so "eins" goes off. The rate of its own stays.
    QTest::newRow("second file only: a nudge after its rate names both")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "rate 25 -> 24", "later 0.5"} << "one" << QString()
        << "Second file only: +0.5 s against the first   Rate x0.9600 (25 -> 24)";
    // Both files drop back before 5 s. Only the second's rate is named after the common part, as
    // it has no offset of its own.
    QTest::newRow("both moved after a rate of its own: its rate named")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "rate 25 -> 24", "only off", "later 1"} << QString()
        << QString() << "Both files: Subtitles +1.0 s   Rate x1.0000 (1:1)   Second file Rate x0.9600 (25 -> 24)";
    // The second had fallen behind to 7.912 s. Reset takes it to the first's 8.032 s, so "zwei"
    // comes up without another tick.
    QTest::newRow("second file only: reset puts its rate back too")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "rate 25 -> 24", "tick 30", "reset"} << "two" << "zwei"
        << "Second file only: 0.0 s against the first";
    // A rate chosen by hand is named even when it is 1:1, while the notice of a reset leaves it
    // out.
    QTest::newRow("second file only: its rate set back to 1:1")
        << "drei" << QStringList{"go 0", "tick 46", "only on", "rate 25 -> 24", "rate 1:1"} << "one" << "eins"
        << "Second file only: 0.0 s against the first   Rate x1.0000 (1:1)";
    // The nudge moves the first file although the switch is on; if the switch counted here, the
    // command would have nothing to move.
    QTest::newRow("no second file: the switch changes nothing")
        << "" << QStringList{"go 0", "tick 46", "only on", "later 1"} << QString() << QString()
        << "Subtitles +1.0 s   Rate x1.0000 (1:1)";
}

// Like scenarios(), with the second file's text in place of the list of cues shown. QTEST compares
// each value with the row's column of that name.
void TestSync::secondFile()
{
    QFETCH(QString, second);
    QFETCH(QStringList, steps);
    Run run(threeCues(), secondFixture(second));
    QString last;
    for (const QString &s : steps) {
        const QString notice = step(run, s);
        if (!notice.isNull())
            last = notice;
    }
    QTEST(run.view.text, "text");
    QTEST(run.view.second, "secondText");
    QTEST(last, "notice");
    // The run title and the cue number follow the first file alone.
    QVERIFY2(run.view.title.contains(QStringLiteral("#%1  Time:").arg(run.state().cur + 1)), qPrintable(run.view.title));
}

// Cue numbers given to "go" count from 1 and "cur" from 0, so "go 1216" expects 1215. The holes
// keep their numbers in the list, but a jump, a sync or a nudge must not stop on one.
void TestSync::jumpsPassHoles_data()
{
    QTest::addColumn<QString>("cues");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cur");
    QTest::addColumn<std::vector<int>>("shown");
    QTest::addColumn<QString>("notice");
    QTest::addColumn<QString>("startText"); // empty: never written

    const QString end = QStringLiteral("Download more powerful standard\n\rversion of Quorvaline - https://example.org/");
    // The holes are the places 1216 to 9997, which makes 8,782. The two cues start 10 s apart; a
    // jump goes from 0.532 s after one start to 0.432 s after the other, so the move is 9.9 s.
    QTest::newRow("next cue over 8,782 holes: cue 9999")
        << "advert" << QStringList{"go 1216", "tick", "next"} << "advert" << 9998 << std::vector<int>{1215, 9998}
        << "Subtitles -9.9 s   Rate x1.0000 (1:1)" << "1216";
    QTest::newRow("next cue twice at the end: the end of the list")
        << "advert" << QStringList{"go 1216", "tick", "next", "next"} << end << 9999
        << std::vector<int>{1215, 9998} << "Subtitles -19.5 s   Rate x1.0000 (1:1)" << "9999";
    // Index 1 is the hole between the two cues, and the jump from 2 goes straight to 0.
    QTest::newRow("previous cue over a gap")
        << "gap" << QStringList{"go 3", "tick", "prev"} << "one" << 0 << std::vector<int>{2, 0}
        << "Subtitles +2.1 s   Rate x1.0000 (1:1)" << "0";
    // The same 10 s the other way: the tick since Go is taken back as well, which makes 10.1 s.
    QTest::newRow("previous cue from 9999 over 8,782 holes")
        << "advert" << QStringList{"go 9999", "tick", "prev"} << "cue 1216" << 1215
        << std::vector<int>{9998, 1215} << "Subtitles +10.1 s   Rate x1.0000 (1:1)" << "1215";
    // Only holes lie before index 4, so the jump stays on the cue and shows it again. The 0.1 s is
    // the one tick since Go.
    QTest::newRow("previous cue before the first after holes: the first")
        << "from five" << QStringList{"go 5", "tick", "prev"} << "five" << 4 << std::vector<int>{4, 4}
        << "Subtitles +0.1 s   Rate x1.0000 (1:1)" << "";
    QTest::newRow("next cue while waiting behind holes: the cue, not a hole")
        << "from five" << QStringList{"go 0", "next"} << "five" << 4 << std::vector<int>{4}
        << "Subtitles -1.0 s   Rate x1.0000 (1:1)" << "";
    // The nudge gives -0.568 s. A hole's start at 0 would then lie ahead, so without the skip the
    // place would be a hole and not index 4.
    QTest::newRow("later before time zero: holes are not waited for")
        << "from five" << QStringList{"go 0", "later 1", "tick"} << "" << 4 << std::vector<int>{}
        << "Subtitles +1.0 s   Rate x1.0000 (1:1)" << "";
    // Twenty ticks after Go the time is 2.432 s past the start of cue 1216. The other 7.568 s to
    // the next cue's start are the move, shown as -7.6 s.
    QTest::newRow("sync here after holes: the cue after them")
        << "advert" << QStringList{"go 1216", "tick 20", "sync", "tick"} << "advert" << 9998
        << std::vector<int>{1215, 9998} << "Subtitles -7.6 s   Rate x1.0000 (1:1)" << "1216";
}

void TestSync::jumpsPassHoles()
{
    QFETCH(QString, cues);
    QFETCH(QStringList, steps);
    QFETCH(int, cur);
    Run run(fixture(cues));
    QString last;
    for (const QString &s : steps) {
        const QString notice = step(run, s);
        if (!notice.isNull())
            last = notice;
    }
    QTEST(run.view.text, "text");
    QCOMPARE(int(run.state().cur), cur);
    QTEST(run.shown, "shown");
    QTEST(last, "notice");
    QTEST(run.view.startText, "startText");
    QVERIFY2(run.view.title.contains(QStringLiteral("#%1  Time:").arg(cur + 1)), qPrintable(run.view.title));
}

// Pins the search on the overlapping cues: it gives the first cue from "from" on that holds the
// time, or else the next to come, or the number of cues when none is left. With "from" 3 and 0.5 s
// the answer is 3, though "a" holds that time, since the search does not look back.
void TestSync::findCue_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("filmMs");
    QTest::addColumn<int>("found");
    QTest::newRow("before everything") << 0 << -500 << 0;
    QTest::newRow("inside the first") << 0 << 500 << 0;
    QTest::newRow("a cue of no length is never held") << 1 << 1000 << 2;
    QTest::newRow("inside the third, from its place") << 2 << 4000 << 2;
    QTest::newRow("in the gap: the next to come") << 0 << 5500 << 3;
    QTest::newRow("past the end") << 0 << 9000 << 4;
    QTest::newRow("search starts at from") << 3 << 500 << 3;
}

void TestSync::findCue()
{
    QFETCH(int, from);
    QFETCH(int, filmMs);
    QFETCH(int, found);
    const auto list = overlapping();
    QCOMPARE(int(FindCue(list, quint16(list.size()), quint16(from), filmMs / MSecsPerDay)), found);
}

void TestSync::findCuePassesHoles_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("filmMs");
    QTest::addColumn<int>("found");
    // A hole's times are 0, so before time zero it would seem still to come.
    QTest::newRow("before time zero: the first cue after the holes") << 0 << -500 << 4;
    // The search begins on a hole here, so it has to check its first place too and not only those
    // after it.
    QTest::newRow("before time zero, from among the holes") << 2 << -1 << 4;
}

void TestSync::findCuePassesHoles()
{
    QFETCH(int, from);
    QFETCH(int, filmMs);
    QFETCH(int, found);
    const auto list = fromFive();
    QCOMPARE(int(FindCue(list, quint16(list.size()), quint16(from), filmMs / MSecsPerDay)), found);
}

// The rate is named in three ways: a preset by its name alone, a fitted rate close to one with
// "about", and any other just as fitted. 0.9592 is within 0.0002 of 24000/1001/25, while 1.02 is
// near none.
void TestSync::notices_data()
{
    QTest::addColumn<double>("offsetSeconds");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("notice");
    QTest::newRow("later") << 1.3 << 1.0 << "Subtitles +1.3 s   Rate x1.0000 (1:1)";
    QTest::newRow("earlier") << -0.4 << 1.0 << "Subtitles -0.4 s   Rate x1.0000 (1:1)";
    // -0.04 s rounds to zero, and the sign has to be chosen after the rounding, or this would read
    // "-0.0 s".
    QTest::newRow("rounding to nothing has no sign") << -0.04 << 1.0 << "Subtitles 0.0 s   Rate x1.0000 (1:1)";
    QTest::newRow("a preset") << 0.0 << 25 / 23.976023976 << "Subtitles 0.0 s   Rate x1.0427 (23.976 -> 25)";
    QTest::newRow("fitted near a preset") << 12.25 << 0.9592 << "Subtitles +12.3 s   Rate x0.9592 (fitted, about 25 -> 23.976)";
    QTest::newRow("fitted") << 0.0 << 1.02 << "Subtitles 0.0 s   Rate x1.0200 (fitted)";
}

void TestSync::notices()
{
    QFETCH(double, offsetSeconds);
    QFETCH(double, rate);
    QFETCH(QString, notice);
    QCOMPARE(SyncNotice(offsetSeconds / 86400, rate), notice);
}

// 23.976 stands for 24000/1001, so the step up to 25 is 25 x 1001 / 24000. The loop makes sure
// that each preset's rate leads back to the same preset, since the notices find the name from the
// rate alone.
void TestSync::presets()
{
    QCOMPARE(RateOf(RatePreset::Same), 1.0);
    QCOMPARE(RateOf(RatePreset::From23976To25), 25 * 1001 / 24000.0);
    QCOMPARE(RateOf(RatePreset::From25To23976), 24000 / 1001.0 / 25);
    QCOMPARE(RateOf(RatePreset::From24To25), 25 / 24.0);
    QCOMPARE(RateOf(RatePreset::From25To24), 24 / 25.0);
    for (RatePreset p : AllRatePresets)
        QCOMPARE(PresetOfRate(RateOf(p)), std::optional<RatePreset>(p));
    QCOMPARE(PresetOfRate(1.01), std::nullopt);
}

// A film at 23.976 with a file timed for 25 plays slower than the file expects, so the file's time
// must run at about 0.959. A negative "goEarlyMs" means Go came after the film had started.
void TestSync::syncTwiceOverATwoHourFilm_data()
{
    QTest::addColumn<double>("filmRate"); // file seconds per second of the film as it plays
    QTest::addColumn<int>("goEarlyMs");   // Go pressed this long before the film started
    QTest::addColumn<QString>("rateText");
    QTest::newRow("file at 25 fps, film at 23.976") << 24000 / 1001.0 / 25 << 3000
                                                  << "Rate x0.9590 (fitted, about 25 -> 23.976)";
    QTest::newRow("file at 23.976 fps, film at 25") << 25 * 1001 / 24000.0 << -2500
                                                  << "Rate x1.0427 (fitted, about 23.976 -> 25)";
    QTest::newRow("same rate, Go pressed late") << 1.0 << -4000 << "Rate x1.0000 (1:1)";
}

// Plays a whole film with a wrong start and a wrong rate, syncs on two cues 900 s of file time
// apart, and then checks each later cue against the moment its words are heard.
void TestSync::syncTwiceOverATwoHourFilm()
{
    QFETCH(double, filmRate);
    QFETCH(int, goEarlyMs);
    QFETCH(QString, rateText);
    // A cue every 10 s for two hours, each on screen for 8 s of the file's time.
    std::vector<TSubT> cues;
    for (int i = 0; i < 720; ++i)
        cues.push_back(cue(10000 + i * 10000, 18000 + i * 10000, QStringLiteral("cue %1").arg(i + 1)));
    Run run(cues);
    // The clock is read inside the callback, so each entry holds the moment the cue really went up
    // and not the time in the file.
    std::vector<std::pair<int, qint64>> shownAt; // cue, moment on the clock
    run.engine.setCueLog([&](int index, TTime, TTime) { shownAt.emplace_back(index, run.clock.ms); });
    TTime expectedOffset = 0;
    const qint64 go = run.clock.ms;
    // The film's own start on the clock, apart from Go. File time is divided by the rate to get
    // time on the clock: at 0.959 a cue at 60 s is heard about 62.6 s after this.
    const double filmStart = double(go + goEarlyMs);
    // When the words of cue i are heard.
    const auto heard = [&](int i) { return filmStart + cues[std::size_t(i)].Show * MSecsPerDay / filmRate; };
    // Stops before the first tick that would pass the moment, then moves the clock on without a
    // tick. The moment must not lie before the present clock, as the last line would then set the
    // clock back.
    const auto tickUntil = [&](double moment) {
        while (double(run.clock.ms + PlaybackEngine::TickInterval) <= moment)
            run.tick();
        run.clock.ms = qint64(std::ceil(moment)); // the press comes between two ticks
    };
    // As the user does: brings the cue to the screen with the cue jumps, then
    // presses Sync here when its words are heard.
    const auto syncOn = [&](int i) {
        // The jumps come 3 s early and land 0.432 s into the cue. With cues of 8 s, this one is
        // still the current cue when its words are heard, so the sync takes it and not the next.
        tickUntil(heard(i) - 3000);
        while (run.state().cur > i)
            run.engine.previousCue(run.view);
        while (run.state().cur < i)
            run.engine.nextCue(run.view);
        tickUntil(heard(i));
        // The text returned here matches no notice the test expects, so the check after the call
        // fails and prints it.
        if (run.state().cur != i)
            return QStringLiteral("not on the cue");
        // The offset grows by the film time's move.
        expectedOffset = run.state().offset + run.engine.filmTime() - cues[std::size_t(i)].Show;
        // Has to come after the expected offset is worked out, since the call changes both the
        // offset and the film time.
        return run.engine.syncHere(run.view);
    };
    run.engine.Go(0);
    const QString first = syncOn(5);
    QCOMPARE(first, SyncNotice(expectedOffset, 1)); // one point: the offset only
    // Index 5 starts at 60 s and index 95 at 960 s, far enough apart for a fit.
    const QString notice = syncOn(95); // 15 minutes in
    QVERIFY2(notice.endsWith(rateText), qPrintable(notice));
    QVERIFY2(notice.startsWith(OffsetText(expectedOffset) + QStringLiteral("   ")), qPrintable(notice));
    // Each press is less than 1 ms late through the rounding up. Over some 900 s that is an error
    // of about one millionth, well inside the limit.
    QCOMPARE_LT(std::abs(run.state().rate - filmRate), 1e-5);

    // From here on every cue comes within one tick of when it is heard. The
    // presses land on the clock's whole milliseconds, which costs the fitted
    // rate a few milliseconds over two hours.
    shownAt.clear();
    // A second past the last cue's words leaves room for the tick that shows it.
    tickUntil(heard(719) + 1000);
    // Index 95 was on screen before the log was cleared, so the count runs from 96 to 719, which
    // is 624 cues.
    QCOMPARE(int(shownAt.size()), 719 - 95);
    // A cue can go up only on a tick, so it may be late by up to one interval. The 10 ms on either
    // side are for the small error in the rate.
    for (const auto &[index, moment] : shownAt) {
        const double late = double(moment) - heard(index);
        QVERIFY2(late >= -10 && late <= PlaybackEngine::TickInterval + 10,
                 qPrintable(QStringLiteral("cue %1 late by %2 ms").arg(index + 1).arg(late)));
    }
}

// A fit outside the limits must leave the rate alone and still move the time to the cue, so that
// the press is not lost.
void TestSync::syncRefusesAWildRate()
{
    Run run(threeCues());
    std::vector<TSubT> cues;
    for (int i = 0; i < 20; ++i)
        cues.push_back(cue(i * 10000, i * 10000 + 9000, QStringLiteral("c")));
    Run wild(cues);
    wild.engine.Go(1);
    wild.tick(); // cue 1 on screen, film time 0.532 s
    wild.engine.syncHere(wild.view);
    wild.tick(10); // one second later the user syncs on a cue 40 s on
    while (wild.state().cur < 4)
        wild.engine.nextCue(wild.view);
    // The first sync set the film time to 0 s on cue 1, and one second has run since. Cue 5 starts
    // at 40 s, so the fit would be 40 / 1. The cue jumps in between do not count as running time.
    const QString notice = wild.engine.syncHere(wild.view);
    QVERIFY2(notice.startsWith(QStringLiteral("Rate x40.0000 refused: not within 0.9 to 1.1")), qPrintable(notice));
    QVERIFY(notice.endsWith(QStringLiteral("Rate x1.0000 (1:1)")));
    QCOMPARE(wild.state().rate, 1.0);
    // The offset is applied: the film time is the cue's start.
    QCOMPARE(wild.engine.filmTime(), wild.list[4].Show);
}

// Two syncs this near each other would turn a slightly late press into a wrong rate, so the second
// only moves the time.
void TestSync::syncCloseTogetherMovesTheOffsetOnly()
{
    std::vector<TSubT> cues;
    for (int i = 0; i < 20; ++i)
        cues.push_back(cue(i * 5000, i * 5000 + 4000, QStringLiteral("c")));
    Run run(cues);
    run.engine.Go(1);
    run.tick();
    run.engine.syncHere(run.view);
    run.tick(200); // 20 s later, five cues on: under 30 s of film apart
    // Steps to a cue by hand, and the 300 ms after it put the film time off the cue's start, so
    // the second sync has something to move.
    run.engine.nextCue(run.view);
    run.clock.ms += 300;
    QVERIFY(run.engine.syncHere(run.view).endsWith(QStringLiteral("Rate x1.0000 (1:1)")));
    QCOMPARE(run.state().rate, 1.0);
    QCOMPARE(run.engine.filmTime(), run.list[run.state().cur].Show);
}

// Follows one film time through a rate, a pause and a resume. The rate must count only for time
// that runs after it was set.
void TestSync::filmTimeWithARate()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.tick(10); // film time 1.432 s
    run.engine.setRate(run.view, RatePreset::From24To25);
    run.clock.ms += 24000; // 24 s of running time are 25 s of film
    QCOMPARE(qRound(run.engine.filmTime() * MSecsPerDay), 1432 + 25000);
    // The title shows whole seconds, with 26.432 s cut to 26.
    QVERIFY2(run.engine.RunTitle(QStringLiteral("f")).endsWith(QStringLiteral("Time: 00:00:26 >")),
             qPrintable(run.engine.RunTitle(QStringLiteral("f"))));
    // Paused, film time stands; resumed after any pause, it goes on from there.
    run.engine.PauseClick();
    run.clock.ms += 60000;
    QCOMPARE(qRound(run.engine.filmTime() * MSecsPerDay), 26432);
    // The state has to give the same time from the clock alone, paused or not, without asking the
    // engine.
    QCOMPARE(qRound(run.state().filmTime(run.clock.now()) * MSecsPerDay), 26432); // as the remote shows it
    // The same call resumes. The minute of pause is left out, and 2.4 s at 25/24 add 2.5 s.
    run.engine.PauseClick();
    run.clock.ms += 2400;
    QCOMPARE(qRound(run.engine.filmTime() * MSecsPerDay), 26432 + 2500);
}

// A nudge and a rate belong to one run: after Stop, the next Go must begin with neither.
void TestSync::goStartsPlain()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.engine.shiftSubtitles(run.view, seconds(QStringLiteral("2")));
    run.engine.setRate(run.view, RatePreset::From25To24);
    run.engine.Stop();
    QVERIFY(!run.state().active);
    run.engine.Go(0);
    QCOMPARE(run.state().rate, 1.0);
    QCOMPARE(run.state().offset, 0.0);
    QVERIFY(run.state().active);
    // Tick 46 is at 5.032 s, the first at or past the 5 s of "one". An offset of 2 s or a rate of
    // 0.96 left over would make it later.
    QCOMPARE(run.ticksUntilTextChanges(), 46); // as a first run
}

// No Go comes first, so each command must return an empty notice and leave the view and the clock
// of the state untouched.
void TestSync::nothingOutsideARun()
{
    Run run(threeCues());
    QCOMPARE(run.engine.shiftSubtitles(run.view, seconds(QStringLiteral("1"))), QString());
    QCOMPARE(run.engine.nextCue(run.view), QString());
    QCOMPARE(run.engine.syncHere(run.view), QString());
    QCOMPARE(run.engine.setRate(run.view, RatePreset::From25To24), QString());
    QCOMPARE(run.engine.resetSync(run.view), QString());
    QCOMPARE(run.view.title, QString());
    QCOMPARE(run.state().tm, 0.0);
}

QTEST_GUILESS_MAIN(TestSync)
#include "tst_sync.moc"
