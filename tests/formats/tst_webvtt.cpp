// The WebVTT reader: blocks, timing lines, payload tags, entities and styles.

#include "EventDescription.h"

#include "formats/WebVttReader.h"

#include <QTest>

// The timing tests call the line parser directly, while the block and payload tests send a whole
// text through a new reader and compare described events: times in milliseconds, style letters or
// "-", then the text with "|" between lines.
class TestWebVtt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void timingLine_data();
    void timingLine();
    void blocks_data();
    void blocks();
    void payload_data();
    void payload();
    void noCueReason();
};

// In rows that must not read, show and hide are only fillers; the test leaves them uncompared.
void TestWebVtt::timingLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("reads");
    QTest::addColumn<qint64>("show");
    QTest::addColumn<qint64>("hide");

    QTest::newRow("minutes and seconds") << "00:01.500 --> 00:04.000" << true << qint64(1500) << qint64(4000);
    // One hour, two minutes, 3 seconds and 4 milliseconds: 3600000 + 120000 + 3000 + 4 = 3723004.
    QTest::newRow("hours") << "01:02:03.004 --> 01:02:05.000" << true << qint64(3723004) << qint64(3725000);
    QTest::newRow("one-digit hours") << "1:00:00.000 --> 1:00:01.000" << true << qint64(3600000) << qint64(3601000);
    QTest::newRow("hours of three digits") << "100:00:00.000 --> 100:00:01.000" << true << qint64(360000000)
                                           << qint64(360001000);
    // The comma SubRip uses before the milliseconds is accepted as well as the full stop.
    QTest::newRow("comma") << "00:01,000 --> 00:02,000" << true << qint64(1000) << qint64(2000);
    QTest::newRow("settings after a space") << "00:01.000 --> 00:02.000 align:start line:0%" << true
                                            << qint64(1000) << qint64(2000);
    QTest::newRow("settings after a tab") << "00:01.000 --> 00:02.000\tposition:10%" << true << qint64(1000)
                                          << qint64(2000);
    QTest::newRow("no spaces round the arrow") << "00:01.000-->00:02.000" << true << qint64(1000) << qint64(2000);
    QTest::newRow("leading spaces and tabs") << " \t00:01.000 \t-->\t 00:02.000" << true << qint64(1000)
                                             << qint64(2000);
    // Settings may follow the end time only after a space or a tab; any other character there
    // refuses the whole line.
    QTest::newRow("text glued to the end") << "00:01.000 --> 00:02.000x" << false << qint64(0) << qint64(0);
    QTest::newRow("text glued to the start") << "00:01.000x --> 00:02.000" << false << qint64(0) << qint64(0);
    // Minutes stop at 59 even where no hours are given, so an hour has to be written as hours.
    QTest::newRow("60 minutes") << "60:00.000 --> 60:01.000" << false << qint64(0) << qint64(0);
    QTest::newRow("60 seconds") << "00:60.000 --> 01:01.000" << false << qint64(0) << qint64(0);
    QTest::newRow("one-digit seconds") << "00:1.000 --> 00:02.000" << false << qint64(0) << qint64(0);
    // Only hours may have a single digit. Without hours the first field is the minutes, which need
    // two.
    QTest::newRow("one-digit minutes without hours") << "0:01.000 --> 0:02.000" << false << qint64(0)
                                                     << qint64(0);
    QTest::newRow("two-digit milliseconds") << "00:01.00 --> 00:02.000" << false << qint64(0) << qint64(0);
    QTest::newRow("four-digit milliseconds") << "00:01.0000 --> 00:02.000" << false << qint64(0) << qint64(0);
    QTest::newRow("no milliseconds") << "00:01 --> 00:02" << false << qint64(0) << qint64(0);
    QTest::newRow("no arrow") << "00:01.000 - 00:02.000" << false << qint64(0) << qint64(0);
    // Ten digits of hours are refused rather than turned into a time, which keeps the number
    // within a range that can be calculated with.
    QTest::newRow("hours beyond nine digits") << "1000000000:00:00.000 --> 1000000000:00:01.000" << false
                                              << qint64(0) << qint64(0);
}

void TestWebVtt::timingLine()
{
    QFETCH(QString, line);
    QFETCH(bool, reads);
    QFETCH(qint64, show);
    QFETCH(qint64, hide);
    // Set to a value no valid line gives, so a parser that returned true without filling them in
    // would fail the comparisons below.
    TTime start = -1, end = -1;
    QCOMPARE(WebVttReader::readTimingLine(line, start, end), reads);
    if (reads) {
        // TTime counts in days as a fraction, so the product is rounded before it is compared with
        // whole milliseconds.
        QCOMPARE(qRound64(start * MSecsPerDay), show);
        QCOMPARE(qRound64(end * MSecsPerDay), hide);
    }
}

