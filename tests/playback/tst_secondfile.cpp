// A second file shown above the first: where its cues lie in film time, the
// two files' texts tick by tick, and the clock read once for both.

#include "playback/CueTimeline.h"

#include "EngineRun.h"

#include <QTest>

namespace {

// "a 1-5, b 2-3, -, c 4-4": cues named by their text, times in seconds, "-" a hole.
std::vector<TSubT> cues(const QString &spec)
{
    std::vector<TSubT> list;
    for (const QString &item : spec.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        if (item == QLatin1String("-")) {
            list.push_back(hole());
            continue;
        }
        const QStringList parts = item.split(u' ');
        const QStringList times = parts.value(1).split(u'-');
        list.push_back(cue(qint64(times.value(0).toDouble() * 1000), qint64(times.value(1).toDouble() * 1000),
                           parts.value(0)));
    }
    return list;
}

// The stretches as "from:text", "from:" where nothing shows.
QStringList stretches(const CueTimeline &timeline, const std::vector<TSubT> &list)
{
    QStringList out;
    for (std::size_t i = 0; i < timeline.stretches(); ++i) {
        const quint16 entry = timeline.stretchEntry(i);
        out << QString::number(timeline.stretchStart(i) * 86400, 'g', 6) + u':'
                   + (entry < list.size() ? list[entry].Text : QString());
    }
    return out;
}

// A clock that moves on by a millisecond each time it is read, as a real one
// moves between two readings of one tick.
class ReadingClock : public Clock
{
public:
    TTime now() const override { return double(ms++) / MSecsPerDay; }
    mutable qint64 ms = 50'000'000;
};

} // namespace

class TestSecondFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timeline_data();
    void timeline();
    void entryAt_data();
    void entryAt();
    void twoFilesTickByTick_data();
    void twoFilesTickByTick();
    void bothChangeOnOneTick_data();
    void bothChangeOnOneTick();
    void runStartsWhereGoPutsIt();
    void secondStyleIsItsOwn();
    void noSecondFileWritesNothing();
};

void TestSecondFile::timeline_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("stretches");

    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("one cue") << "a 1-2" << QStringList{"1:a", "2:"};
    QTest::newRow("a gap between two") << "a 1-2, b 3-4" << QStringList{"1:a", "2:", "3:b", "4:"};
    QTest::newRow("one ends as the next starts") << "a 1-2, b 2-3" << QStringList{"1:a", "2:b", "3:"};
    QTest::newRow("overlap: the later start shows, the earlier comes back")
        << "a 1-5, b 2-3" << QStringList{"1:a", "2:b", "3:a", "5:"};
    QTest::newRow("overlap past the end of the first") << "a 1-3, b 2-4" << QStringList{"1:a", "2:b", "4:"};
    QTest::newRow("identical times: the later in the list") << "a 1-2, b 1-2" << QStringList{"1:b", "2:"};
    QTest::newRow("same start, the later ends first") << "a 1-3, b 1-2" << QStringList{"1:b", "2:a", "3:"};
    QTest::newRow("out of order in the list") << "b 3-4, a 1-2" << QStringList{"1:a", "2:", "3:b", "4:"};
    QTest::newRow("holes and cues of no length hold no time")
        << "-, a 1-2, -, z 0-0, b 3-3, c 3-4" << QStringList{"1:a", "2:", "3:c", "4:"};
    QTest::newRow("a cue inside a cue inside a cue")
        << "a 1-9, b 2-8, c 3-4" << QStringList{"1:a", "2:b", "3:c", "4:b", "8:a", "9:"};
}

void TestSecondFile::timeline()
{
    QFETCH(QString, list);
    const std::vector<TSubT> entries = cues(list);
    CueTimeline timeline;
    timeline.build(entries, quint16(entries.size()));
    QTEST(stretches(timeline, entries), "stretches");
    QCOMPARE(timeline.count(), quint16(entries.size()));
}

void TestSecondFile::entryAt_data()
{
    QTest::addColumn<int>("filmMs");
    QTest::addColumn<QString>("entry"); // its text; empty for none
    QTest::addColumn<QString>("next");  // what firstShownAfter gives

    // "a 1-5, b 2-3, c 7-8"
    QTest::newRow("before everything") << -100 << "" << "a";
    QTest::newRow("at the first start") << 1000 << "a" << "b";
    QTest::newRow("inside the overlap") << 2500 << "b" << "a";
    QTest::newRow("the end is not held") << 3000 << "a" << "c";
    QTest::newRow("in the gap") << 6000 << "" << "c";
    QTest::newRow("just before the last ends") << 7999 << "c" << "";
    QTest::newRow("past the end") << 9000 << "" << "";
}

