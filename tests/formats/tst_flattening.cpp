// Overlapping events laid out as entries, one per stretch of time.

#include "EventDescription.h"

#include "formats/OverlapFlattener.h"

#include <QTest>

namespace {

// Events written "show-hide styles text", times in seconds, "|" for a line break:
// "1-4 i A|B".
std::vector<TimedEvent> events(const QStringList &written)
{
    std::vector<TimedEvent> out;
    for (const QString &one : written) {
        // The parts are taken by position, so a written event needs exactly one space on each side
        // of its styles and none in its text.
        const QStringList parts = one.split(u' ');
        const QStringList times = parts[0].split(u'-');
        TimedEvent event;
        // Seconds become the fraction of a day that the events hold: 2.5 is 2500 ms, divided by
        // the milliseconds of a day.
        event.Show = times[0].toDouble() * 1000 / MSecsPerDay;
        event.Hide = times[1].toDouble() * 1000 / MSecsPerDay;
        const QString letters = QStringLiteral("bius");
        // The position of a letter is the number of its bit, as in EventDescription::line(), so
        // "i" sets bit 1. The "-" for no style matches none of the letters.
        for (int bit = 0; bit < 4; ++bit) {
            if (parts[1].contains(letters[bit]))
                event.Style |= TFontStyles(1 << bit);
        }
        event.Text = parts[2];
        event.Text.replace(u'|', QStringLiteral("\n\r"));
        out.push_back(event);
    }
    return out;
}

} // namespace

// The table tests write events in short form, flatten them and compare the entries as text. The
// other two build large inputs by hand to reach the bounds on the number of entries and on the
// length of joined texts.
class TestFlattening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flatten_data();
    void flatten();
    void entriesStopAtTheListsLimit();
    void joinedTextsKeepToTheirBudget();
};

void TestFlattening::flatten_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("none") << QStringList{} << QStringList{};
    QTest::newRow("apart") << QStringList{"1-2 - A", "3-4 - B"}
                           << QStringList{"1000-2000 - 'A'", "3000-4000 - 'B'"};
    QTest::newRow("one after the other") << QStringList{"1-2 - A", "2-3 - B"}
                                         << QStringList{"1000-2000 - 'A'", "2000-3000 - 'B'"};
    // Each start or end opens a new stretch: A alone from 1 to 2, both from 2 to 4, B alone from 4
    // to 5.
    QTest::newRow("overlapping") << QStringList{"1-4 - A", "2-5 - B"}
                                 << QStringList{"1000-2000 - 'A'", "2000-4000 - 'A|B'", "4000-5000 - 'B'"};
    QTest::newRow("one inside another") << QStringList{"1-10 - A", "3-5 - B"}
                                        << QStringList{"1000-3000 - 'A'", "3000-5000 - 'A|B'", "5000-10000 - 'A'"};
    QTest::newRow("the same times: file order") << QStringList{"1-2 - B", "1-2 - A"}
                                                << QStringList{"1000-2000 - 'B|A'"};
    QTest::newRow("ordered by start, ties in file order")
        << QStringList{"3-6 - C", "1-6 - A", "3-6 - D", "2-6 - B"}
        << QStringList{"1000-2000 - 'A'", "2000-3000 - 'A|B'", "3000-6000 - 'A|B|C|D'"};
    // B and C both start at 2, so B keeps its place before C although it ends first. When B ends
    // at 3, A and C close up.
    QTest::newRow("order of start, not of end") << QStringList{"1-9 - A", "2-3 - B", "2-8 - C"}
                                                << QStringList{"1000-2000 - 'A'", "2000-3000 - 'A|B|C'",
                                                               "3000-8000 - 'A|C'", "8000-9000 - 'A'"};
    QTest::newRow("lines of several-line events") << QStringList{"1-2 - a|b", "1-2 - c"}
                                                  << QStringList{"1000-2000 - 'a|b|c'"};
    // A joined entry keeps only the styles common to all its events: bold-italic and
    // italic-underline leave italic.
    QTest::newRow("styles all of them share") << QStringList{"1-3 bi A", "2-4 iu B"}
                                              << QStringList{"1000-2000 bi 'A'", "2000-3000 i 'A|B'",
                                                             "3000-4000 iu 'B'"};
    QTest::newRow("no style shared") << QStringList{"1-2 b A", "1-2 i B"} << QStringList{"1000-2000 - 'A|B'"};
    // Text and style are the same and the first ends where the second starts, so a single entry
    // covers both.
    QTest::newRow("alike and touching: merged") << QStringList{"1-2 i x", "2-3 i x"}
                                                << QStringList{"1000-3000 i 'x'"};
    QTest::newRow("alike with a gap: apart") << QStringList{"1-2 - x", "2.5-3 - x"}
                                             << QStringList{"1000-2000 - 'x'", "2500-3000 - 'x'"};
    QTest::newRow("alike in text, not in style: apart") << QStringList{"1-2 i x", "2-3 - x"}
                                                        << QStringList{"1000-2000 i 'x'", "2000-3000 - 'x'"};
    // Two copies shown at the same time are both kept, as "x|x". Merging is for entries that
    // follow each other, not for events that overlap.
    QTest::newRow("a layer over its own copy") << QStringList{"1-3 - x", "1-3 - x", "2-3 - y"}
                                               << QStringList{"1000-2000 - 'x|x'", "2000-3000 - 'x|x|y'"};
    QTest::newRow("a second event splits the stretch")
        << QStringList{"1-2 - A", "2-3 - A", "2-3 - B", "3-4 - A"}
        << QStringList{"1000-2000 - 'A'", "2000-3000 - 'A|B'", "3000-4000 - 'A'"};
    // The end, 4e14 seconds, is too late. The event is dropped as a whole and does not show from
    // its start at 3 either.
    QTest::newRow("an event past the last time shows nowhere") << QStringList{"1-2 - A", "3-4e14 - B"}
                                                               << QStringList{"1000-2000 - 'A'"};
    // Neither an event of no length nor one that ends before it starts may split C or add an
    // entry.
    QTest::newRow("an event ending at its start shows nowhere") << QStringList{"2-2 - A", "3-1 - B", "1-2 - C"}
                                                                << QStringList{"1000-2000 - 'C'"};
}

