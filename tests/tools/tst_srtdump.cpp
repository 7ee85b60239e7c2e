// srtdump's command line, output lines and exit status, and its JSON byte for byte.

#include "CueListJson.h"
#include "HugePageHeap.h"

#include "../subtitles/FastPathInputs.h"

#include "basics/Version.h"
#include "subtitles/SubtitleStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the built srtdump as a separate process and checks its output lines, messages and exit
// status, and calls the JSON encoding, the reader and the heap preparation directly in this
// process. The command-line tests write fixture files, pass their names to srtdump() and examine
// the Run it returns. Within one run the list lives on from file to file, so what a line shows can
// depend on the files named before it. The tests expect status 0 even when files are refused, 1
// for read and write errors and 2 for bad usage. Bytes made through a JsonWriter are used only
// after the writer's scope has ended.
struct Run
{
    // Stays -1 when the program did not start or finish in time, a value that no test expects.
    int exitCode = -1;
    // One object for each output line that is not empty. A line that is not a JSON object becomes
    // an empty object, so its missing values fail the comparisons.
    QList<QJsonObject> lines;
    // Kept beside the parsed lines because parsing loses the order of keys, the escapes used and
    // the way numbers are spelled.
    QByteArray rawOut;
    QByteArray err;
};

// The program can be replaced so that a shell may start srtdump with argument bytes that QProcess
// would not pass on unchanged.
Run srtdump(const QStringList &arguments, const QString &program = QStringLiteral(QLT_BIN_DIR "/srtdump"))
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    // While it waits, QProcess takes in both output channels, so a long output does not block the
    // child on a full pipe. False means a timeout or a failed start, and the Run goes back as it
    // was made.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitCode();
    run.rawOut = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    for (const QByteArray &line : run.rawOut.split('\n')) {
        if (!line.isEmpty())
            run.lines << QJsonDocument::fromJson(line).object();
    }
    return run;
}

} // namespace

class TestSrtdump : public QObject
{
    Q_OBJECT

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    // One folder for all the tests of the object. Writing a name again replaces the earlier file,
    // so files meant for the same run need different names.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void loadsEachFileIntoOneList();
    void everyFormatWithTheSameRecord();
    void recodesAtTheEnd();
    void largeFileAsTheReaderGivesIt();
    void escapesAndNumbers();
    void jsonStrings_data();
    void jsonStrings();
    void longStrings_data();
    void longStrings();
    void cueLists_data();
    void cueLists();
    void numberingAsTheReaderTakesIt_data();
    void numberingAsTheReaderTakesIt();
    void charsetAfterAnEqualsSign_data();
    void charsetAfterAnEqualsSign();
    void readErrorGivesStatusOne();
    void writeErrorGivesStatusOne();
    void notRegularFilesAreErrors();
    void reasonOfARefusal();
    void nameThatIsNotUtf8IsPrintedAsGiven();
    void badUsage_data();
    void badUsage();
    void helpAndVersion_data();
    void helpAndVersion();
    void jsonWaysAgree();
    // Last: it leaves the heap readied for the rest of the process.
    void heapReadiedForAListChangesNoOutput();
};

QString TestSrtdump::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    // A short write counts as failure too. The process ends at once, because results taken from a
    // broken fixture would mean nothing.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture file");
    // The local QFile closes and writes out its buffer on return, so the file is complete before
    // the caller uses the name.
    return file.fileName();
}

