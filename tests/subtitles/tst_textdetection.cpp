// Telling little-endian UTF-16 text and UTF-8 text from 8-bit text, and the
// program's one UTF-8 validation.

#include "FastPathInputs.h"

#include "subtitles/TextDetection.h"
#include "subtitles/UConversion.h"
#include "basics/Utf8Validation.h"
#include "subtitles/TextLineReader.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Rows of bytes and hand-written verdicts, and generated and exhaustive inputs, are put to the
// incremental checks Utf16LeEvidence and Utf8Check and to the scans in Utf8Validation. Each _data
// slot fills the table that the slot of the same name fetches row by row. The incremental checks
// get bytes whole and in pieces, so the state they carry between feed calls is tested along with
// the verdict. The scans are held against the table, against one another and against Qt's decoder.
// Scan results are compared as the text made here, so that a failure prints the length and the
// flags.
QString described(const Utf8Validation::Scan &scan)
{
    // A flag that is false adds no words: two valid bytes before an unfinished character read
    // "valid 2, cut short".
    return QStringLiteral("valid %1%2%3")
        .arg(scan.validLength)
        .arg(scan.cutShort ? QStringLiteral(", cut short") : QString())
        .arg(scan.nonAscii ? QStringLiteral(", non-ASCII") : QString());
}

// Whether Qt's own decoder finds bytes valid, when told to report what a
// stateless decode of them would.
bool qtFindsValid(QByteArrayView bytes)
{
    // Without Stateless the decoder keeps an unfinished sequence for the next call and reports no
    // error, so E2 82 at the end would pass as valid.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The call returns a lazy object that decodes when it is turned into a QString. The string
    // must therefore be made before hasError has an answer, though its contents are not used.
    const QString text = utf8(bytes);
    Q_UNUSED(text);
    return !utf8.hasError();
}

} // namespace

// Qt Test runs the private slots in the order declared, and a slot with a _data partner once for
// each row of that table.
class TestTextDetection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void utf16LittleEndian_data();
    void utf16LittleEndian();
    void utf16EvidenceAcrossChunks();
    void strictUtf8_data();
    void strictUtf8();
    void utf8Scan_data();
    void utf8Scan();
    void utf8ScanWaysAgree();
    void utf8AsQtDecodes();
    void utf8CheckAcrossChunks();
};

void TestTextDetection::utf16LittleEndian_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf16");

    const QString subtitle = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nПривет\r\n");
    // Two bytes for each unit and no byte order mark. The Cyrillic letters have 04 as their high
    // byte, so this row is UTF-16 in which some high bytes are not zero.
    const QByteArray littleEndian(reinterpret_cast<const char *>(subtitle.utf16()), subtitle.size() * 2);
    QTest::newRow("mark FF FE") << QByteArray("\xff\xfe") << true;
    // Arrays with zero bytes inside state their length, because the constructor would otherwise
    // stop at the first zero. The literal is in two parts because "\xfea" would be read as one
    // longer hex escape.
    QTest::newRow("mark FF FE and text") << QByteArray("\xff\xfe" "a\0", 4) << true;
    QTest::newRow("ASCII without mark") << QByteArray("H\0e\0l\0l\0o\0", 10) << true;
    QTest::newRow("subtitle without mark") << littleEndian << true;
    QTest::newRow("single character") << QByteArray("A\0", 2) << true;

    // Eight-bit text of even length whose byte pairs could also be read as UTF-16 units. It holds
    // no zero byte, and it must stay 8-bit text.
    QTest::newRow("Bush hid the facts") << QByteArray("Bush hid the facts") << false;
    QTest::newRow("this app can break") << QByteArray("this app can break") << false;
    QTest::newRow("a few short words") << QByteArray("ab cd ef") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Half of the mark FF FE is no evidence.
    QTest::newRow("one byte") << QByteArray("\xff") << false;
    QTest::newRow("UTF-8 Cyrillic") << subtitle.toUtf8() << false;
    QTest::newRow("code page 1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n") << false;
    // The zeros here stand at even offsets, the low half of a little-endian unit, so the presence
    // of zeros alone must not decide.
    QTest::newRow("big-endian with mark") << QByteArray("\xfe\xff\0H\0i\0\n", 8) << false;
    // Six bytes of text and 64 zeros. Many high bytes are zero, but so are the low bytes beside
    // them, and a count of zero high bytes alone would give the wrong verdict.
    QTest::newRow("text padded with zeros") << QByteArray("1\r\nabc").append(QByteArray(64, '\0'))
                                            << false;
}