void TestFlattening::flatten()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, entries);
    const std::vector<TSubT> list = OverlapFlattener::flatten(events(given));
    QCOMPARE(EventDescription::ofEntries(list), entries);
    // Every entry, joined or not, must carry the same text in both fields and not be marked as a
    // hole.
    for (const TSubT &entry : list) {
        QCOMPARE(entry.TextOrig, entry.Text);
        QVERIFY(!entry.Hole);
    }
}

void TestFlattening::entriesStopAtTheListsLimit()
{
    // 70,000 events, each overlapping the next: two stretches each, far more
    // than the list holds.
    std::vector<TimedEvent> overlapping;
    // Event 0 lasts from 0 to 15 ms and event 1 from 10 to 25, so the entries run "0" until 10,
    // "0|1" until 15, "1" until 20, and so on. The texts all differ, so none are merged.
    for (int i = 0; i < 70000; ++i) {
        TimedEvent event;
        event.Show = (i * 10) / MSecsPerDay;
        event.Hide = (i * 10 + 15) / MSecsPerDay;
        event.Text = QString::number(i);
        overlapping.push_back(event);
    }
    const std::vector<TSubT> list = OverlapFlattener::flatten(std::move(overlapping));
    QCOMPARE(list.size(), OverlapFlattener::MaxEntries);
    QCOMPARE(list[0].Text, QStringLiteral("0"));
    QCOMPARE(list[1].Text, QStringLiteral("0\n\r1"));
    // Entry 2k shows text k alone and entry 2k + 1 shows it joined with the next. The last index
    // is MaxEntries - 1, so this holds only while MaxEntries is odd.
    QCOMPARE(list.back().Text, QString::number((OverlapFlattener::MaxEntries - 1) / 2));
    for (std::size_t i = 1; i < list.size(); ++i)
        QVERIFY(list[i].Show >= list[i - 1].Hide);
}

void TestFlattening::joinedTextsKeepToTheirBudget()
{
    // A long text shown all along over a thousand short ones: each stretch of a
    // short one joins the long text, a copy each, as far as the budget goes;
    // past it the long text shows alone, one entry to its end.
    const QString longText(100000, u'L');
    std::vector<TimedEvent> given(1);
    given[0].Show = 0;
    // A whole day, far past the last short text, which ends at 10,995 ms.
    given[0].Hide = 1.0;
    given[0].Text = longText;
    qsizetype own = longText.size();
    for (int i = 0; i < 1000; ++i) {
        TimedEvent event;
        // Each short text lasts 5 ms and is followed by a gap of 5 ms, so the long text stands
        // alone between any two of them.
        event.Show = (1000.0 + i * 10) / MSecsPerDay;
        event.Hide = (1005.0 + i * 10) / MSecsPerDay;
        event.Text = QStringLiteral("s%1").arg(i);
        // Counts the text as given, before any joining, since the budget grows with it.
        own += event.Text.size();
        given.push_back(event);
    }
    const qsizetype budget = OverlapFlattener::JoinedTextFactor * own + OverlapFlattener::JoinedTextAllowance;
    // The 4 is the LF CR between the texts plus the two characters of "s0". It is right only for
    // one-digit numbers, hence the check below that fewer than ten are joined.
    const qsizetype joinedSize = longText.size() + 4; // the first ten short texts are "s0" to "s9"
    // Rounded down: a joined text that would fit only in part is not made.
    const int joined = int(budget / joinedSize);
    QVERIFY(joined >= 2 && joined < 10);

    const std::vector<TSubT> list = OverlapFlattener::flatten(std::move(given));
    // Each joined entry has the long text alone before it, and one more follows the last. With
    // three joined there would be seven entries.
    QCOMPARE(list.size(), std::size_t(2 * joined + 1));
    for (int k = 0; k < joined; ++k) {
        QCOMPARE(list[std::size_t(2 * k)].Text, longText);
        QCOMPARE(list[std::size_t(2 * k + 1)].Text, longText + QStringLiteral("\n\rs%1").arg(k));
    }
    QCOMPARE(list.back().Text, longText);
    // The short texts past the budget must not cut the long one: its last entry runs on to the end
    // of the day.
    QCOMPARE(list.back().Hide, 1.0);
}

QTEST_GUILESS_MAIN(TestFlattening)
#include "tst_flattening.moc"