void TestSrtdump::loadsEachFileIntoOneList()
{
    // With charset 204 the bytes C0 C1 read as "АБ", and without it as "ÀÁ". The fixtures use them
    // to show which charset was applied.
    const QString first = writeFile(QStringLiteral("a.srt"),
                                    "1\n00:00:01,500 --> 00:00:04,000\n<i>\xc0\xc1</i>\nline\n");
    const QString missing = m_dir.filePath(QStringLiteral("missing.srt"));
    const QString notes = writeFile(QStringLiteral("notes.srt"), "no cues here\n");
    const Run run = srtdump({QStringLiteral("--charset"), QStringLiteral("204"), first, missing, notes});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 3);

    const QJsonObject accepted = run.lines[0];
    QCOMPARE(accepted.value("file").toString(), first);
    QCOMPARE(accepted.value("result").toString(), QStringLiteral("accepted"));
    QVERIFY(!accepted.contains("message"));
    QCOMPARE(accepted.value("count").toInt(), 1);
    const QJsonObject cue = accepted.value("cues").toArray().at(0).toObject();
    // Times are fractions of a day: 1.5 seconds is 1500 of 86400000 milliseconds.
    QCOMPARE(cue.value("show").toDouble(), 1500 / 86400000.0);
    QCOMPARE(cue.value("hide").toDouble(), 4000 / 86400000.0);
    // The italic tag covers the first line only, yet the cue as a whole takes style 2, and the tag
    // is gone from both texts.
    QCOMPARE(cue.value("style").toInt(), 2);
    // A line break inside a cue is "\n\r", the line feed first.
    QCOMPARE(cue.value("text").toString(), QString::fromUtf8("АБ\n\rline"));
    // The charset option does not touch orig for a SubRip cue: C0 stays U+00C0 here while text has
    // the Cyrillic letter.
    QCOMPARE(cue.value("orig").toString(), QString::fromUtf8("ÀÁ\n\rline"));
    // QJsonObject gives its keys sorted, so this proves which keys there are and not their order
    // in the output.
    QCOMPARE(cue.keys(), (QStringList{"hide", "orig", "show", "style", "text"}));

    // A missing file is refused without ending the run, and its line still prints the list the
    // first file left.
    QCOMPARE(run.lines[1].value("result").toString(), QStringLiteral("refused"));
    QCOMPARE(run.lines[1].value("count").toInt(), 1);
    QCOMPARE(run.lines[1].value("cues").toArray().size(), 1);
    // A SubRip file without a cue is accepted, and the list stays as it was.
    QCOMPARE(run.lines[2].value("result").toString(), QStringLiteral("accepted"));
    QCOMPARE(run.lines[2].value("cues").toArray(), accepted.value("cues").toArray());
}

// WebVTT, ASS and MicroDVD files print as SubRip files do; one that gives no
// entry is refused with its reason and leaves the list; re-decoding reads the
// last one's file again.
void TestSrtdump::everyFormatWithTheSameRecord()
{
    const QString vtt = writeFile(QStringLiteral("a.vtt"),
                                  "WEBVTT\n\n00:01.000 --> 00:04.000\n<i>one</i>\n\n00:02.000 --> 00:03.000\ntwo\n");
    const QString ass = writeFile(QStringLiteral("a.ass"),
                                  "[Script Info]\n[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,"
                                  "{\\b1}\xc0\xc1\\Nline\n");
    const QString empty = writeFile(QStringLiteral("empty.ass"), "[Script Info]\nTitle: none\n");
    // The first entry sets 25 frames a second, so frames 25 and 50 become 1000 and 2000
    // milliseconds.
    const QString sub = writeFile(QStringLiteral("a.sub"), "{1}{1}25\n{25}{50}\xc0|/\xc1\n");
    // Four files and the re-decoding at the end make five lines. No --charset is given, so the
    // files are first read with the default one.
    const Run run = srtdump({QStringLiteral("--then-charset=204"), vtt, ass, empty, sub});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 5);

    auto cues = [&run](int line) {
        QStringList out;
        for (const QJsonValue &value : run.lines[line].value("cues").toArray()) {
            const QJsonObject cue = value.toObject();
            // Fractions of a day are not exact in binary, hence the rounding back to whole
            // milliseconds. A cue reads as show-hide, style, text and orig.
            out << QStringLiteral("%1-%2 %3 %4 %5")
                       .arg(qRound64(cue.value("show").toDouble() * 86400000))
                       .arg(qRound64(cue.value("hide").toDouble() * 86400000))
                       .arg(cue.value("style").toInt())
                       .arg(cue.value("text").toString(), cue.value("orig").toString());
        }
        return out;
    };
    QCOMPARE(run.lines[0].value("result").toString(), QStringLiteral("accepted"));
    QCOMPARE(run.lines[0].value("count").toInt(), 3);
    // The cues 1-4 s and 2-3 s overlap and come out as three stretches that do not. The middle one
    // holds both texts and has style 0, as only one of them is italic; the outer two keep style 2.
    QCOMPARE(cues(0), (QStringList{"1000-2000 2 one one", "2000-3000 0 one\n\rtwo one\n\rtwo",
                                   "3000-4000 2 one one"}));
    // This file's cue has replaced the three from the first file. The bold override gives style 1,
    // and \N becomes the line break.
    QCOMPARE(cues(1), QStringList{QString::fromUtf8("1000-2000 1 ÀÁ\n\rline ÀÁ\n\rline")});
    QCOMPARE(run.lines[2].value("result").toString(), QStringLiteral("refused"));
    QCOMPARE(run.lines[2].value("reason").toString(), QStringLiteral("ASS: no [Events] section"));
    // The refused file left the list of the file before it.
    QCOMPARE(cues(2), cues(1));
    // The bar becomes a line break, and the slash before the second line is dropped and gives
    // style 2.
    QCOMPARE(cues(3), QStringList{QString::fromUtf8("1000-2000 2 À\n\rÁ À\n\rÁ")});
    QCOMPARE(run.lines[4].value("result").toString(), QStringLiteral("recoded"));
    // Re-decoding changes orig together with text in this format, unlike the SubRip cue above,
    // whose orig keeps the undecoded letters.
    QCOMPARE(cues(4), QStringList{QString::fromUtf8("1000-2000 2 А\n\rБ А\n\rБ")});
}