void TestTextDetection::utf16LittleEndian()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf16);
    Utf16LeEvidence evidence;
    evidence.feed(bytes);
    QCOMPARE(evidence.isUtf16Le(), utf16);

    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.srt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out what QFile still buffers. The reader opens the file by name and could
    // otherwise find it empty.
    file.close();
    // The reader takes the same evidence from the file.
    TextLineReader reader;
    QVERIFY(reader.open(QFile::encodeName(file.fileName())));
    // Asked straight after open, before a line is read, so the verdict must not depend on reading
    // having begun.
    QCOMPARE(reader.looksLikeUtf16LittleEndian(), utf16);
}

void TestTextDetection::utf16EvidenceAcrossChunks()
{
    // Odd-sized chunks must not lose track of which byte is the high one.
    const QByteArray bytes("\xff\xfe" "A\0B\0C\0", 8);
    Utf16LeEvidence whole, pieces;
    whole.feed(bytes);
    // Eight bytes in steps of three make pieces of 3, 3 and 2 bytes. The second piece starts at
    // offset 3, the high byte of the "A". The qMin is needed because sliced demands a range within
    // the view.
    for (qsizetype i = 0; i < bytes.size(); i += 3)
        pieces.feed(QByteArrayView(bytes).sliced(i, qMin<qsizetype>(3, bytes.size() - i)));
    QVERIFY(whole.isUtf16Le());
    QVERIFY(pieces.isUtf16Le());

    Utf16LeEvidence unmarked;
    const QByteArray text("x\0y\0z\0", 6);
    // There is no mark here, so the verdict rests on where the zeros stand. The first piece is the
    // low byte of "x" alone and the second begins with its high byte; counting afresh from each
    // piece would put the zeros in the low places.
    unmarked.feed(QByteArrayView(text).first(1));
    unmarked.feed(QByteArrayView(text).sliced(1));
    QVERIFY(unmarked.isUtf16Le());
}

void TestTextDetection::strictUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("two-byte") << QByteArray("caf\xc3\xa9") << true;
    QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac") << true;
    QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x98\x80") << true;
    // F4 8F BF BF is U+10FFFF. One code point more is F4 90 80 80, which a row below wants
    // refused.
    QTest::newRow("largest code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("pure ASCII is not taken as UTF-8") << QByteArray("plain") << false;
    // The low bits of C0 AF give 2F, a slash that fits in one byte. The overlong three-byte and
    // four-byte rows spell the same 2F, and C1 BF spells 7F. UTF-8 allows only the shortest form.
    QTest::newRow("overlong two-byte") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong C1") << QByteArray("\xc1\xbf") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("overlong four-byte") << QByteArray("\xf0\x80\x80\xaf") << false;
    // ED A0 80 works out as D800, the first surrogate, which is no character on its own.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xf5\x80\x80\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
    // The verdict is asked for when the input has ended, so an unfinished character counts against
    // it. Between two feeds the same bytes would merely be waiting for the third.
    QTest::newRow("cut short at the end") << QByteArray("ok\xe2\x82") << false;
    QTest::newRow("code page 1251") << QByteArray("\xcf\xf0\xe8") << false;
}

void TestTextDetection::strictUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    Utf8Check check;
    check.feed(bytes);
    QCOMPARE(check.isNonAsciiUtf8(), utf8);

    // Fed a byte at a time, the verdict is the same.
    Utf8Check bytewise;
    // The view points at the loop variable, which lasts for one pass. Whatever the check carries
    // over to the next byte has to be its own copy.
    for (char c : bytes)
        bytewise.feed(QByteArrayView(&c, 1));
    QCOMPARE(bytewise.isNonAsciiUtf8(), utf8);
}

