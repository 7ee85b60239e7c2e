// Code-page decoding against the Windows tables, charsets and re-decoding.

#include "FastPathInputs.h"

#include "subtitles/CharsetNames.h"
#include "subtitles/CodePageDecoder.h"
#include "subtitles/SubtitleStore.h"
#include "basics/SystemCodePage.h"
#include "subtitles/UConversion.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <map>

namespace {

// The decoding half of a Windows "best fit" table.
struct WindowsTable
{
    // A byte with no entry here is one the table leaves undefined, and the test then expects
    // U+FFFD for it. Keys are int so that bytes from 0x80 up stay positive.
    std::map<int, char16_t> single;
    std::map<int, char16_t> pairs; // lead << 8 | trail
    bool isLead[256] = {};
};

// Returns false only when the file cannot be opened. A file that opens but holds no known section
// still gives true with empty maps, so the caller has to check that single was filled.
bool loadTable(quint16 codePage, WindowsTable &table)
{
    QFile file(QStringLiteral(QLT_TEST_DATA "/windows-codepages/bestfit%1.txt").arg(codePage));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Remembers which section the current row belongs to, since the rows themselves look alike.
    // Range stores nothing through this state: lead byte ranges are recognised by the text of
    // their comment instead.
    enum { None, Single, Range, Pairs } section = None;
    int lead = 0;
    while (!file.atEnd()) {
        // The raw line is kept beside the stripped one because two facts are read from its comment
        // part: the lead byte of a pair table and the marker of a lead byte range.
        const QByteArray raw = file.readLine();
        const qsizetype comment = raw.indexOf(';');
        const QByteArray line = (comment < 0 ? raw : raw.left(comment)).trimmed();
        const QList<QByteArray> words = line.simplified().split(' ');
        if (line.isEmpty())
            continue;
        const QByteArray &key = words.first();
        if (key == "MBTABLE") {
            section = Single;
        } else if (key == "DBCSRANGE") {
            section = Range;
        } else if (key == "DBCSTABLE") {
            section = Pairs;
            // The lead byte stands in the comment after "LeadByte =", which is ten characters
            // long, so adding 10 lands just past the equals sign. It applies to the rows that
            // follow until the next DBCSTABLE line.
            lead = raw.mid(raw.indexOf("LeadByte =") + 10).trimmed().toInt(nullptr, 16);
        } else if (key == "WCTABLE" || key == "ENDCODEPAGE") {
            // Rows after WCTABLE belong to the encoding direction and also begin with 0x. Without
            // this reset they would be stored as decoding entries and overwrite the right ones.
            section = None;
        } else if (words.size() >= 2 && key.startsWith("0x")) {
            const int a = key.toInt(nullptr, 16);
            const int b = words.at(1).toInt(nullptr, 16);
            // Has to be tested before the section, because here the two numbers are the first and
            // last lead byte, both inclusive, and not a code and its character.
            if (raw.contains("Lead Byte Range")) {
                for (int l = a; l <= b; ++l)
                    table.isLead[l] = true;
            } else if (section == Single) {
                table.single[a] = char16_t(b);
            } else if (section == Pairs) {
                // The shift binds tighter than the or, so lead 0x93 with trail 0xFA is stored
                // under 0x93FA. The test builds its lookup key in the same way.
                table.pairs[lead << 8 | a] = char16_t(b);
            }
        }
    }
    return true;
}

// Each call starts from a new empty string, so results never build up between calls, and a decoder
// that writes nothing shows up as empty text.
QString decode(QByteArrayView bytes, quint16 codePage)
{
    QString out;
    AnsiToWideInCodePage(bytes, codePage, out);
    return out;
}

// Makes differences visible that the glyphs would hide, such as combining marks or look-alike
// letters. For example "АБ" in Cyrillic becomes "410 411". A character outside the BMP shows as
// two units.
QString hexUnits(const QString &s)
{
    QStringList parts;
    for (QChar c : s)
        parts << QString::number(c.unicode(), 16);
    return parts.join(u' ');
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot once for each row that the slot of the
// same name with _data has added.
class TestCodePages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyByteAndPairMatchesWindows_data();
    void everyByteAndPairMatchesWindows();
    void singleByteTextIsDecodedByteByByte_data();
    void singleByteTextIsDecodedByteByByte();
    void byteTableAsTheConverter_data();
    void byteTableAsTheConverter();
    void realText_data();
    void realText();
    void decodingStopsAtNul();
    void unsupportedCodePageGivesEmptyText();
    void charsetToCodePage_data();
    void charsetToCodePage();
    void charsetDisplayName_data();
    void charsetDisplayName();
    void recodeFollowsCharset();
};

void TestCodePages::everyByteAndPairMatchesWindows_data()
{
    QTest::addColumn<quint16>("codePage");
    // The loop variable is quint16 because the type streamed into a row must match the column
    // type, and QFETCH must ask for that same type.
    for (quint16 cp : {874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        QTest::newRow(qPrintable(QString::number(cp))) << cp;
}

void TestCodePages::everyByteAndPairMatchesWindows()
{
    QFETCH(quint16, codePage);
    WindowsTable table;
    QVERIFY(loadTable(codePage, table));
    // With an empty table the loop below would expect U+FFFD for each byte, and the failure would
    // point at the decoder instead of at the data file.
    QVERIFY(!table.single.empty());

    // Starts at 1 because a zero byte ends decoding, which decodingStopsAtNul covers.
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        const QString got = decode(QByteArrayView(&byte, 1), codePage);
        const auto it = table.single.find(b);
        // A lead byte with nothing after it, or a byte the table leaves out, is U+FFFD.
        const QString want = (table.isLead[b] || it == table.single.end())
                                 ? QString(QChar(0xFFFD))
                                 : QString(QChar(it->second));
        QVERIFY2(got == want, qPrintable(QStringLiteral("byte %1: got %2, want %3")
                                             .arg(b, 2, 16).arg(hexUnits(got), hexUnits(want))));
    }

    // For the single-byte code pages no lead byte is expected, so this loop does nothing and the
    // byte loop above is the whole test.
    for (int lead = 0x80; lead < 256; ++lead) {
        if (!table.isLead[lead])
            continue;
        for (int trail = 1; trail < 256; ++trail) {
            const char pair[2] = {char(lead), char(trail)};
            const QString got = decode(QByteArrayView(pair, 2), codePage);
            const auto it = table.pairs.find(lead << 8 | trail);
            if (it != table.pairs.end()) {
                QVERIFY2(got == QString(QChar(it->second)),
                         qPrintable(QStringLiteral("pair %1 %2: got %3, want %4")
                                        .arg(lead, 2, 16).arg(trail, 2, 16)
                                        .arg(hexUnits(got)).arg(it->second, 4, 16)));
                continue;
            }
            // An undefined pair is U+FFFD; a byte that cannot end a pair is read
            // again on its own, so digits and punctuation are never swallowed.
            const QString alone = decode(QByteArrayView(pair + 1, 1), codePage);
            const bool asPair = got == QString(QChar(0xFFFD));
            const bool asTwo = got == QString(QChar(0xFFFD)) + alone;
            // Below 0x40 the trail must survive: an undefined lead followed by 0x31 has to give
            // U+FFFD and then "1". From 0x40 up either reading passes, one U+FFFD for the pair or
            // U+FFFD plus the trail read alone.
            QVERIFY2(asTwo || (asPair && trail >= 0x40),
                     qPrintable(QStringLiteral("undefined pair %1 %2: got %3")
                                    .arg(lead, 2, 16).arg(trail, 2, 16).arg(hexUnits(got))));
        }
    }
}

void TestCodePages::singleByteTextIsDecodedByteByByte_data()
{
    QTest::addColumn<quint16>("codePage");
    for (quint16 cp : {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})
        QTest::newRow(qPrintable(QString::number(cp))) << cp;
}

// Every byte in one text, in both directions, decodes as the bytes do alone.
void TestCodePages::singleByteTextIsDecodedByteByByte()
{
    QFETCH(quint16, codePage);
    QByteArray bytes;
    QString want;
    for (int b = 1; b < 256; ++b) {
        const char byte = char(b);
        bytes += byte;
        want += decode(QByteArrayView(&byte, 1), codePage);
    }
    // One unit for each of the 255 bytes. The reversed comparison below relies on this, since
    // reversing the text matches reversing the bytes only when a byte gives exactly one unit.
    QCOMPARE(want.size(), 255);
    QCOMPARE(hexUnits(decode(bytes, codePage)), hexUnits(want));
    // Reversing swaps each pair of neighbours, so a base letter and a combining mark meet in both
    // orders. A decoder that composed them or looked at the previous byte would differ in one
    // direction.
    std::reverse(bytes.begin(), bytes.end());
    std::reverse(want.begin(), want.end());
    QCOMPARE(hexUnits(decode(bytes, codePage)), hexUnits(want));
}

void TestCodePages::byteTableAsTheConverter_data()
{
    // Shares the rows so that both tests cover the same single-byte code pages; a page added there
    // is tested here too.
    singleByteTextIsDecodedByteByByte_data();
}

// A code page of one byte a character decodes by its table, bytes and system
// text alike, exactly as the converter decodes the same bytes.
void TestCodePages::byteTableAsTheConverter()
{
    QFETCH(quint16, codePage);
    CodePageDecoder *decoder = CodePageDecoder::forCodePage(codePage);
    QVERIFY(decoder);
    // Checked first because the comparison below is meant to set the byte table against the
    // converter, which needs a decoder that has such a table.
    QVERIFY(decoder->singleByteTable());
    QString firstDifference;
    for (const auto &[name, bytes] : FastPathInputs::variedBytes()) {
        // Both strings start with "x" to check that decoding appends: if one of the two paths
        // replaced the earlier content, the results would differ.
        QString table = QStringLiteral("x"), converter = QStringLiteral("x");
        decoder->appendDecoded(bytes, table);
        decoder->appendDecodedByConverter(bytes, converter);
        // Only the first difference is kept, so one fault gives one short message. The loops run
        // on, and the comparison at the end fails if anything was recorded.
        if (table != converter && firstDifference.isEmpty())
            firstDifference = name + QStringLiteral(": ") + hexUnits(table) + QStringLiteral(", converter ")
                              + hexUnits(converter);
    }
    // Both buffers live outside the loop and are reused for each text, so content left from an
    // earlier, longer text would show as a difference.
    QByteArray scratch, bytes;
    for (const auto &[name, text] : FastPathInputs::generatedTexts()) {
        QString table, converter;
        // The direct route from system text must equal the two-step route below, which first turns
        // the text into system code page bytes and then runs the converter on them.
        decoder->appendDecodedSystemText(text, scratch, table);
        SystemCodePage::fromUnicode(text, bytes);
        decoder->appendDecodedByConverter(bytes, converter);
        if (table != converter && firstDifference.isEmpty())
            firstDifference = QStringLiteral("system text ") + name;
    }
    QCOMPARE(firstDifference, QString());
}

// Rows name a charset and not a code page, so each one checks the charset mapping and the decoding
// together. For example 204 maps to 1251, where byte CF is U+041F.
void TestCodePages::realText_data()
{
    QTest::addColumn<quint8>("charset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("Cyrillic 1251") << quint8(204) << QByteArray::fromHex("cff0e8e2e5f22c20ece8f021")
                                   << QStringLiteral("Привет, мир!");
    QTest::newRow("Greek 1253") << quint8(161) << QByteArray::fromHex("cafcf3ece520e1e3e1f0dc")
                                << QStringLiteral("Κόσμε αγαπά");
    // Hebrew points stay separate characters after their letters.
    QTest::newRow("Hebrew 1255 with points") << quint8(177) << QByteArray::fromHex("f9c8ecc9e5ed")
                                             << QString::fromUtf16(u"\u05E9\u05B8\u05DC\u05B9\u05D5\u05DD");
    QTest::newRow("Arabic 1256") << quint8(178) << QByteArray::fromHex("e3d1cdc8c7")
                                 << QStringLiteral("مرحبا");
    QTest::newRow("Thai 874") << quint8(222) << QByteArray::fromHex("cac7d1cab4d5")
                              << QStringLiteral("สวัสดี");
    // Vietnamese tone marks are combining characters and are not composed.
    QTest::newRow("Vietnamese 1258") << quint8(163) << QByteArray::fromHex("5469eaec6e67205669eaf274")
                                     << QString::fromUtf16(u"Ti\u00EA\u0301ng Vi\u00EA\u0323t");
    // Twelve bytes give six characters. The second pair, 96 7B, has a trail byte that is "{" in
    // ASCII, so losing the pairing would show at once.
    QTest::newRow("Japanese 932") << quint8(128) << QByteArray::fromHex("93fa967b8cea82cc8e9a968b")
                                  << QStringLiteral("日本語の字幕");
    // These bytes are characters on their own in 932, not lead bytes, so two bytes give two
    // characters.
    QTest::newRow("Japanese 932 half-width kana") << quint8(128) << QByteArray::fromHex("b6c5")
                                                  << QStringLiteral("ｶﾅ");
    QTest::newRow("Chinese GBK 936") << quint8(134) << QByteArray::fromHex("d6d0cec4d7d6c4bb")
                                     << QStringLiteral("中文字幕");
    // The same text as the 936 row from different bytes, so mixing up the two Chinese code pages
    // fails one of the rows.
    QTest::newRow("Chinese Big5 950") << quint8(136) << QByteArray::fromHex("a4a4a4e5a672b9f5")
                                      << QStringLiteral("中文字幕");
    QTest::newRow("Korean 949") << quint8(129) << QByteArray::fromHex("c7d1b1b9beee")
                                << QStringLiteral("한국어");
    QTest::newRow("Korean 949 extended, Johab charset") << quint8(130) << QByteArray::fromHex("8141")
                                                        << QStringLiteral("갂");
    QTest::newRow("Central European 1250") << quint8(238) << QByteArray::fromHex("9e6c759d6f75e86bfd")
                                           << QStringLiteral("žluťoučký");
    QTest::newRow("Turkish 1254") << quint8(162) << QByteArray::fromHex("c7616cfdfe6d61")
                                  << QStringLiteral("Çalışma");
    QTest::newRow("Baltic 1257") << quint8(186) << QByteArray::fromHex("c0e869fb")
                                 << QStringLiteral("Ąčiū");
    // Bytes 80 and 9F are the euro sign and Y with diaeresis in 1252 but control characters in
    // Latin-1, so a plain Latin-1 conversion would fail here.
    QTest::newRow("Western 1252") << quint8(0) << QByteArray::fromHex("c0c1c2809f")
                                  << QStringLiteral("ÀÁÂ€Ÿ");
    QTest::newRow("charset 204: C0 C1 C2") << quint8(204) << QByteArray::fromHex("c0c1c2")
                                           << QStringLiteral("АБВ");
    QTest::newRow("charset 255 is not OEM") << quint8(255) << QByteArray::fromHex("c0c1c2")
                                            << QStringLiteral("ÀÁÂ");
    QTest::newRow("charset 3 decodes as 1252") << quint8(3) << QByteArray::fromHex("c0c1c2")
                                               << QStringLiteral("ÀÁÂ");
}

void TestCodePages::realText()
{
    QFETCH(quint8, charset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(hexUnits(decode(bytes, CharsetToCodePage(charset))), hexUnits(text));
}

void TestCodePages::decodingStopsAtNul()
{
    // The length is passed explicitly so that the view includes the zero byte and the two letters
    // after it; a view made from the literal alone would end at the zero.
    QCOMPARE(decode(QByteArrayView("ab\0cd", 5), 1252), QStringLiteral("ab"));
    QCOMPARE(decode(QByteArrayView("\0cd", 3), 1251), QString());
    QCOMPARE(decode(QByteArrayView(), 1251), QString());
}

void TestCodePages::unsupportedCodePageGivesEmptyText()
{
    // Code page 0 is not replaced by a default, and bytes that are plain ASCII still give no text
    // when the code page is unsupported.
    QCOMPARE(decode("abc", 437), QString());
    QCOMPARE(decode("abc", 0), QString());
}

void TestCodePages::charsetToCodePage_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("codePage");
    // Pairs of charset and expected code page. Charset 3 stands for values without a code page of
    // their own, which fall back to 1252, and 130 shares 949 with 129.
    const int table[][2] = {{0, 1252},    {1, 1252},    {2, 1252},    {3, 1252},    {77, 1252},
                            {128, 932},   {129, 949},   {130, 949},   {134, 936},   {136, 950},
                            {161, 1253},  {162, 1254},  {163, 1258},  {177, 1255},  {178, 1256},
                            {186, 1257},  {204, 1251},  {222, 874},   {238, 1250},  {255, 1252}};
    for (const auto &row : table)
        QTest::newRow(qPrintable(QString::number(row[0]))) << row[0] << row[1];
}

void TestCodePages::charsetToCodePage()
{
    QFETCH(int, charset);
    QFETCH(int, codePage);
    QCOMPARE(int(CharsetToCodePage(quint8(charset))), codePage);
}

void TestCodePages::charsetDisplayName_data()
{
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("name");
    const struct { int charset; const char *name; } table[] = {
        {0, "Western"},    {1, "Windows Default"}, {2, "Symbol"},  {77, "Macintosh"},
        {128, "Japanese"}, {129, "Korean"},        {130, "Korean"}, {134, "Chinese"},
        {136, "Chinese"},  {161, "Greek"},         {162, "Turkish"}, {163, "Vietnamese"},
        {177, "Hebrew"},   {178, "Arabic"},        {186, "Baltic"},  {204, "Cyrillic"},
        {222, "Thai"},     {238, "Central European"}, {255, "OEM/DOS"},
        {3, "(unchanged)"}, {100, "(unchanged)"}};
    for (const auto &row : table)
        QTest::newRow(qPrintable(QString::number(row.charset)))
            << row.charset << QString::fromLatin1(row.name);
}

void TestCodePages::charsetDisplayName()
{
    QFETCH(int, charset);
    QFETCH(QString, name);
    // The marker is set before the call, so the rows for 3 and 100 prove that an unknown charset
    // leaves the caller's string as it was.
    QString result = QStringLiteral("(unchanged)");
    CharsetDisplayName(quint8(charset), result);
    QCOMPARE(result, name);
}

void TestCodePages::recodeFollowsCharset()
{
    SubtitleStore store;
    store.Subt1.resize(3);
    // Latin-1 gives each byte a character of the same value, C0 becoming U+00C0. The line break
    // sits in the middle to check that it survives recoding and that the text after it is decoded
    // too.
    store.Subt1[0].TextOrig = QString::fromLatin1("\xc0\xc1\xc2\n\r\xc3");
    // An empty original must clear the old Text and not be skipped, or the stale line would stay.
    store.Subt1[1].TextOrig = QString();
    store.Subt1[1].Text = QStringLiteral("stale");
    store.Subt1[2].TextOrig = QStringLiteral("untouched");
    store.Subt1[2].Text = QStringLiteral("keep");
    store.Cnt1 = 3;

    // The first argument is the number of lines to recode, so 2 handles indexes 0 and 1 and leaves
    // index 2 alone although the store holds three.
    store.RecodeSubtitles(2, CharsetToCodePage(204));
    QCOMPARE(store.Subt1[0].Text, QStringLiteral("АБВ\n\rГ"));
    QCOMPARE(store.Subt1[1].Text, QString());
    QCOMPARE(store.Subt1[2].Text, QStringLiteral("keep")); // beyond the count
    // The original must stay unchanged, because it is the source for each later recoding.
    QCOMPARE(store.Subt1[0].TextOrig, QString::fromLatin1("\xc0\xc1\xc2\n\r\xc3"));

    // Going back to 1252 works only from TextOrig; the Cyrillic letters now in Text no longer
    // match the original characters.
    store.RecodeSubtitles(3, CharsetToCodePage(0));
    QCOMPARE(store.Subt1[0].Text, QString::fromLatin1("\xc0\xc1\xc2\n\r\xc3"));
    QCOMPARE(store.Subt1[2].Text, QStringLiteral("untouched"));

    store.Subt1[0].Text = QStringLiteral("as is");
    // A count of zero must leave even the first line alone, though its Text now differs from what
    // recoding would give.
    store.RecodeSubtitles(0, CharsetToCodePage(204));
    QCOMPARE(store.Subt1[0].Text, QStringLiteral("as is"));
}

// Runs the tests with a core application and no GUI. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCodePages)
#include "tst_codepages.moc"