// A file large enough for srtdump to ready its memory for a long list: its
// output is the reader's list, byte for byte.
void TestSrtdump::largeFileAsTheReaderGivesIt()
{
    QByteArray bytes;
    // The entries mix tags, quotes, backslashes and high bytes, so the long output also passes
    // through escaping and charset decoding. FF FE stands inside a line here and is text, not a
    // byte order mark.
    for (int k = 1; k <= 20000; ++k) {
        bytes += QByteArray::number(k) + "\r\n00:01:02,345 --> 00:01:03,456\r\n<b>\xc0\xc1 \"" + QByteArray::number(k)
                 + "\"\xe0</b> text\r\nsecond line \xff\xfe\\\r\n\r\n";
    }
    const QString file = writeFile(QStringLiteral("large.srt"), bytes);
    SubtitleStore store;
    // The same charset as on the command line below; with another one the two lists would differ
    // in each cue.
    store.setFontCharsetSource([] { return quint8(204); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, file));
    QCOMPARE(store.Cnt1, quint16(20000));
    QByteArray cues;
    {
        // The writer holds output in a buffer, so its scope must end before cues is read.
        JsonWriter out(&cues);
        CueListJson::appendCues(out, store.Subt1, store.Cnt1);
    }
    const Run run = srtdump({QStringLiteral("--charset"), QStringLiteral("204"), file});
    QCOMPARE(run.exitCode, 0);
    // The object's opening part, with the file name and result, is left out. From the count on,
    // each byte must match, key order and number spelling included.
    const QByteArray expected = ",\"count\":20000,\"cues\":" + cues + "}\n";
    QVERIFY(run.rawOut.endsWith(expected));
    QCOMPARE(run.lines.size(), 1);
}

void TestSrtdump::recodesAtTheEnd()
{
    const QString file = writeFile(QStringLiteral("r.srt"), "1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\n");
    const Run run = srtdump({QStringLiteral("--then-charset"), QStringLiteral("204"), file});
    QCOMPARE(run.exitCode, 0);
    // The file's own line and one more for the re-decoding.
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(run.lines[0].value("cues").toArray().at(0).toObject().value("text").toString(),
             QString::fromUtf8("ÀÁ")); // default charset 1 reads as 1252
    const QJsonObject recoded = run.lines[1];
    // The key is present with a JSON null. Were it absent, the value would be undefined, for which
    // isNull is false.
    QVERIFY(recoded.value("file").isNull());
    QCOMPARE(recoded.value("result").toString(), QStringLiteral("recoded"));
    QCOMPARE(recoded.value("count").toInt(), 1);
    QCOMPARE(recoded.value("cues").toArray().at(0).toObject().value("text").toString(),
             QString::fromUtf8("АБ"));
}

void TestSrtdump::escapesAndNumbers()
{
    const QString file = writeFile(QStringLiteral("e.srt"),
                                   "1\n00:00:00,001 --> 23:59:59,999\n\"q\" \\ \x01\x7f\n");
    const Run run = srtdump({file});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.rawOut.contains(R"("text":"\"q\" \\ \u0001)"), run.rawOut.constData());
    // Shortest decimals that read back to the same double.
    QVERIFY2(run.rawOut.contains(R"("show":1.1574074074074074e-08,"hide":0.999999988425926,)"),
             run.rawOut.constData());
    // Parsed again, the text must be the one from the file, with both control characters kept.
    QCOMPARE(run.lines[0].value("cues").toArray().at(0).toObject().value("text").toString(),
             QStringLiteral("\"q\" \\ \x01\x7f"));
}