void TestWebVtt::blocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("events");

    QTest::newRow("two cues") << "WEBVTT\n\n00:01.000 --> 00:02.000\nOne\n\n00:03.000 --> 00:04.000\nTwo\nlines"
                              << QStringList{"1000-2000 - 'One'", "3000-4000 - 'Two|lines'"};
    // The timing line inside the header makes no cue, because nothing is read as a cue until a
    // blank line has passed.
    QTest::newRow("header runs to the first blank line")
        << "WEBVTT - a title\nKind: captions\n00:01.000 --> 00:02.000\nin the header\n\n00:03.000 --> 00:04.000\nTwo"
        << QStringList{"3000-4000 - 'Two'"};
    QTest::newRow("identifier before the timing line")
        << "WEBVTT\n\nintro-1\n00:01.000 --> 00:02.000\nOne" << QStringList{"1000-2000 - 'One'"};
    QTest::newRow("a numeric identifier") << "WEBVTT\n\n1\n00:01.000 --> 00:02.000\nOne"
                                          << QStringList{"1000-2000 - 'One'"};
    // Only the first or second line of a block may be its timing line. Here it is the third, so
    // the block is skipped up to the next blank line.
    QTest::newRow("a block with neither timing line is skipped")
        << "WEBVTT\n\nid\nnot a time\n00:01.000 --> 00:02.000\nOne\n\n00:03.000 --> 00:04.000\nTwo"
        << QStringList{"3000-4000 - 'Two'"};
    // The keywords win over timings, whether these stand on the NOTE line itself or on the line
    // below, and a tab may follow a keyword just as a space may.
    QTest::newRow("NOTE, STYLE and REGION blocks are skipped")
        << "WEBVTT\n\nNOTE 00:01.000 --> 00:02.000\nnoted\n\nSTYLE\n::cue { color: red }\n\n"
           "REGION\tid:r\n\nNOTE\n00:05.000 --> 00:06.000\nin a note\n\n00:03.000 --> 00:04.000\nkept"
        << QStringList{"3000-4000 - 'kept'"};
    // The keyword has to end there or be followed by a space or tab; with another letter it is an
    // ordinary identifier.
    QTest::newRow("NOTES is an identifier")
        << "WEBVTT\n\nNOTES\n00:01.000 --> 00:02.000\nOne" << QStringList{"1000-2000 - 'One'"};
    // One blank line is forgiven here, and a line of only spaces or tabs counts as blank.
    QTest::newRow("a blank line right after the timing line keeps the cue")
        << "WEBVTT\n\n00:01.000 --> 00:02.000\n \nOne\n\n00:03.000 --> 00:04.000\n\t\nTwo"
        << QStringList{"1000-2000 - 'One'", "3000-4000 - 'Two'"};
    // The first cue is left with no text and is dropped, and "lost" then forms a block of its own
    // without a timing line.
    QTest::newRow("a second blank line ends it")
        << "WEBVTT\n\n00:01.000 --> 00:02.000\n \n\nlost\n\n00:03.000 --> 00:04.000\nTwo"
        << QStringList{"3000-4000 - 'Two'"};
    // An arrow in the payload ends the cue even without a blank line between, so "Two" does not
    // become part of the first text.
    QTest::newRow("a payload line with an arrow starts the next cue")
        << "WEBVTT\n\n00:01.000 --> 00:02.000\nOne\n00:03.000 --> 00:04.000\nTwo"
        << QStringList{"1000-2000 - 'One'", "3000-4000 - 'Two'"};
    // "A --> B" still ends the first cue, which is kept with the text it had. The lines after it
    // are passed over until a blank line.
    QTest::newRow("an arrow line that does not read skips its block")
        << "WEBVTT\n\n00:01.000 --> 00:02.000\nOne\nA --> B\nlost\n\n00:03.000 --> 00:04.000\nTwo"
        << QStringList{"1000-2000 - 'One'", "3000-4000 - 'Two'"};
    QTest::newRow("a timing line that does not read skips its block")
        << "WEBVTT\n\n00:01.000 --> 00:02.000x\nlost\n\n00:03.000 --> 00:04.000\nTwo"
        << QStringList{"3000-4000 - 'Two'"};
    // Whether there is text is judged after the tags are removed and the line is trimmed, so a cue
    // of tags round a space counts as empty.
    QTest::newRow("a cue without text is dropped")
        << "WEBVTT\n\n00:01.000 --> 00:02.000\n<i> </i>\n\n00:03.000 --> 00:04.000\nTwo"
        << QStringList{"3000-4000 - 'Two'"};
    // An end equal to the start and an end before it are both refused, without affecting the cue
    // that follows.
    QTest::newRow("a cue ending at its start is dropped")
        << "WEBVTT\n\n00:02.000 --> 00:02.000\nnone\n\n00:04.000 --> 00:03.000\nback\n\n"
           "00:05.000 --> 00:06.000\nkept"
        << QStringList{"5000-6000 - 'kept'"};
    // The reader does not sort by time.
    QTest::newRow("cues stay in file order") << "WEBVTT\n\n00:05.000 --> 00:06.000\nlate\n\n00:01.000 --> 00:02.000\nearly"
                                             << QStringList{"5000-6000 - 'late'", "1000-2000 - 'early'"};
    QTest::newRow("the header alone") << "WEBVTT\n" << QStringList{};
}