void TestSecondFile::entryAt()
{
    QFETCH(int, filmMs);
    const std::vector<TSubT> list = cues(QStringLiteral("a 1-5, b 2-3, c 7-8"));
    CueTimeline timeline;
    timeline.build(list, quint16(list.size()));
    const auto text = [&](quint16 entry) { return entry < list.size() ? list[entry].Text : QString(); };
    QTEST(text(timeline.entryAt(filmMs / MSecsPerDay)), "entry");
    QTEST(text(timeline.firstShownAfter(filmMs / MSecsPerDay)), "next");
}

void TestSecondFile::twoFilesTickByTick_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("frames"); // "first|second" each time either changes

    // From Go 0, film time at tick k is 0.432 s + k x 0.1 s; 120 ticks. The
    // first file shows cue after cue, a tick empty between two that touch, and
    // "end" stands for its end-of-list notice; the second shows by its own times.
    QTest::newRow("the same times") << "a 1-2, b 2-3" << "x 1-2, y 2-3" << QStringList{"a|x", "|y", "b|y", "|", "end|"};
    QTest::newRow("gaps in each at other times")
        << "a 1-2, b 4-5" << "x 1.5-3, y 6-7"
        << QStringList{"a|", "a|x", "|x", "|", "b|", "|", "end|", "end|y", "end|"};
    QTest::newRow("overlaps in the second")
        << "a 1-6" << "x 1-5, y 2-3" << QStringList{"a|x", "a|y", "a|x", "a|", "|", "end|"};
    QTest::newRow("holes in the second")
        << "a 1-3" << "-, -, x 2-4, -" << QStringList{"a|", "a|x", "|x", "end|x", "end|"};
    QTest::newRow("second file empty: the first alone")
        << "a 1-2, b 3-4" << "" << QStringList{"a|", "|", "b|", "|", "end|"};
    QTest::newRow("first file empty: the second still shows") << "" << "x 1-2" << QStringList{"end|", "end|x", "end|"};
    QTest::newRow("the second goes on after the first has run out")
        << "a 1-2" << "x 9-10" << QStringList{"a|", "|", "end|", "end|x", "end|"};
    // Ticks at 1.032 s and 1.132 s: what began and ended between them still
    // shows for one tick, as the first file shows a cue shorter than a tick.
    QTest::newRow("a cue between two ticks shows for one")
        << "a 1-3" << "x 1.05-1.08" << QStringList{"a|", "a|x", "a|", "|", "end|"};
    QTest::newRow("two cues between two ticks: a tick each")
        << "a 1-3" << "x 1.04-1.06, y 1.07-1.09" << QStringList{"a|", "a|x", "a|y", "a|", "|", "end|"};
    QTest::newRow("a short cue just before a long one: its tick, then the long one")
        << "a 1-3" << "x 1.04-1.06, y 1.07-2" << QStringList{"a|", "a|x", "a|y", "a|", "|", "end|"};
    QTest::newRow("a short cue inside a long one: its tick, then the long one again")
        << "a 1-3" << "x 1-2, y 1.45-1.48" << QStringList{"a|x", "a|y", "a|x", "a|", "|", "end|"};
    QTest::newRow("a short cue at the same time in both files") << "a 1.05-1.08" << "x 1.05-1.08"
                                                                << QStringList{"a|x", "|", "end|"};
    QTest::newRow("a cue of no length still holds no time") << "a 1-3" << "x 1.05-1.05"
                                                            << QStringList{"a|", "|", "end|"};
}

void TestSecondFile::twoFilesTickByTick()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, frames);
    Run run(cues(first), cues(second));
    run.engine.Go(0);
    QStringList seen;
    for (int i = 0; i < 120; ++i) {
        run.tick();
        const QString text = run.view.text == run.engine.EndOfListNotice() ? QStringLiteral("end") : run.view.text;
        const QString frame = text + u'|' + run.view.second;
        if (seen.isEmpty() ? frame != QLatin1String("|") : frame != seen.last())
            seen << frame;
    }
    QCOMPARE(seen, frames);
}

