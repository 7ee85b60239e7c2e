// The ASS/SSA reader: sections, Format columns, styles, times and the event text.

#include "EventDescription.h"

#include "formats/AssReader.h"

#include <QTest>

namespace {

// A script: a [Script Info] with wrapStyle, the styles section given (or none),
// and [Events] with the standard Format line and the lines given.
QString script(const QString &events, const QString &styles = QString(), int wrapStyle = 0)
{
    // The number goes in first, then both strings in one call, so a "%1" inside the events would
    // not be taken for a place to fill. The events come last, which lets a row append further
    // sections to the result.
    return QStringLiteral("[Script Info]\nScriptType: v4.00+\nWrapStyle: %1\n\n%2\n[Events]\n"
                          "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n%3")
        .arg(wrapStyle)
        .arg(styles, events);
}

// One event from 1000 to 2000 ms, the times most expected lines start with. It ends with a line
// break, so that calls can be joined with +. The text is the tenth and last field and may hold
// commas.
QString dialogue(const QString &text, const QString &style = QStringLiteral("Default"))
{
    return QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,%1,,0,0,0,,%2\n").arg(style, text);
}

const QString V4PlusFormat = QStringLiteral(
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
    "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n");

// A [V4+ Styles] style line with the standard columns and these flags.
QString v4PlusStyle(const QString &name, const QString &bold, const QString &italic,
                    const QString &underline, const QString &strikeOut)
{
    // The values follow the 23 columns of V4PlusFormat, the flags being the eighth to the
    // eleventh; a change to one needs the same change in the other. The flags are strings so that
    // a row can also pass something that is no number, such as "yes".
    return QStringLiteral("Style: %1,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,%2,%3,%4,%5,"
                          "100,100,0,0,1,2,0,2,10,10,10,1\n")
        .arg(name, bold, italic, underline, strikeOut);
}

} // namespace

// Apart from times(), which calls readTime() directly, the tests feed a whole script line by line
// to a new AssReader, take its events and compare them in the one-line form of EventDescription. A
// new reader for each row keeps sections, columns and styles of one row out of the next.
class TestAss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void times_data();
    void times();
    void lines_data();
    void lines();
    void styles_data();
    void styles();
    void text_data();
    void text();
    void reasons_data();
    void reasons();
};

// For a field that must be refused the milliseconds are only a filler; times() does not look at
// them.
void TestAss::times_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<double>("milliseconds");

    // 1 h is 3,600,000 ms, 2 min are 120,000 and 3.45 s are 3,450, together 3,723,450.
    QTest::newRow("standard") << "1:02:03.45" << true << 3723450.0;
    QTest::newRow("comma") << "0:00:01,50" << true << 1500.0;
    QTest::newRow("fields of one digit") << "0:2:01.53" << true << 121530.0;
    // Seconds of 60 and more are neither refused nor cut: 23 min are 1,380,000 ms and 60.90 s add
    // 60,900.
    QTest::newRow("values as they are") << "0:23:60.90" << true << 1440900.0;
    QTest::newRow("hours of many digits") << "100:00:00.00" << true << 360000000.0;
    QTest::newRow("one fraction digit is tenths") << "0:00:00.5" << true << 500.0;
    QTest::newRow("two are hundredths") << "0:00:00.05" << true << 50.0;
    QTest::newRow("three are thousandths") << "0:00:00.123" << true << 123.0;
    // The digits after the third count too, which is why the result is a double and not a whole
    // number of milliseconds.
    QTest::newRow("four and more") << "0:00:00.1234" << true << 123.4;
    QTest::newRow("a sign") << "-0:00:01.00" << false << 0.0;
    QTest::newRow("no fraction") << "0:00:01" << false << 0.0;
    QTest::newRow("an empty fraction") << "0:00:01." << false << 0.0;
    QTest::newRow("no hours") << "00:01.00" << false << 0.0;
    QTest::newRow("a letter") << "0:00:0a.00" << false << 0.0;
    QTest::newRow("something after") << "0:00:01.00x" << false << 0.0;
    QTest::newRow("hours beyond nine digits") << "1000000000:00:00.00" << false << 0.0;
}

void TestAss::times()
{
    QFETCH(QString, field);
    QFETCH(bool, reads);
    QFETCH(double, milliseconds);
    // Starts at a value no row expects, so a readTime() that returns true without storing a time
    // is noticed.
    double got = -1;
    QCOMPARE(AssReader::readTime(field, got), reads);
    if (reads)
        QCOMPARE(got, milliseconds);
}