void TestTextDetection::utf8Scan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Counts the bytes before the first character that is wrong or unfinished. The cutShort column
    // is true only where further bytes could still complete that character, and nonAscii speaks of
    // the valid part alone: "ok" and C3 give 2, true, false.
    QTest::addColumn<int>("validLength");
    QTest::addColumn<bool>("cutShort");
    QTest::addColumn<bool>("nonAscii");
    QTest::newRow("empty") << QByteArray() << 0 << false << false;
    QTest::newRow("ASCII") << QByteArray("plain text\r\n") << 12 << false << false;
    QTest::newRow("NUL and DEL are ASCII") << QByteArray("a\0\x7f", 3) << 3 << false << false;
    QTest::newRow("two-byte") << QByteArray("caf\xc3\xa9") << 5 << false << true;
    QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac") << 3 << false << true;
    QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x98\x80") << 4 << false << true;
    // U+0080, U+0800 and U+10000, the first code points that need two, three and four bytes: 2 + 3
    // + 4 = 9.
    QTest::newRow("lowest of each length")
        << QByteArray("\xc2\x80\xe0\xa0\x80\xf0\x90\x80\x80") << 9 << false << true;
    QTest::newRow("highest of each length")
        << QByteArray("\xdf\xbf\xef\xbf\xbf\xf4\x8f\xbf\xbf") << 9 << false << true;
    // U+D7FF and U+E000, the neighbours of the surrogate range on either side.
    QTest::newRow("around the surrogates") << QByteArray("\xed\x9f\xbf\xee\x80\x80") << 6 << false
                                           << true;
    // U+FFFE, U+FDD0 and U+10FFFE are noncharacters, but their encoding is well formed, so all 3 +
    // 3 + 4 = 10 bytes count.
    QTest::newRow("noncharacters") << QByteArray("\xef\xbf\xbe\xef\xb7\x90\xf4\x8f\xbf\xbe") << 10
                                   << false << true;
    QTest::newRow("overlong slash C0") << QByteArray("a\xc0\xaf") << 1 << false << false;
    QTest::newRow("overlong C1") << QByteArray("\xc1\xbf") << 0 << false << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xe0\x80\xaf") << 0 << false << false;
    // E0 9F BF would be U+07FF, the last code point that fits in two bytes. After E0 the second
    // byte must therefore be at least A0.
    QTest::newRow("overlong three-byte, highest") << QByteArray("\xe0\x9f\xbf") << 0 << false << false;
    QTest::newRow("overlong four-byte") << QByteArray("\xf0\x80\x80\xaf") << 0 << false << false;
    QTest::newRow("overlong four-byte, highest") << QByteArray("\xf0\x8f\xbf\xbf") << 0 << false
                                                 << false;
    QTest::newRow("high surrogate") << QByteArray("ok\xed\xa0\x80") << 2 << false << false;
    QTest::newRow("low surrogate") << QByteArray("\xed\xbf\xbf") << 0 << false << false;
    // The halves D83D and DE00 encoded one by one. UTF-8 writes that character as the four bytes
    // F0 9F 98 80, so the scan stops at the first half.
    QTest::newRow("surrogate pair in six bytes")
        << QByteArray("\xed\xa0\xbd\xed\xb8\x80") << 0 << false << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << 0 << false << false;
    QTest::newRow("F5 lead") << QByteArray("\xf5\x80\x80\x80") << 0 << false << false;
    QTest::newRow("F8 five-byte form") << QByteArray("\xf8\x88\x80\x80\x80") << 0 << false << false;
    QTest::newRow("FE and FF") << QByteArray("\xfe\xff") << 0 << false << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << 1 << false << false;
    QTest::newRow("too many continuations") << QByteArray("\xc3\xa9\xa9") << 2 << false << true;
    // The missing byte is not at the end of the input: "z" stands in its place and no later byte
    // can mend that, so cutShort stays false.
    QTest::newRow("lead then ASCII") << QByteArray("\xe2\x82z") << 0 << false << false;
    QTest::newRow("valid before the bad byte") << QByteArray("\xd0\x96\xff") << 2 << false << true;
    QTest::newRow("two-byte cut short") << QByteArray("ok\xc3") << 2 << true << false;
    QTest::newRow("three-byte cut short after one") << QByteArray("\xe2") << 0 << true << false;
    QTest::newRow("three-byte cut short after two") << QByteArray("ok\xe2\x82") << 2 << true << false;
    QTest::newRow("four-byte cut short after three") << QByteArray("\xd0\x96\xf0\x9f\x98") << 2 << true
                                                     << true;
    // E0 80 is two bytes of three, but 80 can never follow E0. It is wrong already rather than cut
    // short, and the next two rows follow the same rule.
    QTest::newRow("cut short, already overlong") << QByteArray("\xe0\x80") << 0 << false << false;
    QTest::newRow("cut short, already a surrogate") << QByteArray("\xed\xa0") << 0 << false << false;
    QTest::newRow("cut short, already too high") << QByteArray("\xf4\x90\x80") << 0 << false << false;
    QTest::newRow("code page 1251") << QByteArray("\xcf\xf0\xe8") << 0 << false << false;
}