namespace {

QString units(std::u16string_view text)
{
    // Copies the units as they are, by the length of the view, so zeros and lone surrogates
    // survive.
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

QByteArray jsonString(const QString &text)
{
    QByteArray bytes;
    {
        // The end of this scope hands over what the writer still buffers; returning the bytes from
        // inside it could lose the end of the string.
        JsonWriter out(&bytes);
        CueListJson::appendString(out, text);
    }
    return bytes;
}

} // namespace

void TestSrtdump::jsonStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("json");
    // A null string is written as an empty JSON string, not as null.
    QTest::newRow("null") << QString() << QByteArray(R"("")");
    QTest::newRow("ASCII") << QStringLiteral("Hello, world ~") << QByteArray(R"("Hello, world ~")");
    QTest::newRow("quotes and backslashes")
        << QStringLiteral("\"a\\b\" \\\\ \"\"") << QByteArray(R"("\"a\\b\" \\\\ \"\"")");
    QTest::newRow("line ends") << QStringLiteral("a\nb\rc\r\n") << QByteArray(R"("a\nb\rc\r\n")");
    QTest::newRow("other controls as \\u")
        << units(std::u16string_view(u"\x00\x01\b\t\f\x1b\x1fx", 8))
        << QByteArray(R"("\u0000\u0001\u0008\u0009\u000c\u001b\u001fx")");
    QTest::newRow("delete as it is") << units(u"\x7f") << QByteArray("\"\x7f\"");
    // U+0080 and U+07FF are the ends of the two-byte range.
    QTest::newRow("two UTF-8 bytes") << units(u"\u0080\u00e9\u0416\u07ff")
                                     << QByteArray("\"\xc2\x80\xc3\xa9\xd0\x96\xdf\xbf\"");
    // Includes the neighbours of the surrogates, D7FF and E000, and FEFF, which must stay in the
    // text rather than be dropped as a mark.
    QTest::newRow("three UTF-8 bytes")
        << units(u"\u0800\u20ac\ud7ff\ue000\ufeff\ufffd\ufffe\uffff")
        << QByteArray("\"\xe0\xa0\x80\xe2\x82\xac\xed\x9f\xbf\xee\x80\x80\xef\xbb\xbf\xef\xbf\xbd"
                      "\xef\xbf\xbe\xef\xbf\xbf\"");
    QTest::newRow("four UTF-8 bytes from pairs")
        << units(u"\U00010000\U0001F600\U0010FFFF")
        << QByteArray("\"\xf0\x90\x80\x80\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf\"");
    // A surrogate without its partner has no UTF-8 form. The escape keeps the unit in the output,
    // and the output stays valid UTF-8.
    QTest::newRow("lone high at the end") << units(u"a\xd800") << QByteArray(R"("a\ud800")");
    // The literal is split because "b" is a hex digit and would be drawn into the escape.
    QTest::newRow("lone high before text") << units(u"\xdbff" "b") << QByteArray(R"("\udbffb")");
    QTest::newRow("lone low") << units(u"\xdc00" "c") << QByteArray(R"("\udc00c")");
    QTest::newRow("low before high") << units(u"\xdfff\xd834") << QByteArray(R"("\udfff\ud834")");
    // The first high surrogate is followed by another high one and so stands alone; the second
    // joins the low one to form U+1F600.
    QTest::newRow("high before a pair")
        << units(u"\xd800\xd83d\xde00") << QByteArray("\"\\ud800\xf0\x9f\x98\x80\"");
}

void TestSrtdump::jsonStrings()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, json);
    QCOMPARE(jsonString(text), json);
    // The same text at every place among eight-unit steps, amid text that stands
    // for itself: all ASCII, and ASCII mixed with two-byte letters.
    const QByteArray inner = json.sliced(1, json.size() - 2);
    // Neither filler holds a surrogate, so a lone one in the row cannot find a partner in the text
    // around it and the expected bytes are simply joined. The mixed filler has exactly 17 units,
    // as many as the longest head takes.
    for (const QString &filler : {units(u"abcdefghijklmnopqrstuvwxyz"),
                                  units(u"\u0416a \u044f-\u07ff\u0080~\u00e9bc \u0410\u0411\u0412 d")}) {
        for (int before = 0; before <= 17; ++before) {
            for (int after : {0, 3, 8, 13}) {
                const QString head = filler.left(before), tail = filler.right(after);
                const QByteArray expected = '"' + head.toUtf8() + inner + tail.toUtf8() + '"';
                QCOMPARE(jsonString(head + text + tail), expected);
            }
        }
    }
}

// Texts longer than the writer's buffer, with a pair at each place around the
// end of a slice of the text.
void TestSrtdump::longStrings_data()
{
    QTest::addColumn<int>("before");
    constexpr int slice = int(JsonWriter::Capacity / 6);
    // With slice - 1 units in front, the high half of the pair is the last unit of the first slice
    // and its low half the first of the next. The last value does the same at the end of the third
    // slice.
    for (int before : {slice - 2, slice - 1, slice, slice + 1, 3 * slice - 1})
        QTest::addRow("pair after %d units", before) << before;
}