void TestSecondFile::bothChangeOnOneTick_data()
{
    QTest::addColumn<int>("changeMs");
    // Somewhere in the tick's span: each reading of the clock moves it on by
    // a millisecond, so one of these falls between two readings of one tick.
    for (int ms = 4900; ms < 5000; ms += 1)
        QTest::addRow("both change at %d ms", ms) << ms;
}

void TestSecondFile::bothChangeOnOneTick()
{
    QFETCH(int, changeMs);
    const auto at = [](qint64 ms, qint64 to, const char *text) { return cue(ms, to, QString::fromLatin1(text)); };
    ReadingClock clock;
    std::vector<TSubT> first{at(1000, changeMs, "a"), at(changeMs, 9000, "b")};
    std::vector<TSubT> second{at(1000, changeMs, "x"), at(changeMs, 9000, "y")};
    quint16 count = 2, secondCount = 2;
    quint8 showTime = 0;
    bool menuOpen = false;
    QByteArray banner = "unused";
    FakeView view;
    PlaybackEngine engine({first, count, showTime, menuOpen, banner, banner}, clock,
                          [](int bound) { return bound - 1; });
    engine.setSecondList(second, secondCount);
    engine.Go(0);
    bool firstChanged = false, secondChanged = false;
    for (int i = 0; i < 60; ++i) {
        clock.ms += PlaybackEngine::TickInterval;
        engine.Timer1Timer(view);
        // Never a frame of one stretch's text in one language with the other
        // stretch's in the other: "a" goes on the tick that brings "y".
        QVERIFY2(!(view.text == QLatin1String("a") && view.second == QLatin1String("y")),
                 qPrintable(QStringLiteral("tick %1").arg(i)));
        QVERIFY2(!(view.text == QLatin1String("b") && view.second == QLatin1String("x")),
                 qPrintable(QStringLiteral("tick %1").arg(i)));
        firstChanged = firstChanged || view.text == QLatin1String("b");
        secondChanged = secondChanged || view.second == QLatin1String("y");
    }
    QVERIFY(firstChanged);
    QVERIFY(secondChanged);
}

void TestSecondFile::runStartsWhereGoPutsIt()
{
    // A short cue of the second file long before the start cue is not caught
    // up on the first tick: the run starts at cue 2, not at the film's beginning.
    Run run(cues(QStringLiteral("a 1-2, b 50-51")), cues(QStringLiteral("x 10-10.03, y 50.2-50.6")));
    run.engine.Go(2);
    run.tick();
    QCOMPARE(run.view.text, QStringLiteral("b"));
    QCOMPARE(run.view.second, QStringLiteral("y"));
    QCOMPARE(run.view.secondSets, 1);
    // Started inside a short cue's stretch, the first tick still shows it once.
    Run inside(cues(QStringLiteral("a 1-2")), cues(QStringLiteral("x 1.4-1.45, y 1.5-1.9")));
    inside.engine.Go(1); // film 1.432 s
    inside.tick(); // 1.532 s: x is over
    QCOMPARE(inside.view.second, QStringLiteral("x"));
    inside.tick();
    QCOMPARE(inside.view.second, QStringLiteral("y"));
}

void TestSecondFile::secondStyleIsItsOwn()
{
    Run run({cue(1000, 3000, QStringLiteral("one"), fsItalic)},
            {cue(1000, 2000, QStringLiteral("eins"), fsBold), cue(2000, 3000, QStringLiteral("zwei"))});
    run.view.preview = fsUnderline;
    run.engine.Go(0);
    run.tick(6);
    QCOMPARE(run.view.style, TFontStyles(fsUnderline | fsItalic));
    QCOMPARE(run.view.secondStyle, TFontStyles(fsUnderline | fsBold));
    run.tick(10);
    QCOMPARE(run.view.second, QStringLiteral("zwei"));
    QCOMPARE(run.view.secondStyle, TFontStyles(fsUnderline));
    QCOMPARE(run.view.style, TFontStyles(fsUnderline | fsItalic));
    // Written when it changes, not on every tick.
    QCOMPARE(run.view.secondSets, 2);
}

void TestSecondFile::noSecondFileWritesNothing()
{
    Run run(threeCues());
    run.engine.Go(0);
    run.tick(120);
    QCOMPARE(run.view.secondSets, 0);
    QVERIFY(!run.engine.hasSecondFile());
}

QTEST_GUILESS_MAIN(TestSecondFile)
#include "tst_secondfile.moc"