void TestWebVtt::blocks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, events);
    WebVttReader reader;
    QCOMPARE(EventDescription::ofEvents(EventDescription::read(reader, text)), events);
}

void TestWebVtt::payload_data()
{
    QTest::addColumn<QString>("payload");
    QTest::addColumn<QString>("event");

    QTest::newRow("plain") << "Hello" << "- 'Hello'";
    QTest::newRow("italic") << "<i>Hello</i>" << "i 'Hello'";
    QTest::newRow("bold with classes") << "<b.loud.red>Hey</b>" << "b 'Hey'";
    // A tag round part of the text gives its style to the whole event.
    QTest::newRow("underline on a second line") << "one\n<u>two</u>" << "u 'one|two'";
    // A style tag may carry classes after a dot, but with an annotation after a space it is
    // removed without giving a style.
    QTest::newRow("an annotation is no style") << "<i x>no</i>" << "- 'no'";
    QTest::newRow("a closing tag alone is no style") << "</i>no" << "- 'no'";
    QTest::newRow("upper-case tags are removed, no style") << "<I>Hi</I>" << "- 'Hi'";
    QTest::newRow("voice, class and language tags go") << "<v Bob>Hi <c.yellow>there</c> <lang en>you</lang></v>"
                                                       << "- 'Hi there you'";
    QTest::newRow("timestamps go") << "One <00:00:01.500>two <00:00:02.000>three" << "- 'One two three'";
    QTest::newRow("ruby text is dropped") << "<ruby>漢<rt>kan</rt>字<rt>ji</rt></ruby>" << "- '漢字'";
    // The ruby text goes, yet the italic tag inside it still sets the style of the event.
    QTest::newRow("ruby text with a style in it") << "<ruby>a<rt><i>b</i></rt></ruby>" << "i 'a'";
    // Without a closing tag there is no telling where the ruby text ends, so only the tag is
    // removed and "b" is kept.
    QTest::newRow("ruby without its end tag keeps the text") << "a<rt>b" << "- 'ab'";
    QTest::newRow("a < without > stays") << "1 < 2" << "- '1 < 2'";
    QTest::newRow("a tag, then a < without >") << "<i>a</i> < b" << "i 'a < b'";
    QTest::newRow("named entities") << "&lt;&gt; &amp; &quot;&apos;" << "- '<> & \"''";
    // Ordinary spaces at the ends of a line are trimmed, but the no-break spaces these entities
    // give have to survive.
    QTest::newRow("no-break space is not trimmed") << "&nbsp;x&nbsp;" << "- '\u00A0x\u00A0'";
    QTest::newRow("direction marks") << "&lrm;a&rlm;" << "- '\u200Ea\u200F'";
    // The text is decoded in one pass: "&amp;" gives "&", and the "lt;" after it is not joined to
    // it and decoded again.
    QTest::newRow("entities decode once, left to right") << "&amp;lt; &amp;amp;" << "- '&lt; &amp;'";
    // Tags are taken out before entities are decoded, otherwise the decoded "<i>" would vanish and
    // set a style.
    QTest::newRow("an escaped tag stays text") << "&lt;i&gt;x" << "- '<i>x'";
    QTest::newRow("other entities stay") << "&copy; &ampx &amp &;" << "- '&copy; &ampx &amp &;'";
    QTest::newRow("decimal and hex references") << "&#65;&#x42;&#x1F600;" << "- 'AB\U0001F600'";
    // References that name no acceptable character stay exactly as written. The last number is
    // also too large for 32 bits, so it must not wrap round to a valid character.
    QTest::newRow("a control, a surrogate and past U+10FFFF stay")
        << "&#9;&#xD800;&#x110000;&#99999999999;" << "- '&#9;&#xD800;&#x110000;&#99999999999;'";
    QTest::newRow("a reference without its ;") << "&#65 &#x;" << "- '&#65 &#x;'";
    // The middle line is empty once its tags are gone and is dropped, but its bold still counts
    // for the event.
    QTest::newRow("lines trimmed, empty ones dropped") << "  a  \n<b></b>\n b\t" << "b 'a|b'";
}

void TestWebVtt::payload()
{
    QFETCH(QString, payload);
    QFETCH(QString, event);
    WebVttReader reader;
    // The payload is put after a fixed header and timing line, hence the fixed "1000-2000 " in the
    // comparison.
    const QStringList events = EventDescription::ofEvents(
        EventDescription::read(reader, QStringLiteral("WEBVTT\n\n00:01.000 --> 00:02.000\n") + payload));
    QCOMPARE(events, QStringList{QStringLiteral("1000-2000 ") + event});
}

void TestWebVtt::noCueReason()
{
    WebVttReader reader;
    // The reason can be asked for without reading anything first.
    QCOMPARE(reader.noEventReason(), QStringLiteral("WebVTT: no cue could be read"));
}

QTEST_GUILESS_MAIN(TestWebVtt)
#include "tst_webvtt.moc"