void TestAss::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");

    // Cut at every comma the line would have twelve fields; only the first nine commas part
    // fields, and the rest belongs to the text.
    QTest::newRow("the last field takes the commas")
        << script(dialogue(QStringLiteral("Well, well, well"))) << QStringList{"1000-2000 - 'Well, well, well'"};
    QTest::newRow("fields are trimmed")
        << script(QStringLiteral("Dialogue:  0 , 0:00:01.00 , 0:00:02.00 ,Default,,0,0,0,, text \n"))
        << QStringList{"1000-2000 - 'text'"};
    // The key may also have spaces before it and before its colon.
    QTest::newRow("keys and sections in any case")
        << QStringLiteral("[script info]\n\n[EVENTS]\nformat: Start, End, Text\n dialogue : 0:00:01.00,0:00:02.00,Hi\n")
        << QStringList{"1000-2000 - 'Hi'"};
    // End stands first here, so 0:00:05.00 is the end and 0:00:04.00 the start. Read in the
    // standard order the event would end before it starts and be lost.
    QTest::newRow("columns by the Format line")
        << QStringLiteral("[Script Info]\n[Events]\nFormat: End, Start, Text\nDialogue: 0:00:05.00,0:00:04.00,a, b\n")
        << QStringList{"4000-5000 - 'a, b'"};
    // The first field is "Marked=0" and not a bare number; it has no part in the result and must
    // not stop the event from being read.
    QTest::newRow("SSA's Marked column")
        << QStringLiteral("[Script Info]\n[Events]\nFormat: Marked, Start, End, Style, Name, MarginL, MarginR, "
                          "MarginV, Effect, Text\nDialogue: Marked=0,0:00:01.00,0:00:02.00,*Default,,0000,0000,0000,,Hi\n")
        << QStringList{"1000-2000 - 'Hi'"};
    QTest::newRow("the standard columns without a Format line")
        << QStringLiteral("[Script Info]\n[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi\n")
        << QStringList{"1000-2000 - 'Hi'"};
    // Eight fields for ten columns: the line gives no event, not one with an empty text.
    QTest::newRow("too few fields") << script(QStringLiteral("Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0\n"))
                                    << QStringList{};
    QTest::newRow("comments and other kinds are skipped")
        << script(QStringLiteral("Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,no\n"
                                 "Picture: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,no\n"
                                 "Sound: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,no\n") + dialogue("yes"))
        << QStringList{"1000-2000 - 'yes'"};
    // The section decides, not the key: one line stands before any [Events], the other in a
    // section of another kind.
    QTest::newRow("a dialogue outside [Events]")
        << QStringLiteral("[Script Info]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,no\n[Fonts]\n"
                          "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,no\n")
        << QStringList{};
    // The first start has no fraction, which readTime() refuses. Only that line is lost; the
    // reader goes on with the next.
    QTest::newRow("a time that does not read skips the event")
        << script(QStringLiteral("Dialogue: 0,0:00:01,0:00:02.00,Default,,0,0,0,,no\n") + dialogue("yes"))
        << QStringList{"1000-2000 - 'yes'"};
    // An end equal to the start is refused as well as one before it.
    QTest::newRow("an end not after its start")
        << script(QStringLiteral("Dialogue: 0,0:00:02.00,0:00:02.00,Default,,0,0,0,,no\n"
                                 "Dialogue: 0,0:00:03.00,0:00:02.00,Default,,0,0,0,,no\n"))
        << QStringList{};
    // The reader does not sort; putting events in order of time is left to OverlapFlattener.
    QTest::newRow("events stay in file order")
        << script(QStringLiteral("Dialogue: 0,0:00:05.00,0:00:06.00,Default,,0,0,0,,late\n") + dialogue("early"))
        << QStringList{"5000-6000 - 'late'", "1000-2000 - 'early'"};
}

void TestAss::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    AssReader reader;
    QCOMPARE(EventDescription::ofEvents(EventDescription::read(reader, text)), events);
}