void TestSrtdump::longStrings()
{
    QFETCH(int, before);
    const QString head(before, u'\u0416');
    // Each quote doubles to two bytes, and the lone surrogate at the very end takes the longest
    // form there is.
    const QString tail = QString(20000, u'"') + units(u"\xd800");
    const QByteArray json = jsonString(head + units(u"\U0001F600") + tail);
    QByteArray expected = "\"";
    expected += head.toUtf8() + "\xf0\x9f\x98\x80" + QByteArray(20000, '"').replace("\"", "\\\"")
                + "\\ud800\"";
    // The sizes come first, so that lost or doubled bytes show as a plain number before the long
    // contents are compared.
    QCOMPARE(json.size(), expected.size());
    QCOMPARE(json, expected);
}

void TestSrtdump::cueLists_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("json");
    // 1500 milliseconds of a day is 1.736111111111111e-05. A zero prints without a decimal point,
    // null strings print as empty ones, and the quote in orig is escaped.
    const QByteArray both =
        R"([{"show":1.736111111111111e-05,"hide":0.999999988425926,"style":3,"text":"x","orig":"y\""},)"
        R"({"show":0,"hide":1e+300,"style":255,"text":"","orig":""}])";
    QTest::newRow("none") << 0 << QByteArray("[]");
    QTest::newRow("all") << 2 << both;
    // A count of 5 for two cues prints those two: the writer stops at the end of the list.
    QTest::newRow("count beyond the list") << 5 << both;
}

void TestSrtdump::cueLists()
{
    QFETCH(int, count);
    QFETCH(QByteArray, json);
    std::vector<TSubT> list(2);
    list[0] = {.Text = QStringLiteral("x"), .TextOrig = QStringLiteral("y\""), .Style = 3, .Show = 1500 / MSecsPerDay,
               .Hide = 0.999999988425926};
    list[1] = {.Text = QString(), .TextOrig = QString(), .Style = 255, .Show = 0, .Hide = 1e300};
    QByteArray bytes;
    {
        JsonWriter out(&bytes);
        CueListJson::appendCues(out, list, quint16(count));
    }
    QCOMPARE(bytes, json);
}

// The cue list shows where the reader put each cue: numbers that count again
// from 1 or from 0 are labels, and a time line without its number starts a cue.
void TestSrtdump::numberingAsTheReaderTakesIt_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("texts");
    // The second 1 and 2 do not overwrite the first two cues; they follow them as the third and
    // fourth.
    QTest::newRow("two parts each from 1")
        << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\nb\r\n\r\n"
                      "1\r\n00:00:05,000 --> 00:00:06,000\r\nc\r\n\r\n2\r\n00:00:07,000 --> 00:00:08,000\r\nd\r\n")
        << QStringList{"a", "b", "c", "d"};
    // The cue numbered 0 takes the first place and cue 1 the second, so neither is dropped or
    // overwritten.
    QTest::newRow("from 0") << QByteArray("0\n00:00:01,000 --> 00:00:02,000\nzero\n\n"
                                          "1\n00:00:03,000 --> 00:00:04,000\none\n")
                            << QStringList{"zero", "one"};
    QTest::newRow("without number lines")
        << QByteArray("00:00:01,000 --> 00:00:02,000\nfirst\n\n00:00:03,000 --> 00:00:04,000\nsecond\n")
        << QStringList{"first", "second"};
    // Number 3 straight after 1 keeps its place, and the second place is filled by a cue with
    // empty text. The count is therefore 3 for two cues in the file.
    QTest::newRow("a gap above the last")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n3\n00:00:03,000 --> 00:00:04,000\nc\n")
        << QStringList{"a", "", "c"};
}

void TestSrtdump::numberingAsTheReaderTakesIt()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, texts);
    const Run run = srtdump({writeFile(QStringLiteral("numbering.srt"), bytes)});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    QCOMPARE(run.lines[0].value("result").toString(), QStringLiteral("accepted"));
    // The count includes the empty cues that fill a gap.
    QCOMPARE(run.lines[0].value("count").toInt(), int(texts.size()));
    QStringList got;
    for (const QJsonValue cue : run.lines[0].value("cues").toArray())
        got << cue.toObject().value("text").toString();
    QCOMPARE(got, texts);
}

void TestSrtdump::charsetAfterAnEqualsSign_data()
{
    QTest::addColumn<QStringList>("options");
    // The same options with their values as separate arguments, which must give the same output.
    QTest::addColumn<QStringList>("spaced");
    QTest::newRow("charset") << QStringList{"--charset=204"} << QStringList{"--charset", "204"};
    QTest::newRow("then-charset") << QStringList{"--then-charset=204"}
                                  << QStringList{"--then-charset", "204"};
    // The first --charset=0 is overruled by the later 204, so the spaced form names only 204.
    QTest::newRow("both, the last charset counts")
        << QStringList{"--charset=0", "--then-charset=204", "--charset=204"}
        << QStringList{"--charset", "204", "--then-charset", "204"};
}

