// The MicroDVD reader: cue lines, the frame-rate line, control blocks and lines.

#include "EventDescription.h"

#include "formats/MicroDvdReader.h"

#include <QTest>

// Each table row gives a text and the events expected from it, written as "start-end style 'text'"
// with times in milliseconds and "|" between text lines. Each test makes its own reader, since a
// reader keeps the frame rate it found.
class TestMicroDvd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void frameRate_data();
    void frameRate();
    void lines_data();
    void lines();
    void text_data();
    void text();
    void noCueReason();
};

void TestMicroDvd::frameRate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QStringList>("events");

    // Frames 25 and 50 show which rate was used: 25 / 23.976 s is 1043 ms and 50 / 23.976 s is
    // 2085 ms, while a rate of 25 gives 1000 and 2000, and a rate of 50 gives 500 and 1000.
    const QString cue = QStringLiteral("{25}{50}Hi\n");
    QTest::newRow("none: 23.976") << cue << 23.976 << QStringList{"1043-2085 - 'Hi'"};
    QTest::newRow("{1}{1}25") << "{1}{1}25\n" + cue << 25.0 << QStringList{"1000-2000 - 'Hi'"};
    QTest::newRow("{0}{0} and a comma") << "{0}{0}23,976\n" + cue << 23.976 << QStringList{"1043-2085 - 'Hi'"};
    QTest::newRow("{0}{1} and spaces") << "{0}{1} 50 \n" + cue << 50.0 << QStringList{"500-1000 - 'Hi'"};
    // Only the first cue line can set the rate. Here the line comes second, so it is a cue from
    // frame 1 to frame 1, which is dropped for its zero length.
    QTest::newRow("not the first cue line: a cue")
        << cue + "{1}{1}25\n" << 23.976 << QStringList{"1043-2085 - 'Hi'"};
    // Frame 2 is too far on for a rate line, so "25" becomes the text of a cue that ends at 2 /
    // 23.976 s, or 83 ms.
    QTest::newRow("frames beyond 1: a cue") << "{0}{2}25\n" + cue << 23.976
                                            << QStringList{"0-83 - '25'", "1043-2085 - 'Hi'"};
    QTest::newRow("rate 0: a cue that ends at its start") << "{1}{1}0\n" + cue << 23.976
                                                          << QStringList{"1043-2085 - 'Hi'"};
    QTest::newRow("text that is no number: a cue that ends at its start")
        << "{1}{1}25 fps\n" + cue << 23.976 << QStringList{"1043-2085 - 'Hi'"};
    // "title" has no frame braces, so it does not use up the place of the first cue line.
    QTest::newRow("lines before it are no cue lines") << "title\n{1}{1}25\n" + cue << 25.0
                                                      << QStringList{"1000-2000 - 'Hi'"};
}

void TestMicroDvd::frameRate()
{
    QFETCH(QString, text);
    QFETCH(double, rate);
    QFETCH(QStringList, events);
    MicroDvdReader reader;
    // The text has to be read before the rate is compared, because the reader learns the rate on
    // the way.
    QCOMPARE(EventDescription::ofEvents(EventDescription::read(reader, text)), events);
    QCOMPARE(reader.frameRate(), rate);
}

void TestMicroDvd::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("frames to times at 25") << "{1}{1}25\n{0}{25}a\n{100}{150}b"
                                           << QStringList{"0-1000 - 'a'", "4000-6000 - 'b'"};
    // The skipped lines lack, in turn, the end frame, a numeric start, the first opening brace,
    // the last closing brace and any frames at all.
    QTest::newRow("lines that do not match are skipped")
        << "{1}{1}25\n{25}{}a\n{x}{50}b\n25}{50}c\n{25}{50\nnote\n{25}{50}d"
        << QStringList{"1000-2000 - 'd'"};
    QTest::newRow("spaces before a cue line") << "{1}{1}25\n  {25}{50}a" << QStringList{"1000-2000 - 'a'"};
    QTest::newRow("an end not after its start") << "{1}{1}25\n{50}{50}a\n{50}{25}b" << QStringList{};
    // The second cue holds only a break, a control block and a space, so nothing is left once
    // these are taken out.
    QTest::newRow("a cue without text") << "{1}{1}25\n{25}{50}\n{25}{50}|{y:i}| " << QStringList{};
    QTest::newRow("frames beyond nine digits") << "{1}{1}25\n{1000000000}{1000000001}a" << QStringList{};
}

void TestMicroDvd::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    MicroDvdReader reader;
    QCOMPARE(EventDescription::ofEvents(EventDescription::read(reader, text)), events);
}

void TestMicroDvd::text_data()
{
    QTest::addColumn<QString>("cueText");
    QTest::addColumn<QString>("event");

    QTest::newRow("plain") << "Hello" << "- 'Hello'";
    QTest::newRow("| breaks the line") << "one|two" << "- 'one|two'";
    QTest::newRow("/ makes it italic") << "one|/two" << "i 'one|two'";
    // The second slash follows a space. It counts as text although the line is trimmed in the
    // result, so the slash is looked for at the untrimmed start.
    QTest::newRow("/ only at a line's start") << "a/b| /c" << "- 'a/b|/c'";
    QTest::newRow("{y:i}") << "{y:i}Hello" << "i 'Hello'";
    // A style set on one line holds for the whole event, and the letters are listed in the order
    // b, i, u, s.
    QTest::newRow("{Y:b,u} on a later line") << "one|{Y:b,u}two" << "bu 'one|two'";
    QTest::newRow("letters run together") << "{y:ibus}x" << "bius 'x'";
    QTest::newRow("other blocks go") << "{c:$0000FF}{f:Arial}{s:20}{P:1}Hi" << "- 'Hi'";
    // A control block is one letter and a colon. A digit, two letters, or a colon with nothing
    // before it leave the braces in the text.
    QTest::newRow("a block that is no control stays") << "{1}a{xy:z}b{:c}" << "- '{1}a{xy:z}b{:c}'";
    QTest::newRow("a block without } stays") << "{y:i Hello" << "- '{y:i Hello'";
    QTest::newRow("a block, then one without }") << "{y:i}a{c:b" << "i 'a{c:b'";
    QTest::newRow("| inside a block goes with it") << "{c:a|b}x" << "- 'x'";
    QTest::newRow("lines trimmed, empty ones dropped") << " a ||  | b " << "- 'a|b'";
}

void TestMicroDvd::text()
{
    QFETCH(QString, cueText);
    QFETCH(QString, event);
    MicroDvdReader reader;
    // The fixed rate of 25 turns frames 25 to 50 into 1000 to 2000 ms, so the rows need to state
    // only style and text.
    const QStringList events =
        EventDescription::ofEvents(EventDescription::read(reader, QStringLiteral("{1}{1}25\n{25}{50}") + cueText));
    QCOMPARE(events, QStringList{QStringLiteral("1000-2000 ") + event});
}

void TestMicroDvd::noCueReason()
{
    MicroDvdReader reader;
    QVERIFY(EventDescription::read(reader, QStringLiteral("{1}{1}25\n")).empty());
    QCOMPARE(reader.noEventReason(), QStringLiteral("MicroDVD: no cue could be read"));
}

QTEST_GUILESS_MAIN(TestMicroDvd)
#include "tst_microdvd.moc"