// The letters in the expected lines are the flags of the style an event names, joined with what
// its own tags turn on.
void TestAss::styles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");

    const QString v4Plus = QStringLiteral("[V4+ Styles]\n") + V4PlusFormat;
    QTest::newRow("flags -1 and 1")
        << script(dialogue("a", "B") + dialogue("b", "I") + dialogue("c", "US"),
                  v4Plus + v4PlusStyle("B", "-1", "0", "0", "0") + v4PlusStyle("I", "0", "1", "0", "0")
                      + v4PlusStyle("US", "0", "0", "-1", "1"))
        << QStringList{"1000-2000 b 'a'", "1000-2000 i 'b'", "1000-2000 us 'c'"};
    // "yes" and "1.0" are not integers and "00" is zero, so three flags are off. " -1 " is trimmed
    // first and counts, which leaves the underline.
    QTest::newRow("a flag that is no integer is off")
        << script(dialogue("a", "X"), v4Plus + v4PlusStyle("X", "yes", "1.0", " -1 ", "00"))
        << QStringList{"1000-2000 u 'a'"};
    QTest::newRow("style names in any case, * ignored")
        << script(dialogue("a", "default") + dialogue("b", "*DEFAULT"),
                  v4Plus + v4PlusStyle("Default", "0", "-1", "0", "0"))
        << QStringList{"1000-2000 i 'a'", "1000-2000 i 'b'"};
    // The later style replaces the earlier one as a whole: the italic of the first is gone, so the
    // line has "b" and not "bi".
    QTest::newRow("a later style of the same name replaces it")
        << script(dialogue("a"), v4Plus + v4PlusStyle("Default", "0", "-1", "0", "0")
                                     + v4PlusStyle("default", "-1", "0", "0", "0"))
        << QStringList{"1000-2000 b 'a'"};
    QTest::newRow("an unknown style has no flags")
        << script(dialogue("a", "Other"), v4Plus + v4PlusStyle("Default", "-1", "-1", "-1", "-1"))
        << QStringList{"1000-2000 - 'a'"};
    QTest::newRow("columns by the Format line")
        << script(dialogue("a", "S"), QStringLiteral("[V4+ Styles]\nFormat: Italic, Name, Bold\nStyle: -1, S, 0\n"))
        << QStringList{"1000-2000 i 'a'"};
    QTest::newRow("standard V4+ columns without a Format line")
        << script(dialogue("a"), QStringLiteral("[V4+ Styles]\n") + v4PlusStyle("Default", "0", "0", "0", "-1"))
        << QStringList{"1000-2000 s 'a'"};
    // The two -1 are bold and italic. Taken by the V4+ columns, the 1 after them would be read as
    // underline, so the section's name has to select the right set of columns.
    QTest::newRow("standard V4 columns: bold and italic, no underline")
        << script(dialogue("a"), QStringLiteral("[V4 Styles]\nStyle: Default,Arial,20,16777215,65535,65535,"
                                                "-2147483640,-1,-1,1,2,2,2,10,10,10,0,1\n"))
        << QStringList{"1000-2000 bi 'a'"};
    QTest::newRow("a format without the flags")
        << script(dialogue("a"), QStringLiteral("[V4+ Styles]\nFormat: Name, Fontname\nStyle: Default,Arial\n"))
        << QStringList{"1000-2000 - 'a'"};
    // The style is not known yet when the dialogue line is read, so an event's flags can be
    // settled only once all lines are in.
    QTest::newRow("styles after the events")
        << script(dialogue("a")) + QStringLiteral("[V4+ Styles]\n") + V4PlusFormat
               + v4PlusStyle("Default", "-1", "0", "0", "0")
        << QStringList{"1000-2000 b 'a'"};
    QTest::newRow("the event's style joins its tags")
        << script(dialogue("{\\u1}a"), v4Plus + v4PlusStyle("Default", "-1", "0", "0", "0"))
        << QStringList{"1000-2000 bu 'a'"};
}

void TestAss::styles()
{
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    AssReader reader;
    QCOMPARE(EventDescription::ofEvents(EventDescription::read(reader, text)), events);
}