void TestSrtdump::charsetAfterAnEqualsSign()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, spaced);
    const QString file = writeFile(QStringLiteral("eq.srt"), "1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\n");
    const Run run = srtdump(options + QStringList{file});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    // The last line is the file's own or, with --then-charset, the re-decoded one. In both cases
    // charset 204 must have been applied by then.
    QCOMPARE(run.lines.last().value("cues").toArray().at(0).toObject().value("text").toString(),
             QString::fromUtf8("АБ"));
    // Comparing the whole output also covers the line that comes before a re-decoding.
    QCOMPARE(run.rawOut, srtdump(spaced + QStringList{file}).rawOut);
}

void TestSrtdump::readErrorGivesStatusOne()
{
    // Inside srtdump this name means srtdump's own memory. Opening it works, but reading from
    // offset 0 fails because no memory is mapped there.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        QSKIP("needs a file that opens and cannot be read");
    const QString good = writeFile(QStringLiteral("g.srt"), "1\n00:00:01,000 --> 00:00:02,000\nok\n");
    const Run run = srtdump({good, QStringLiteral("/proc/self/mem")});
    // The good file is still loaded and printed; the failed read only raises the final status.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(run.lines[1].value("result").toString(), QStringLiteral("error"));
    QVERIFY(!run.lines[1].value("message").toString().isEmpty());
    // The text must be a single line, without the line break a system message might bring along.
    QVERIFY(!run.lines[1].value("message").toString().contains(u'\n'));
    // The list from the good file survives the failed read.
    QCOMPARE(run.lines[1].value("count").toInt(), 1);
}

void TestSrtdump::writeErrorGivesStatusOne()
{
    // Each write to this device fails as if the disk were full.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("needs a device that refuses every write");
    const QString good = writeFile(QStringLiteral("w.srt"), "1\n00:00:01,000 --> 00:00:02,000\nok\n");
    QProcess process;
    // The redirection has to be set before start. It is also why this test has its own QProcess,
    // as srtdump() collects the output through a pipe.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(QLT_BIN_DIR "/srtdump"), {good});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    // Standard output is lost, so the reason has to come through standard error.
    QVERIFY(process.readAllStandardError().contains("cannot write the output"));
}

void TestSrtdump::notRegularFilesAreErrors()
{
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.srt"));
    // mkfifo fails when the name exists, so no other test may write a file called pipe.srt.
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString good = writeFile(QStringLiteral("g2.srt"), "1\n00:00:01,000 --> 00:00:02,000\nok\n");
    // A FIFO without a writer once made the tool wait for ever.
    const Run run = srtdump({good, fifo, m_dir.path()});
    // Both odd names are reported and the run goes on to the end, but the status is 1 because they
    // are errors and not refusals.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.lines.size(), 3);
    QCOMPARE(run.lines[1].value("file").toString(), fifo);
    QCOMPARE(run.lines[1].value("result").toString(), QStringLiteral("error"));
    // An error carries the same words under message and reason; a refusal has the reason alone.
    QCOMPARE(run.lines[1].value("message").toString(), QStringLiteral("not a regular file: a FIFO"));
    QCOMPARE(run.lines[1].value("reason").toString(), QStringLiteral("not a regular file: a FIFO"));
    QCOMPARE(run.lines[1].value("count").toInt(), 1);
    QCOMPARE(run.lines[2].value("result").toString(), QStringLiteral("error"));
    QCOMPARE(run.lines[2].value("reason").toString(), QStringLiteral("not a regular file: a directory"));
}

void TestSrtdump::reasonOfARefusal()
{
    // The mark FF FE and two units, six bytes in all. The literal is split because "1" would
    // continue the hex escape.
    const QString utf16 = writeFile(QStringLiteral("u16.srt"), QByteArray("\xff\xfe" "1\0\n\0", 6));
    const Run run = srtdump({m_dir.filePath(QStringLiteral("gone.srt")), utf16});
    // Two refusals and no accepted file still give status 0, since a refusal is not an error.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(run.lines[0].value("result").toString(), QStringLiteral("refused"));
    QCOMPARE(run.lines[0].value("reason").toString(), QStringLiteral("missing"));
    QVERIFY(!run.lines[0].contains("message"));
    QCOMPARE(run.lines[1].value("reason").toString(),
             QStringLiteral("looks like UTF-16 text: save it as UTF-8"));
}