// The table, as it stands and after ASCII and Cyrillic that put it at every
// place of a vector step; each way of scanning alike.
void TestTextDetection::utf8Scan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, validLength);
    QFETCH(bool, cutShort);
    QFETCH(bool, nonAscii);
    // An unfinished character at the end leaves validLength below the size, so a cut-short input
    // is invalid as well.
    const bool valid = validLength == bytes.size();
    // The one-byte unit puts the row at each offset from 0 to 40, the two-byte unit at even
    // offsets up to 80, so the row starts at varied places of several 16-byte steps.
    for (int before = 0; before <= 40; ++before) {
        for (const QByteArray &unit : {QByteArray("a"), QByteArray("\xd0\x96")}) {
            const QByteArray head = unit.repeated(before);
            const QByteArray input = head + bytes;
            Utf8Validation::Scan want;
            // The head is valid by itself and only shifts the result. Three Cyrillic letters
            // before "ok" and E2 82 give 6 + 2 = 8, still cut short, and now non-ASCII because of
            // the head.
            want.validLength = head.size() + validLength;
            want.cutShort = cutShort;
            want.nonAscii = nonAscii || (before > 0 && unit.size() > 1);
            QCOMPARE(described(Utf8Validation::scanPlain(input)), described(want));
            QCOMPARE(described(Utf8Validation::scan(input)), described(want));
#if defined(__SSE2__)
            // Called by name so that it is tested whichever way scan takes.
            QCOMPARE(described(Utf8Validation::scanSse2(input)), described(want));
#endif
            QCOMPARE(Utf8Validation::isValid(input), valid);
        }
    }
}

// Where the plain scan and the one the program takes (and the SSE2 one by name)
// first disagree on a generated input; empty when they never do.
void TestTextDetection::utf8ScanWaysAgree()
{
    auto same = [](const Utf8Validation::Scan &a, const Utf8Validation::Scan &b) {
        return a.validLength == b.validLength && a.cutShort == b.cutShort && a.nonAscii == b.nonAscii;
    };
    QString firstDifference;
    for (const auto &[name, bytes] : FastPathInputs::generatedBytes()) {
        const Utf8Validation::Scan plain = Utf8Validation::scanPlain(bytes);
        Utf8Validation::Scan other = Utf8Validation::scan(bytes);
#if defined(__SSE2__)
        // The SSE2 result replaces the first one only when that agreed with the plain scan;
        // otherwise a difference already found would be overwritten.
        if (same(other, plain))
            other = Utf8Validation::scanSse2(bytes);
#endif
        if (!same(other, plain) && firstDifference.isEmpty())
            firstDifference = QStringLiteral("%1: %2, plain %3").arg(name, described(other), described(plain));
    }
    QCOMPARE(firstDifference, QString());
}