// The expected event is written without its times, which text() puts in front. An empty string
// stands for no event at all.
void TestAss::text_data()
{
    QTest::addColumn<int>("wrapStyle");
    QTest::addColumn<QString>("eventText");
    QTest::addColumn<QString>("event");

    QTest::newRow("plain") << 0 << "Hello" << "- 'Hello'";
    QTest::newRow("override blocks go") << 0 << "{\\pos(10,20)\\c&H00FF00&}Hi{\\fs20} there" << "- 'Hi there'";
    // An event has one style for its whole text, so a tag that turns italic on counts even though
    // a later one turns it off.
    QTest::newRow("italic") << 0 << "{\\i1}Hi{\\i0}" << "i 'Hi'";
    QTest::newRow("bold by weight") << 0 << "{\\b700}Hi" << "b 'Hi'";
    QTest::newRow("underline and strike-out") << 0 << "{\\u1\\s1}Hi" << "us 'Hi'";
    QTest::newRow("0 turns nothing on") << 0 << "{\\i0\\b0}Hi" << "- 'Hi'";
    // Each of these starts with the letter of a style tag, b, i or s, but goes on with other
    // letters. The last, \s, has no number and turns nothing on either.
    QTest::newRow("tags that only start alike") << 0 << "{\\bord2\\be1\\blur3\\iclip(0,0,1,1)\\shad2\\s}Hi"
                                                << "- 'Hi'";
    // The block runs from the first { to the next }, so the second { neither starts a block of its
    // own nor stays in the text.
    QTest::newRow("a { inside a block is part of it") << 0 << "{{\\fad(0,200)}Hi" << "- 'Hi'";
    QTest::newRow("a { without a } stays") << 0 << "a { b" << "- 'a { b'";
    QTest::newRow("a block, then a { without a }") << 0 << "{\\i1}a{b" << "i 'a{b'";
    QTest::newRow("a } alone stays") << 0 << "a } b" << "- 'a } b'";
    QTest::newRow("\\N breaks the line") << 0 << "one\\Ntwo" << "- 'one|two'";
    QTest::newRow("\\n is a space") << 0 << "one\\ntwo" << "- 'one two'";
    QTest::newRow("\\n breaks the line with WrapStyle 2") << 2 << "one\\ntwo" << "- 'one|two'";
    QTest::newRow("\\h is a no-break space") << 0 << "a\\hb" << "- 'a\u00A0b'";
    // \d is no escape, and the backslash at the very end has no character after it to look at.
    QTest::newRow("other backslashes stay") << 0 << "C:\\dir\\" << "- 'C:\\dir\\'";
    // Between "one" and "two" stand an empty line and one that holds only a tag. Both are dropped,
    // but the tag still makes the event italic.
    QTest::newRow("lines trimmed, empty ones dropped") << 0 << " one \\N\\N {\\i1} \\Ntwo" << "i 'one|two'";
    QTest::newRow("a drawing is dropped") << 0 << "{\\p1}m 0 0 l 100 0 100 100{\\p0}Sign" << "- 'Sign'";
    // Any scale above 0 starts a drawing, not just 1. Nothing ends it here, so the line break and
    // "more" go with it.
    QTest::newRow("a drawing to the end") << 0 << "Sign{\\p2}m 0 0 l 1 1\\Nmore" << "- 'Sign'";
    QTest::newRow("\\p0 ends it inside one block") << 0 << "{\\p1\\p0}kept" << "- 'kept'";
    QTest::newRow("tags inside a drawing still count") << 0 << "{\\p1}m 0 0{\\i1}l 1 1{\\p0}x" << "i 'x'";
    // With the drawing gone no text is left, and an event without text is not given out.
    QTest::newRow("a drawing only") << 0 << "{\\p1}m 0 0 l 100 100{\\p0}" << "";
}

void TestAss::text()
{
    QFETCH(int, wrapStyle);
    QFETCH(QString, eventText);
    QFETCH(QString, event);
    AssReader reader;
    // The script has no styles section, so any letter in the result comes from the tags in the
    // text.
    const QStringList events =
        EventDescription::ofEvents(EventDescription::read(reader, script(dialogue(eventText), QString(), wrapStyle)));
    QCOMPARE(events, event.isEmpty() ? QStringList{} : QStringList{QStringLiteral("1000-2000 ") + event});
}

void TestAss::reasons_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    // The dialogue line is well formed but stands under [V4+ Styles], so it neither counts as an
    // event nor changes the reason.
    QTest::newRow("no [Events] section")
        << "[Script Info]\nTitle: x\n[V4+ Styles]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,Hi\n"
        << "ASS: no [Events] section";
    // The section is there with its Format line but has no dialogue, which must give a different
    // reason from having no section.
    QTest::newRow("no event in it") << script(QString()) << "ASS: no event could be read";
}

void TestAss::reasons()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    AssReader reader;
    // The reason is asked for only after the lines were read and the events taken, since it
    // describes the outcome of that reading.
    QVERIFY(EventDescription::read(reader, text).empty());
    QCOMPARE(reader.noEventReason(), reason);
}

QTEST_GUILESS_MAIN(TestAss)
#include "tst_ass.moc"