void TestSrtdump::nameThatIsNotUtf8IsPrintedAsGiven()
{
    // "café é.srt" with the first é in Latin-1 and the second in UTF-8.
    const QByteArray tail = "caf\xe9 \xc3\xa9.srt";
    // The folder goes through Qt's encoding, but the last part is joined as raw bytes because they
    // are not valid UTF-8 as a whole.
    const QByteArray name = QFile::encodeName(m_dir.path()) + '/' + tail;
    const QByteArray bytes = "1\n00:00:01,000 --> 00:00:02,000\nfound\n";
    // Opened through the system call because QFile takes a QString, which may not turn back into
    // these very bytes.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must hold before the write, which would otherwise go to an invalid descriptor.
    QCOMPARE_GE(fd, 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    // QProcess passes arguments through the locale's encoding, so a shell spells the bytes.
    const Run run = srtdump({QStringLiteral("-c"),
                             QStringLiteral(R"sh(exec "$0" "$1/$(printf 'caf\351 \303\251.srt')")sh"),
                             QStringLiteral(QLT_BIN_DIR "/srtdump"), m_dir.path()},
                            QStringLiteral("/bin/sh"));
    ::unlink(name.constData()); // a name QDir cannot spell, so the folder's clean-up cannot either
    // The exec in the shell command replaces the shell, so this is the status of srtdump itself.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 1);
    QCOMPARE(run.lines[0].value("result").toString(), QStringLiteral("accepted"));
    // The byte that is not UTF-8 as U+DC00 + byte, the valid é as itself.
    QVERIFY2(run.rawOut.contains("/caf\\udce9 \xc3\xa9.srt\""), run.rawOut.constData());
    // E9 + DC00 = DCE9. The parser turns the escape into that single unit, so the original byte
    // can be worked out again from the name.
    QCOMPARE(run.lines[0].value("file").toString(),
             m_dir.path() + QStringLiteral("/caf") + QChar(0xDCE9) + QString::fromUtf8(" é.srt"));
}

void TestSrtdump::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("says"); // the first line of the message
    QTest::newRow("no file") << QStringList{} << QByteArray("no file given");
    QTest::newRow("options only") << QStringList{"--charset", "204"} << QByteArray("no file given");
    // The option is the last argument and has no value at all; an empty value after "=" is a
    // different error, in a row below.
    QTest::newRow("charset missing") << QStringList{"a.srt", "--charset"}
                                     << QByteArray("option '--charset' needs a charset number");
    QTest::newRow("charset too large")
        << QStringList{"--charset", "256", "a.srt"}
        << QByteArray("option '--charset' takes a charset number from 0 to 255, not '256'");
    QTest::newRow("charset not a number")
        << QStringList{"--charset", "x", "a.srt"}
        << QByteArray("option '--charset' takes a charset number from 0 to 255, not 'x'");
    // "-1" is taken as the value of the option before it and not as an unknown option.
    QTest::newRow("negative charset")
        << QStringList{"--then-charset", "-1", "a.srt"}
        << QByteArray("option '--then-charset' takes a charset number from 0 to 255, not '-1'");
    QTest::newRow("charset too large after =")
        << QStringList{"--charset=256", "a.srt"}
        << QByteArray("option '--charset' takes a charset number from 0 to 255, not '256'");
    // The value is there but empty, so the message quotes it as two quotation marks side by side.
    QTest::newRow("nothing after =")
        << QStringList{"--then-charset=", "a.srt"}
        << QByteArray("option '--then-charset' takes a charset number from 0 to 255, not ''");
    QTest::newRow("unknown option") << QStringList{"--verbose", "a.srt"}
                                    << QByteArray("unknown option '--verbose'");
    // A name that merely begins like a known option must not match it, and the message repeats the
    // argument with its value.
    QTest::newRow("unknown option with a value")
        << QStringList{"--charsets=204", "a.srt"} << QByteArray("unknown option '--charsets=204'");
}

void TestSrtdump::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, says);
    const Run run = srtdump(arguments);
    QCOMPARE(run.exitCode, 2);
    // The arguments are checked before anything is printed, so even the rows that name a file
    // leave standard output empty.
    QVERIFY(run.rawOut.isEmpty());
    QCOMPARE(run.err.left(run.err.indexOf('\n')), "srtdump: " + says);
    QVERIFY(run.err.contains("usage: srtdump"));
}