// Qt's decoder errs on exactly the byte strings found invalid: every string of
// one and two bytes, and of three and four after each lead byte of those lengths.
void TestTextDetection::utf8AsQtDecodes()
{
    // The bytes in hex go in front of the verdict, so both sides of a failed comparison name the
    // input, as in "c3a9 valid".
    auto verdict = [](QByteArrayView bytes, bool valid) {
        return bytes.toByteArray().toHex() + (valid ? " valid" : " invalid");
    };
    auto compare = [&verdict](QByteArrayView bytes) {
        // A failing QCOMPARE returns from this lambda only, not from the test. That is why the
        // loops below ask currentTestFailed and stop there.
        QCOMPARE(verdict(bytes, Utf8Validation::isValid(bytes)), verdict(bytes, qtFindsValid(bytes)));
    };
    for (int a = 0; a < 256; ++a) {
        const char one[1] = {char(a)};
        compare(QByteArrayView(one, 1));
        for (int b = 0; b < 256; ++b) {
            const char two[2] = {char(a), char(b)};
            compare(QByteArrayView(two, 2));
        }
        if (QTest::currentTestFailed())
            return;
    }
    for (int lead = 0xe0; lead <= 0xef; ++lead) {
        // The values run from 0x70 to 0xcf: the continuation range 80 to BF and sixteen values on
        // either side of it.
        for (int b = 0x70; b < 0xd0; ++b) {
            for (int c = 0x70; c < 0xd0; ++c) {
                const char three[3] = {char(lead), char(b), char(c)};
                compare(QByteArrayView(three, 3));
            }
        }
        if (QTest::currentTestFailed())
            return;
    }
    for (int lead = 0xf0; lead <= 0xf7; ++lead) {
        for (int b = 0x70; b < 0xd0; ++b) {
            // The last two bytes take only the values just outside and just inside both ends of
            // the continuation range, which keeps this to 16 strings for each lead and second
            // byte.
            for (int c : {0x7f, 0x80, 0xbf, 0xc0}) {
                for (int d : {0x7f, 0x80, 0xbf, 0xc0}) {
                    const char four[4] = {char(lead), char(b), char(c), char(d)};
                    compare(QByteArrayView(four, 4));
                }
            }
        }
    }
}

// The reader's check, fed in two pieces split anywhere (or a byte at a time),
// says what one scan of the whole says.
void TestTextDetection::utf8CheckAcrossChunks()
{
    const QByteArray mixed = FastPathInputs::mixedScripts().toUtf8();
    QList<QByteArray> inputs;
    // Each prefix comes as it is, with one continuation byte added, and with an encoded surrogate
    // added. A prefix may end inside a character, so the added BF can be a stray byte or the one
    // that was awaited, while the surrogate is invalid in either place.
    for (qsizetype n = 0; n <= mixed.size(); ++n)
        inputs << mixed.first(n) << mixed.first(n) + '\xbf' << mixed.first(n) + "\xed\xa0\x80";
    // Trying each split of an input takes time that grows with the square of its length, so the
    // seed files give 200 bytes at most. The cut may fall inside a character.
    for (const auto &[name, bytes] : FastPathInputs::seedFiles())
        inputs << bytes.left(200);
    for (const QByteArray &bytes : inputs) {
        const Utf8Validation::Scan whole = Utf8Validation::scan(bytes);
        const bool want = whole.validLength == bytes.size() && whole.nonAscii;
        // The first and last splits make one piece empty, and feeding an empty piece must leave
        // the state as it was.
        for (qsizetype split = 0; split <= bytes.size(); ++split) {
            Utf8Check check;
            check.feed(QByteArrayView(bytes).first(split));
            check.feed(QByteArrayView(bytes).sliced(split));
            // The input and the split stand on both sides of the comparison, so only the verdict
            // can differ and a failure shows where it happened.
            const QString where = QStringLiteral("%1 split at %2: ").arg(QString::fromLatin1(bytes.toHex())).arg(split);
            const QString utf8 = QStringLiteral("UTF-8"), not8 = QStringLiteral("not UTF-8");
            QCOMPARE(where + (check.isNonAsciiUtf8() ? utf8 : not8), where + (want ? utf8 : not8));
        }
        Utf8Check bytewise;
        for (char c : bytes)
            bytewise.feed(QByteArrayView(&c, 1));
        QCOMPARE(bytewise.isNonAsciiUtf8(), want);
    }
}

QTEST_GUILESS_MAIN(TestTextDetection)
#include "tst_textdetection.moc"