void TestSrtdump::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("alsoSays");
    const QByteArray usage = "usage: srtdump [--charset=N] [--then-charset=M] FILE...";
    const QByteArray version = QByteArray("srtdump (Quorvaline Lite) ") + ProgramVersion;
    QTest::newRow("help") << QStringList{"--help"} << usage << QByteArray("--then-charset=M");
    QTest::newRow("help names the formats") << QStringList{"--help"} << usage
                                            << QByteArray("SubRip, WebVTT,\nASS/SSA and MicroDVD");
    // The help wins over an argument that would be bad usage on its own.
    QTest::newRow("help before a bad option") << QStringList{"--help", "--verbose"} << usage
                                              << QByteArray("Exit status:");
    // The option counts after a file name too, and the file is not loaded.
    QTest::newRow("help after files") << QStringList{"a.srt", "--help"} << usage << QByteArray("--version");
    QTest::newRow("version") << QStringList{"--version"} << version << QByteArray("pass on");
    QTest::newRow("version with a file") << QStringList{"--version", "a.srt"} << version
                                         << QByteArray("pass on");
}

void TestSrtdump::helpAndVersion()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, firstLine);
    QFETCH(QByteArray, alsoSays);
    const Run run = srtdump(arguments);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.rawOut.left(run.rawOut.indexOf('\n')), firstLine);
    QVERIFY2(run.rawOut.contains(alsoSays), run.rawOut.constData());
    // Help and version go to standard output as the result asked for, leaving standard error to
    // problems.
    QVERIFY(run.err.isEmpty());

    // After "--" it is a file name like any other.
    const Run asFile = srtdump(QStringList{"--"} + arguments);
    QCOMPARE(asFile.exitCode, 0); // missing files are refused, not errors
    // After "--" each argument gives one line: "--help" and "--verbose" are two missing files, not
    // an option and a mistake.
    QCOMPARE(asFile.lines.size(), arguments.size());
    QCOMPARE(asFile.lines[0].value("file").toString(), arguments[0]);
}

// Where the plain encoding and the one srtdump takes (and the SSSE3 one by name,
// where the processor has it) first disagree on a generated text; empty when
// they never do.
void TestSrtdump::jsonWaysAgree()
{
    // Takes the encoder as a function pointer, so the compared ways write through the same kind of
    // fresh writer and only the encoding differs.
    auto encoded = [](void (*append)(JsonWriter &, QStringView), const QString &text) {
        QByteArray bytes;
        {
            JsonWriter out(&bytes);
            append(out, text);
        }
        return bytes;
    };
    QString firstDifference;
    for (const auto &[name, text] : FastPathInputs::generatedTexts()) {
        const QByteArray plain = encoded(CueListJson::appendStringPlain, text);
        QByteArray other = encoded(CueListJson::appendString, text);
#if defined(__x86_64__) || defined(__i386__)
        // haveSsse3 must be asked before the call, because a processor without those instructions
        // would end the process. The first result is kept when it already differs from the plain
        // one.
        if (other == plain && CueListJson::haveSsse3())
            other = encoded(CueListJson::appendStringSsse3, text);
#endif
        if (other != plain && firstDifference.isEmpty())
            firstDifference = name;
    }
    QCOMPARE(firstDifference, QString());
}

namespace {

// Each seed file loaded on its own into a list, and the list as srtdump prints it.
QList<QByteArray> seedListsAsJson(const QTemporaryDir &dir)
{
    QList<QByteArray> lists;
    // The files take turns under one name, and Truncate removes what a longer one before might
    // leave behind.
    for (const auto &[name, bytes] : FastPathInputs::seedFiles()) {
        QFile file(dir.filePath(QStringLiteral("seed")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write the seed file");
        // The store reads the file by name, so the buffered bytes have to be on disk first.
        file.close();
        // A new store for each file, so no list is carried over as it is between files in one
        // srtdump run.
        SubtitleStore store;
        store.setFontCharsetSource([] { return quint8(204); });
        store.LoadSubtitles(store.Cnt1, file.fileName());
        // The name goes in front of the JSON so that a failed comparison shows which file it was.
        QByteArray json = name.toUtf8() + ' ';
        {
            JsonWriter out(&json);
            CueListJson::appendCues(out, store.Subt1, store.Cnt1);
        }
        lists << json;
    }
    return lists;
}

} // namespace

// srtdump readies the heap for a long list before it loads; the lists of the
// seed files come out the same before and after that as they do with the heap
// as the C library keeps it.
void TestSrtdump::heapReadiedForAListChangesNoOutput()
{
    const QList<QByteArray> before = seedListsAsJson(m_dir);
    // Without seed files both lists would be empty and equal, and the test would prove nothing.
    QVERIFY(!before.isEmpty());
    // The first lists must be made before this call, as the preparation lasts for the rest of the
    // process. The size given is 64 * 1048576 = 67108864.
    prepareHeapForList(64 << 20);
    QCOMPARE(seedListsAsJson(m_dir), before);
}

QTEST_GUILESS_MAIN(TestSrtdump)
#include "tst_srtdump.moc"
