// The SubRip reader: acceptance, the walk over the lines, tags, times and the
// encodings of a file.

#include "FastPathInputs.h"

#include "basics/IntegerText.h"
#include "basics/Utf16Search.h"
#include "subtitles/SubtitleStore.h"
#include "subtitles/UConversion.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// count cues "k / 00:00:01,000 --> 00:00:02,000 / <text> k" in an encoding;
// in UTF-16, over a megabyte from 12,000 of them on.
QByteArray encodedCues(int count, const QString &text, QStringConverter::Encoding encoding)
{
    QString cues;
    for (int k = 1; k <= count; ++k)
        cues += QStringLiteral("%1\r\n00:00:01,000 --> 00:00:02,000\r\n%2 %1\r\n\r\n").arg(k).arg(text);
    return QStringEncoder(encoding)(cues);
}

// One line a cue: "show-hide styles 'text'", and " <- 'orig'" when the undecoded
// text differs. Times in milliseconds; the line break LF CR shows as "|".
QStringList describe(const SubtitleStore &store)
{
    QStringList out;
    for (std::size_t i = 0; i < store.Cnt1 && i < store.Subt1.size(); ++i) {
        const TSubT &cue = store.Subt1[i];
        QString styles;
        const char *letters = "bius";
        for (int bit = 0; bit < 4; ++bit) {
            if (cue.Style & (1 << bit))
                styles += QLatin1Char(letters[bit]);
        }
        auto shown = [](QString s) { return s.replace(QStringLiteral("\n\r"), QStringLiteral("|")); };
        QString line = QStringLiteral("%1-%2 %3 '%4'")
                           .arg(qRound64(cue.Show * MSecsPerDay))
                           .arg(qRound64(cue.Hide * MSecsPerDay))
                           .arg(styles.isEmpty() ? QStringLiteral("-") : styles, shown(cue.Text));
        if (cue.TextOrig != cue.Text)
            line += QStringLiteral(" <- '%1'").arg(shown(cue.TextOrig));
        out << line;
    }
    return out;
}

// A SubRip time line from second to second + 1, in whole seconds.
QByteArray timeLine(int second)
{
    auto time = [](int s) {
        return QStringLiteral("00:%1:%2,000").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    };
    return (time(second) + QStringLiteral(" --> ") + time(second + 1)).toLatin1();
}

// The numbers of the entries no cue filled, as ranges: "2, 4-9".
QString holes(const SubtitleStore &store)
{
    QStringList ranges;
    const int count = int(qMin<std::size_t>(store.Cnt1, store.Subt1.size()));
    for (int i = 0; i < count; ++i) {
        if (!store.Subt1[std::size_t(i)].Hole)
            continue;
        int last = i;
        while (last + 1 < count && store.Subt1[std::size_t(last + 1)].Hole)
            ++last;
        ranges << (last == i ? QString::number(i + 1) : QStringLiteral("%1-%2").arg(i + 1).arg(last + 1));
        i = last;
    }
    return ranges.join(QStringLiteral(", "));
}

// count empty entries, as describe() shows them.
QStringList emptyEntries(int count)
{
    return QStringList(count, QStringLiteral("0-0 - ''"));
}

} // namespace

class TestReader : public QObject
{
    Q_OBJECT

private:
    QString writeFile(const QByteArray &bytes, const QString &name = QStringLiteral("cues.srt"));
    QTemporaryDir m_dir;

private Q_SLOTS:
    void parseTimeCode_data();
    void parseTimeCode();
    void integerText_data();
    void integerText();
    void walk_data();
    void walk();
    void holesAreMarked_data();
    void holesAreMarked();
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void largeFilesAreReadWhole_data();
    void largeFilesAreReadWhole();
    void fileWithoutCueKeepsList();
    void laterLoadStartsFromEmptyList();
    void unreadableFileIsAnError();
    void everyLineOfALongFileIsExamined();
    void jumpsBetweenHighAndLowNumbers();
    void listKeepsNoSpareRoom_data();
    void listKeepsNoSpareRoom();
    void failures_data();
    void failures();
    void nameThatIsNotUtf8();
    void lineAcrossManyChunks_data();
    void lineAcrossManyChunks();
    void unicodeFileKeepsTextThroughRecode();
    void textThatDecodesToItselfIsHeldOnce_data();
    void textThatDecodesToItselfIsHeldOnce();
    void codePageTextAsTheDecoderGivesIt_data();
    void codePageTextAsTheDecoderGivesIt();
    void lineSearchWaysAgree();
    void unitSearchWaysAgree();
};

QString TestReader::writeFile(const QByteArray &bytes, const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture file");
    return path;
}

void TestReader::parseTimeCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("msecs");
    QTest::newRow("comma") << QStringLiteral("00:00:01,500") << qint64(1500);
    QTest::newRow("point") << QStringLiteral("00:00:01.500") << qint64(1500);
    QTest::newRow("all fields") << QStringLiteral("12:34:56,789") << qint64(45296789);
    QTest::newRow("last moment of a day") << QStringLiteral("23:59:59,999") << qint64(86399999);
    QTest::newRow("trimmed") << QStringLiteral("\t 00:00:02,000 \r") << qint64(2000);
    QTest::newRow("any separators") << QStringLiteral("00h01m02s003") << qint64(62003);
    QTest::newRow("coordinates ignored") << QStringLiteral("00:00:04,000  X1:40 X2:600") << qint64(4000);
    QTest::newRow("short milliseconds") << QStringLiteral("00:00:01,5") << qint64(1005);
    QTest::newRow("space before a field") << QStringLiteral("00: 1:00,000") << qint64(60000);
    QTest::newRow("one-digit hours") << QStringLiteral("0:00:01,500") << qint64(0);
    QTest::newRow("24 hours") << QStringLiteral("24:00:00,000") << qint64(0);
    QTest::newRow("60 minutes") << QStringLiteral("00:60:00,000") << qint64(0);
    QTest::newRow("60 seconds") << QStringLiteral("00:00:60,000") << qint64(0);
    QTest::newRow("no milliseconds") << QStringLiteral("00:00:01") << qint64(0);
    QTest::newRow("letters") << QStringLiteral("ab:cd:ef,ghi") << qint64(0);
    QTest::newRow("empty") << QString() << qint64(0);
}

void TestReader::parseTimeCode()
{
    QFETCH(QString, text);
    QFETCH(qint64, msecs);
    QCOMPARE(SubtitleStore::ParseTimeCode(text), msecs / MSecsPerDay);
}

void TestReader::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << QStringLiteral("42") << true << 42;
    QTest::newRow("leading zeros") << QStringLiteral("007") << true << 7;
    QTest::newRow("plus") << QStringLiteral("+5") << true << 5;
    QTest::newRow("minus") << QStringLiteral("-5") << true << -5;
    QTest::newRow("leading spaces") << QStringLiteral("  5") << true << 5;
    QTest::newRow("dollar hex") << QStringLiteral("$1F") << true << 31;
    QTest::newRow("0x hex") << QStringLiteral("0x1f") << true << 31;
    QTest::newRow("0X hex") << QStringLiteral("0X10") << true << 16;
    QTest::newRow("largest") << QStringLiteral("2147483647") << true << 2147483647;
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << true << int(-2147483648LL);
    QTest::newRow("hex uses all bits") << QStringLiteral("$FFFFFFFF") << true << -1;
    QTest::newRow("too large") << QStringLiteral("2147483648") << false << 0;
    QTest::newRow("hex too large") << QStringLiteral("$100000000") << false << 0;
    QTest::newRow("trailing space") << QStringLiteral("5 ") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("sign only") << QStringLiteral("-") << false << 0;
    QTest::newRow("prefix only") << QStringLiteral("0x") << false << 0;
    QTest::newRow("fraction") << QStringLiteral("1.0") << false << 0;
    QTest::newRow("words") << QStringLiteral("1 year") << false << 0;
}

void TestReader::integerText()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    qint32 got = 0;
    QCOMPARE(ParseIntegerText(text, got), ok);
    if (ok)
        QCOMPARE(got, value);
}

void TestReader::walk_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QStringList>("cues");

    const QByteArray threeCues = "1\r\n00:00:01,500 --> 00:00:04,000\r\nOne\r\n\r\n"
                                 "2\r\n00:00:05,000 --> 00:00:06,000\r\nTwo\r\n\r\n"
                                 "3\r\n00:00:07,000 --> 00:00:08,000\r\nThree\r\n";
    QTest::newRow("well formed") << threeCues << 1
                                 << QStringList{"1500-4000 - 'One'", "5000-6000 - 'Two'",
                                                "7000-8000 - 'Three'"};
    QTest::newRow("two lines, blank line dropped")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nfirst\n\n  second  \n") << 1
        << QStringList{"1000-2000 - 'first|second'"};
    QTest::newRow("trailing blank lines add nothing")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nlast\n\n\n\n") << 1
        << QStringList{"1000-2000 - 'last'"};
    QTest::newRow("italic on second line styles the cue")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nplain\n<i>slanted</i>\n") << 1
        << QStringList{"1000-2000 i 'plain|slanted'"};
    QTest::newRow("upper-case tag stays")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n<I>loud</I>\n") << 1
        << QStringList{"1000-2000 - '<I>loud</I>'"};
    QTest::newRow("second span keeps its tags")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n<i>a</i> b <i>c</i>\n") << 1
        << QStringList{"1000-2000 i 'a b <i>c</i>'"};
    QTest::newRow("tags only add style, no text")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n<b></b>\nword\n") << 1
        << QStringList{"1000-2000 b 'word'"};
    QTest::newRow("all four tags, other tags stay")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n<u><s><font color=red>x</font></s></u>\n")
        << 1 << QStringList{"1000-2000 us '<font color=red>x</font>'"};
    QTest::newRow("time line without arrow")
        << QByteArray("1\n0000:00:03,000\ntext\n") << 1 << QStringList{"0-3000 - 'text'"};
    QTest::newRow("bad times read as 0")
        << QByteArray("1\n0:00:01,500 --> 24:00:00,000\ntext\n") << 1
        << QStringList{"0-0 - 'text'"};
    QTest::newRow("point separator, coordinates")
        << QByteArray("1\n00:00:01.500 --> 00:00:04.000 X1:10 X2:20 Y1:30 Y2:40\ntext\n") << 1
        << QStringList{"1500-4000 - 'text'"};
    QTest::newRow("title and blank lines before the first cue")
        << QByteArray("My Film\n\n\n1\n00:00:01,000 --> 00:00:02,000\ntext\n") << 1
        << QStringList{"1000-2000 - 'text'"};
    QTest::newRow("gap in numbering")
        << QByteArray("4\n00:00:01,000 --> 00:00:02,000\nfour\n\n6\n00:00:03,000 --> 00:00:04,000\nsix\n")
        << 1
        << QStringList{"0-0 - ''", "0-0 - ''", "0-0 - ''", "1000-2000 - 'four'", "0-0 - ''",
                       "3000-4000 - 'six'"};
    // Numbers that do not go above the last cue taken are labels: 4 and 5 after
    // 10 are the cues after it.
    QTest::newRow("numbering jumps ahead and back")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                      "3\n00:00:05,000 --> 00:00:06,000\nc\n\n10\n00:00:07,000 --> 00:00:08,000\nj\n\n"
                      "4\n00:00:09,000 --> 00:00:10,000\nd\n\n5\n00:00:11,000 --> 00:00:12,000\ne\n")
        << 1
        << QStringList{"1000-2000 - 'a'", "3000-4000 - 'b'", "5000-6000 - 'c'"} + emptyEntries(6)
               + QStringList{"7000-8000 - 'j'", "9000-10000 - 'd'", "11000-12000 - 'e'"};
    QTest::newRow("next number inside a cue's text")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\none\n2\n00:00:03,000 --> 00:00:04,000\n") << 1
        << QStringList{"1000-2000 - 'one'", "3000-4000 - ''"};
    QTest::newRow("numbering from 0 keeps its first cue")
        << QByteArray("0\n00:00:01,000 --> 00:00:02,000\nzero\n\n"
                      "1\n00:00:03,000 --> 00:00:04,000\none\n\n2\n00:00:05,000 --> 00:00:06,000\ntwo\n")
        << 1 << QStringList{"1000-2000 - 'zero'", "3000-4000 - 'one'", "5000-6000 - 'two'"};
    QTest::newRow("a lone 0 is passed over")
        << QByteArray("0\n\n1\n00:00:03,000 --> 00:00:04,000\none\n") << 1
        << QStringList{"3000-4000 - 'one'"};
    QTest::newRow("missing cue number leaves an empty entry")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\none\n\n3\n00:00:05,000 --> 00:00:06,000\nthree\n\n"
                      "4\n00:00:07,000 --> 00:00:08,000\nfour\n")
        << 1 << QStringList{"1000-2000 - 'one'", "0-0 - ''", "5000-6000 - 'three'", "7000-8000 - 'four'"};
    QTest::newRow("number then time line inside a cue's text starts a cue")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\none\n 3 \r\n00:00:05,000 --> 00:00:06,000\nthree\n")
        << 1 << QStringList{"1000-2000 - 'one'", "0-0 - ''", "5000-6000 - 'three'"};
    QTest::newRow("number not followed by a time line stays text")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nhello\n3\nworld\n5\n\n") << 1
        << QStringList{"1000-2000 - 'hello|3|world|5'"};
    QTest::newRow("number after a number-only text line")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nt\n5\n4\n00:00:03,000 --> 00:00:04,000\nfour\n")
        << 1 << QStringList{"1000-2000 - 't|5'", "0-0 - ''", "0-0 - ''", "3000-4000 - 'four'"};
    QTest::newRow("trailing cue 0 keeps the list")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                      "0\n00:00:05,000 --> 00:00:06,000\nzero\n")
        << 1 << QStringList{"1000-2000 - 'a'", "3000-4000 - 'b'", "5000-6000 - 'zero'"};
    QTest::newRow("65536 and its multiples count as 0")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n131072\n00:00:05,000 --> 00:00:06,000\nz\n")
        << 1 << QStringList{"1000-2000 - 'a'", "5000-6000 - 'z'"};
    QTest::newRow("numbering that goes down takes the next places")
        << QByteArray("3\n00:00:01,000 --> 00:00:02,000\nthree\n\n2\n00:00:03,000 --> 00:00:04,000\ntwo\n\n"
                      "1\n00:00:05,000 --> 00:00:06,000\none\n\n3\n00:00:07,000 --> 00:00:08,000\nnew\n")
        << 1
        << QStringList{"0-0 - ''", "0-0 - ''", "1000-2000 - 'three'", "3000-4000 - 'two'",
                       "5000-6000 - 'one'", "7000-8000 - 'new'"};
    // A number without a time line after it still sets the length, so an entry
    // it wrote is dropped by a lower cue.
    QTest::newRow("entries dropped by a lower number come back empty")
        << QByteArray("2\nno time\nold\n1\n00:00:03,000 --> 00:00:04,000\none\n\n"
                      "3\n00:00:05,000 --> 00:00:06,000\nthree\n")
        << 1 << QStringList{"3000-4000 - 'one'", "0-0 - ''", "5000-6000 - 'three'"};
    QTest::newRow("a dropped entry taken again without a time line is empty")
        << QByteArray("2\nno time\nold\n1\n00:00:03,000 --> 00:00:04,000\na\n2\n") << 1
        << QStringList{"3000-4000 - 'a'", "0-0 - ''"};
    QTest::newRow("a year stays text")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nIn the year\n1999\n") << 1
        << QStringList{"1000-2000 - 'In the year|1999'"};

    // Numbering that goes back: a number not above the last cue taken is only a
    // label, and the cue is the next one.
    QByteArray fiveParts;
    QStringList fivePartsCues;
    int second = 1;
    for (const int partLength : {3, 2, 4, 1, 3}) {
        for (int k = 1; k <= partLength; ++k, second += 2) {
            const QByteArray text = "part cue " + QByteArray::number(second);
            fiveParts += QByteArray::number(k) + "\r\n" + timeLine(second) + "\r\n" + text + "\r\n\r\n";
            fivePartsCues << QStringLiteral("%1-%2 - '%3'").arg(second * 1000).arg(second * 1000 + 1000)
                                 .arg(QString::fromLatin1(text));
        }
    }
    QTest::newRow("numbering restarts in five parts") << fiveParts << 1 << fivePartsCues;
    QTest::newRow("1, 2, 1, 2 keeps four")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                      "1\n00:00:05,000 --> 00:00:06,000\nc\n\n2\n00:00:07,000 --> 00:00:08,000\nd\n")
        << 1
        << QStringList{"1000-2000 - 'a'", "3000-4000 - 'b'", "5000-6000 - 'c'", "7000-8000 - 'd'"};
    QTest::newRow("a number above the last leaves a gap")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                      "1\n00:00:05,000 --> 00:00:06,000\nc\n\n5\n00:00:07,000 --> 00:00:08,000\ne\n")
        << 1
        << QStringList{"1000-2000 - 'a'", "3000-4000 - 'b'", "5000-6000 - 'c'", "0-0 - ''",
                       "7000-8000 - 'e'"};
    // Only a number with a time line after it counts as the last cue taken.
    QTest::newRow("a number without a time line is not counted")
        << QByteArray("2\nno time\ntwo\n1\n00:00:01,000 --> 00:00:02,000\none\n\n"
                      "1\n00:00:03,000 --> 00:00:04,000\nagain\n")
        << 1 << QStringList{"1000-2000 - 'one'", "3000-4000 - 'again'"};
    // The text of a cue taken under a label ends at the number of the entry after
    // it, not at its label's next number: a year stays text.
    QTest::newRow("a year alone as text after a repeated number")
        << QByteArray("1998\n00:00:01,000 --> 00:00:02,000\nfirst\n\n"
                      "1998\n00:00:03,000 --> 00:00:04,000\nIn the year\n1999\n")
        << 1
        << emptyEntries(1997)
               + QStringList{"1000-2000 - 'first'", "3000-4000 - 'In the year|1999'"};
    QTest::newRow("a cue after cue 65535 ends the walk")
        << QByteArray("65535\n00:00:01,000 --> 00:00:02,000\nlast\n\n1\n00:00:03,000 --> 00:00:04,000\n"
                      "after\n\n00:00:05,000 --> 00:00:06,000\nmore\n")
        << 1 << emptyEntries(65534) + QStringList{"1000-2000 - 'last'"};
    QTest::newRow("a time line after cue 65535 ends the walk")
        << QByteArray("65535\n00:00:01,000 --> 00:00:02,000\nlast\n\n00:00:03,000 --> 00:00:04,000\n"
                      "after\n")
        << 1 << emptyEntries(65534) + QStringList{"1000-2000 - 'last'"};

    // Missing numbers: a time line outside a cue's text, or after a blank line of
    // its text, starts the next cue.
    QTest::newRow("a file without number lines")
        << QByteArray("00:00:01,000 --> 00:00:02,000\nfirst\n\n00:00:03,000 --> 00:00:04,000\n"
                      "second\nline\n\n\n00:00:05,000 --> 00:00:06,000\nthird\n")
        << 1 << QStringList{"1000-2000 - 'first'", "3000-4000 - 'second|line'", "5000-6000 - 'third'"};
    QTest::newRow("a cue whose number line is missing")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\none\n\n00:00:03,000 --> 00:00:04,000\ntwo\n\n"
                      "3\n00:00:05,000 --> 00:00:06,000\nthree\n")
        << 1 << QStringList{"1000-2000 - 'one'", "3000-4000 - 'two'", "5000-6000 - 'three'"};
    QTest::newRow("a title, then a cue without its number")
        << QByteArray("My Film\n00:00:01,000 --> 00:00:02,000\none\n\n2\n00:00:03,000 --> 00:00:04,000\ntwo\n")
        << 1 << QStringList{"1000-2000 - 'one'", "3000-4000 - 'two'"};
    QTest::newRow("a blank line then a time line inside a cue's text")
        << QByteArray("4\n00:00:01,000 --> 00:00:02,000\nfour\n \t\n00:00:03,000 --> 00:00:04,000\n<i>five</i>\n")
        << 1 << emptyEntries(3) + QStringList{"1000-2000 - 'four'", "3000-4000 i 'five'"};
    QTest::newRow("a time line right after text stays text")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\none\n00:00:03,000 --> 00:00:04,000\nmore\n")
        << 1 << QStringList{"1000-2000 - 'one|00:00:03,000 --> 00:00:04,000|more'"};
    QTest::newRow("a blank time line is not a blank line of the text")
        << QByteArray("1\n\n00:00:03,000 --> 00:00:04,000\nmore\n")
        << 1 << QStringList{"0-0 - '00:00:03,000 --> 00:00:04,000|more'"};
    QTest::newRow("hexadecimal cue number")
        << QByteArray("$2\n00:00:01,000 --> 00:00:02,000\nsecond\n") << 1
        << QStringList{"0-0 - ''", "1000-2000 - 'second'"};
    QTest::newRow("no time line")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nfirst\n2") << 1
        << QStringList{"1000-2000 - 'first'", "0-0 - ''"};
    QTest::newRow("CR line breaks") << QByteArray("1\r00:00:01,000 --> 00:00:02,000\ra\rb\r") << 1
                                    << QStringList{"1000-2000 - 'a|b'"};
    QTest::newRow("NUL ends the text")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nseen\0\nunseen\n", 45) << 1
        << QStringList{"1000-2000 - 'seen'"};
    QTest::newRow("code page 1251")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\xc2 <i>\xe3\xe4</i>\n") << 204
        << QStringList{"1000-2000 i '\u0410\u0411\u0412 \u0433\u0434' <- '\u00c0\u00c1\u00c2 \u00e3\u00e4'"};
    QTest::newRow("code page 1252")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\xc2\x80\n") << 0
        << QStringList{"1000-2000 - '\u00c0\u00c1\u00c2\u20ac' <- '\u00c0\u00c1\u00c2\u0080'"};
    QTest::newRow("Shift-JIS pairs within a line")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\x93\xfa\x96\x7b\n") << 128
        << QStringList{"1000-2000 - '\u65e5\u672c' <- '\u0093\u00fa\u0096{'"};
    QTest::newRow("UTF-8 with mark is Unicode whatever the charset")
        << QByteArray("\xef\xbb\xbf" "1\n00:00:01,000 --> 00:00:02,000\n\xd0\x9f\xd1\x80\xd0\xb8 \xe2\x82\xac\n")
        << 204 << QStringList{"1000-2000 - '\u041f\u0440\u0438 \u20ac'"};
    QTest::newRow("UTF-8 without mark")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\ncaf\xc3\xa9 \xe6\x97\xa5\n") << 0
        << QStringList{"1000-2000 - 'caf\u00e9 \u65e5'"};
    QTest::newRow("not valid UTF-8 takes the code page")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\xc3\xa9\xc0\n") << 204
        << QStringList{"1000-2000 - '\u0413\u00a9\u0410' <- '\u00c3\u00a9\u00c0'"};
    QTest::newRow("overlong UTF-8 takes the code page")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\n\xc0\xaf\n") << 204
        << QStringList{"1000-2000 - '\u0410\u0407' <- '\u00c0\u00af'"};
    QTest::newRow("UTF-16 big-endian with mark")
        << QByteArray("\xfe\xff\0001\0\n\0000\0000\0:\0000\0000\0:\0000\0001\0,\0000\0000\0000\0 \0-\0-\0>\0 "
                      "\0000\0000\0:\0000\0000\0:\0000\0002\0,\0000\0000\0000\0\n\x04\x1f\x04\x40\0\n",
                      2 + 2 * 35)
        << 0 << QStringList{"1000-2000 - '\u041f\u0440'"};
}

void TestReader::walk()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, charset);
    QFETCH(QStringList, cues);
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return quint8(charset); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(bytes)));
    QCOMPARE(store.LoadError(), QString());
    QCOMPARE(describe(store), cues);
    QCOMPARE(store.Subt1.size(), std::size_t(store.Cnt1));
}

void TestReader::holesAreMarked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("holes");
    QTest::addColumn<int>("count");

    QTest::newRow("no gap") << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n")
                            << "" << 2;
    QTest::newRow("a gap of one")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\none\n\n3\n00:00:05,000 --> 00:00:06,000\nthree\n\n"
                      "4\n00:00:07,000 --> 00:00:08,000\nfour\n")
        << "2" << 4;
    QTest::newRow("numbering starts at 5")
        << QByteArray("5\n00:00:01,000 --> 00:00:02,000\nfive\n\n6\n00:00:03,000 --> 00:00:04,000\nsix\n")
        << "1-4" << 6;
    QTest::newRow("a closing advert numbered 9999")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                      "9999\n00:00:05,000 --> 00:00:06,000\nadvert\n")
        << "3-9998" << 9999;
    // The same as a hole in every field but one: the file gave it.
    QTest::newRow("a cue at 00:00:00 with no text is a cue")
        << QByteArray("1\n00:00:00,000 --> 00:00:00,000\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n") << "" << 2;
    QTest::newRow("a cue whose times do not read, with no text, is a cue")
        << QByteArray("1\nno time\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n") << "" << 2;
    QTest::newRow("a number at the end of the file is a cue")
        << QByteArray("1\n00:00:03,000 --> 00:00:04,000\na\n2\n") << "" << 2;
    QTest::newRow("numbering that goes back: the entries skipped before it")
        << QByteArray("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                      "3\n00:00:05,000 --> 00:00:06,000\nc\n\n10\n00:00:07,000 --> 00:00:08,000\nj\n\n"
                      "4\n00:00:09,000 --> 00:00:10,000\nd\n")
        << "4-9" << 11;
    QTest::newRow("numbering that goes down: the places below its first")
        << QByteArray("3\n00:00:01,000 --> 00:00:02,000\nthree\n\n2\n00:00:03,000 --> 00:00:04,000\ntwo\n")
        << "1-2" << 4;
    QTest::newRow("an entry dropped by a lower number becomes a hole")
        << QByteArray("2\nno time\nold\n1\n00:00:03,000 --> 00:00:04,000\none\n\n"
                      "3\n00:00:05,000 --> 00:00:06,000\nthree\n")
        << "2" << 3;
    QTest::newRow("a dropped entry taken again is no hole")
        << QByteArray("2\nno time\nold\n1\n00:00:03,000 --> 00:00:04,000\na\n2\n") << "" << 2;
}

void TestReader::holesAreMarked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(bytes)));
    QCOMPARE(int(store.Cnt1), count);
    QTEST(holes(store), "holes");
    // A hole holds nothing.
    for (const TSubT &entry : store.Subt1) {
        if (entry.Hole)
            QVERIFY(entry.Text.isEmpty() && entry.TextOrig.isEmpty() && entry.Style == 0 && entry.Show == 0
                    && entry.Hide == 0);
    }
}

void TestReader::refusedFilesChangeNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("create");
    QTest::newRow("missing file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("UTF-8 mark only") << QByteArray("\xef\xbb\xbf") << true;
    QTest::newRow("UTF-16 big-endian mark only") << QByteArray("\xfe\xff") << true;
    QTest::newRow("NUL first") << QByteArray("\0" "1\n", 3) << true;
    QTest::newRow("little-endian UTF-16 with mark")
        << QByteArray("\xff\xfe" "1\0\n\0", 6) << true;
    QTest::newRow("little-endian UTF-16 without mark")
        << QByteArray("1\0\r\0\n\0" "0\0" "0\0:\0" "0\0" "0\0", 16) << true;
    // Whether a file is UTF-16 is judged on all of it, also where its text ended
    // at a NUL long before the end, and past what is read to tell UTF-8; a file
    // over a megabyte is judged after its lines have been read.
    const QByteArray utf16 = encodedCues(15000, QStringLiteral("text"), QStringConverter::Utf16LE);
    QTest::newRow("little-endian UTF-16 after a NUL and a long start")
        << QByteArray("x\0", 2) + QByteArray(70000, 'a') + utf16 << true;
    QTest::newRow("little-endian UTF-16 after code-page text and a NUL")
        << QByteArray("\xc0\xc1 ") + QByteArray(100000, 'a') + QByteArray(1, '\0') + utf16 << true;
    QTest::newRow("little-endian UTF-16 after a UTF-8 mark, an odd byte and a NUL")
        << QByteArray("\xef\xbb\xbfx") + utf16 << true;
    // Just UTF-16 by its zeros, as long as each byte counts once: 20,000 zeros in
    // even places in the first 64 KB, which is read twice, and 160,000 in odd
    // places after a megabyte.
    QByteArray justUtf16(65536, 'a');
    justUtf16[0] = '\xc0';
    for (int k = 1; k <= 20000; ++k)
        justUtf16[2 * k] = '\0';
    justUtf16 += QByteArray(700000, 'a');
    for (int k = 0; k < 160000; ++k)
        justUtf16.append("a\0", 2);
    QTest::newRow("little-endian UTF-16 with each byte counted once") << justUtf16 << true;
}

void TestReader::refusedFilesChangeNothing()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, create);
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\n00:00:01,000 --> 00:00:02,000\nold\n",
                                                      QStringLiteral("old.srt"))));
    const QString path = create ? writeFile(bytes) : m_dir.filePath(QStringLiteral("none.srt"));
    QVERIFY(!store.LoadSubtitles(store.Cnt1, path));
    QCOMPARE(store.LoadError(), QString());
    QCOMPARE(describe(store), QStringList{"1000-2000 - 'old'"});
}

// Files over a megabyte are read once, by their lines, and judged as a whole.
void TestReader::largeFilesAreReadWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lastText");
    const QString cyrillic = QString::fromUtf8("\u041f\u0440\u0438");
    QTest::newRow("UTF-16 big-endian with mark")
        << QByteArray("\xfe\xff") + encodedCues(15000, cyrillic, QStringConverter::Utf16BE)
        << cyrillic + QStringLiteral(" 15000");
    QTest::newRow("UTF-8 without mark")
        << encodedCues(30000, QStringLiteral("caf\u00e9"), QStringConverter::Utf8)
        << QStringLiteral("caf\u00e9 30000");
    QTest::newRow("code page")
        << encodedCues(30000, QStringLiteral("\u00cf\u00f0\u00e8"), QStringConverter::Latin1)
        << cyrillic + QStringLiteral(" 30000");
}

void TestReader::largeFilesAreReadWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lastText);
    QCOMPARE_GT(bytes.size(), 1024 * 1024);
    SubtitleStore store;
    store.setFontCharsetSource([] { return quint8(204); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(bytes)));
    QCOMPARE(store.LoadError(), QString());
    QCOMPARE(std::size_t(store.Cnt1), store.Subt1.size());
    QCOMPARE(store.Subt1.back().Text, lastText);
    QCOMPARE(qRound64(store.Subt1.back().Hide * MSecsPerDay), 2000);
}

void TestReader::fileWithoutCueKeepsList()
{
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\n00:00:01,000 --> 00:00:02,000\nold\n")));
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("Just some notes\nabout a film.\n")));
    QCOMPARE(describe(store), QStringList{"1000-2000 - 'old'"});
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("\n")));
    QCOMPARE(store.Cnt1, quint16(1));
}

void TestReader::laterLoadStartsFromEmptyList()
{
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1,
                                writeFile("1\n00:00:01,000 --> 00:00:02,000\na\n\n2\n00:00:03,000 --> 00:00:04,000\nb\n\n"
                                          "3\n00:00:05,000 --> 00:00:06,000\nc\n")));
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("3\n00:00:07,000 --> 00:00:08,000\nnew\n")));
    QCOMPARE(describe(store), (QStringList{"0-0 - ''", "0-0 - ''", "7000-8000 - 'new'"}));

    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("70000\n00:00:01,000 --> 00:00:02,000\nwrapped\n")));
    QCOMPARE(store.Cnt1, quint16(4464));
    QCOMPARE(store.Subt1[4463].Text, QStringLiteral("wrapped"));
    QCOMPARE(store.Subt1[0].Text, QString());

    // Cue 65535 ends at the line 65536, which wraps to 0; a cue after it would be
    // the 65536th, so the walk ends there.
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("65535\n00:00:01,000 --> 00:00:02,000\nlast\n"
                                                      "65536\n00:00:03,000 --> 00:00:04,000\n")));
    QCOMPARE(store.Cnt1, quint16(65535));
    QCOMPARE(store.Subt1.back().Text, QStringLiteral("last"));
}

void TestReader::unreadableFileIsAnError()
{
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\n00:00:01,000 --> 00:00:02,000\nold\n")));
    const QStringList before = describe(store);

    // Exists, opens, and fails on the first read.
    if (QFile::exists(QStringLiteral("/proc/self/mem"))) {
        QVERIFY(!store.LoadSubtitles(store.Cnt1, QStringLiteral("/proc/self/mem")));
        QVERIFY(!store.LoadError().isEmpty());
        QCOMPARE(describe(store), before);
    }
    if (geteuid() != 0) {
        const QString path = writeFile("1\n00:00:01,000 --> 00:00:02,000\nsecret\n",
                                       QStringLiteral("locked.srt"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        QVERIFY(!store.LoadSubtitles(store.Cnt1, path));
        QVERIFY(!store.LoadError().isEmpty());
        QCOMPARE(describe(store), before);
    }
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\n00:00:01,000 --> 00:00:02,000\nnew\n")));
    QCOMPARE(store.LoadError(), QString());
}

void TestReader::everyLineOfALongFileIsExamined()
{
    QByteArray bytes = "1\n00:00:01,000 --> 00:00:02,000\n";
    for (int i = 0; i < 70000; ++i)
        bytes += "x\n";
    bytes += "2\n00:00:03,000 --> 00:00:04,000\nlast\n";
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(bytes)));
    QCOMPARE(store.Cnt1, quint16(2));
    QCOMPARE(store.Subt1[0].Text.size(), 70000 * 3 - 2);
    QCOMPARE(store.Subt1[1].Text, QStringLiteral("last"));
}

void TestReader::jumpsBetweenHighAndLowNumbers()
{
    // A 1 MB file that jumps between cue 65535 and cue 1 took seconds of
    // processor time (minutes on a busy machine), re-creating 65,534 entries at
    // every jump. Now the 1 after 65535 would be the 65536th cue, and the walk
    // ends there, over a megabyte before the end of the file.
    const QByteArray cycle = "65535\n00:00:01,000 --> 00:00:02,000\nhigh\n"
                             "1\n00:00:03,000 --> 00:00:04,000\nlow\n";
    QByteArray bytes;
    while (bytes.size() + cycle.size() <= (1 << 20))
        bytes += cycle;
    bytes += "65535\n00:00:05,000 --> 00:00:06,000\nlast\n";
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(bytes)));
    QCOMPARE(store.Cnt1, quint16(65535));
    QCOMPARE(store.Subt1.size(), std::size_t(65535));
    QCOMPARE(store.Subt1[65534].Text, QStringLiteral("high"));
    for (std::size_t i = 0; i < 65534; ++i) {
        if (!store.Subt1[i].Text.isEmpty() || store.Subt1[i].Show != 0)
            QFAIL(qPrintable(QStringLiteral("entry %1 is not empty").arg(i)));
    }
}

namespace {

// Cues with the given numbers, each with its time line and one line of text.
QByteArray numberedCues(const QList<int> &numbers)
{
    QByteArray bytes;
    for (const int k : numbers)
        bytes += QByteArray::number(k) + "\n00:00:01,000 --> 00:00:02,000\ncue " + QByteArray::number(k) + "\n\n";
    return bytes;
}

// A WebVTT file of count cues a second apart, each shown for half a second;
// with overlap the first runs into the second, which makes a stretch of both.
QByteArray webVttCues(int count, bool overlap)
{
    const auto time = [](int ms) {
        return QStringLiteral("%1:%2:%3.%4")
            .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
            .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
            .arg(ms % 1000, 3, 10, QLatin1Char('0'))
            .toLatin1();
    };
    QByteArray bytes = "WEBVTT\n\n";
    for (int k = 1; k <= count; ++k) {
        const int hide = k * 1000 + (overlap && k == 1 ? 1200 : 500);
        bytes += time(k * 1000) + " --> " + time(hide) + "\ncue " + QByteArray::number(k) + "\n\n";
    }
    return bytes;
}

QList<int> oneTo(int last)
{
    QList<int> numbers;
    for (int k = 1; k <= last; ++k)
        numbers << k;
    return numbers;
}

} // namespace

// The list is given exactly the room it needs after each of these; the reader
// keeps only room of under a 64th of the list, which none of these leave.
void TestReader::listKeepsNoSpareRoom_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");

    // A list that grows one cue at a time doubles its room: 2,048 entries for 1,025.
    QTest::newRow("1,025 cues") << numberedCues(oneTo(1025)) << 1025;
    // The jump makes room for 60,000 entries, the next cue for twice that.
    QTest::newRow("cue 60000 after three cues, then 60001") << numberedCues({1, 2, 3, 60000, 60001}) << 60001;
    QTest::newRow("1 to 1216, then 9999 and 10000") << numberedCues(oneTo(1216) << 9999 << 10000) << 10000;
    // A number without a time line takes its place; the cue after it drops the
    // entries above its own again.
    QTest::newRow("a lone 60000 dropped by cue 1")
        << QByteArray("60000\nno time\nold\n1\n00:00:03,000 --> 00:00:04,000\none\n") << 1;
    // The events of another format grow as the cues do.
    QTest::newRow("WebVTT, 1,025 cues") << webVttCues(1025, false) << 1025;
    // Overlapping events are given room for twice as many entries; one overlap
    // adds one, the stretch the two share.
    QTest::newRow("WebVTT, 1,025 cues, the first two overlapping") << webVttCues(1025, true) << 1026;
}

void TestReader::listKeepsNoSpareRoom()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(bytes)));
    QCOMPARE(int(store.Cnt1), count);
    QCOMPARE(store.Subt1.size(), std::size_t(count));
    QCOMPARE(store.Subt1.capacity(), store.Subt1.size());
}

void TestReader::failures_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("reason"); // the start of it, where the system's words follow
    QTest::addColumn<bool>("isError");   // an error rather than a refusal
    using K = LoadFailure::Kind;
    QTest::newRow("missing") << "missing" << int(K::Missing) << "missing" << false;
    QTest::newRow("inside a file, as if a folder") << "under file" << int(K::Missing) << "missing"
                                                   << false;
    QTest::newRow("empty") << "empty" << int(K::NoText) << "holds no text" << false;
    QTest::newRow("UTF-16") << "utf16" << int(K::Utf16Text)
                            << "looks like UTF-16 text: save it as UTF-8" << false;
    QTest::newRow("FIFO") << "fifo" << int(K::NotRegularFile) << "not a regular file: a FIFO" << true;
    QTest::newRow("directory") << "directory" << int(K::NotRegularFile)
                               << "not a regular file: a directory" << true;
    QTest::newRow("device") << "device" << int(K::NotRegularFile)
                            << "not a regular file: a character device" << true;
    QTest::newRow("fails to read") << "proc mem" << int(K::Unreadable) << "unreadable: " << true;
}

void TestReader::failures()
{
    QFETCH(QString, what);
    QFETCH(int, kind);
    QFETCH(QString, reason);
    QFETCH(bool, isError);
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\n00:00:01,000 --> 00:00:02,000\nold\n",
                                                      QStringLiteral("old.srt"))));
    QCOMPARE(int(store.loadFailure().kind), int(LoadFailure::Kind::None));
    QString path = m_dir.filePath(what + QStringLiteral(".srt"));
    if (what == QLatin1String("under file")) {
        path = m_dir.filePath(QStringLiteral("old.srt/a.srt"));
    } else if (what == QLatin1String("empty")) {
        path = writeFile(QByteArray(), QStringLiteral("empty.srt"));
    } else if (what == QLatin1String("utf16")) {
        path = writeFile(QByteArray("1\0\r\0\n\0" "0\0" "0\0:\0" "0\0" "0\0", 16));
    } else if (what == QLatin1String("fifo")) {
        // Read with a blocking open, this would wait for a writer for ever.
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (what == QLatin1String("directory")) {
        QVERIFY(QDir(m_dir.path()).mkdir(what + QStringLiteral(".srt")));
    } else if (what == QLatin1String("device")) {
        path = QStringLiteral("/dev/null");
    } else if (what == QLatin1String("proc mem")) {
        path = QStringLiteral("/proc/self/mem");
        if (!QFile::exists(path))
            QSKIP("needs a file that opens and cannot be read");
    }
    QVERIFY(!store.LoadSubtitles(store.Cnt1, path));
    QCOMPARE(int(store.loadFailure().kind), kind);
    QVERIFY2(store.loadFailure().text().startsWith(reason), qPrintable(store.loadFailure().text()));
    QCOMPARE(!store.LoadError().isEmpty(), isError);
    if (kind == int(LoadFailure::Kind::Unreadable))
        QCOMPARE_GT(store.loadFailure().text().size(), reason.size()); // the system's reason
    QCOMPARE(describe(store), QStringList{"1000-2000 - 'old'"});

    // A later good file clears the failure.
    QVERIFY(store.LoadSubtitles(store.Cnt1, m_dir.filePath(QStringLiteral("old.srt"))));
    QCOMPARE(int(store.loadFailure().kind), int(LoadFailure::Kind::None));
    QCOMPARE(store.loadFailure().text(), QString());
}

void TestReader::nameThatIsNotUtf8()
{
    // "café.srt" in Latin-1, as an old disk may hold it.
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/caf\xe9.srt";
    const QByteArray bytes = "1\n00:00:01,000 --> 00:00:02,000\nfound\n";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QCOMPARE_GE(fd, 0);
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    SubtitleStore store;
    const bool accepted = store.LoadSubtitlesFromSystemName(store.Cnt1, name);
    ::unlink(name.constData()); // a name QDir cannot spell, so the folder's clean-up cannot either
    QVERIFY(accepted);
    QCOMPARE(describe(store), QStringList{"1000-2000 - 'found'"});
    QVERIFY(!store.LoadSubtitlesFromSystemName(store.Cnt1, name));
    QCOMPARE(int(store.loadFailure().kind), int(LoadFailure::Kind::Missing));
}

void TestReader::lineAcrossManyChunks_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<int>("charset");
    // The reader takes 64 KiB at a time; the line breaks fall on and around the seams.
    QTest::newRow("system code page") << QByteArray() << 1;
    QTest::newRow("UTF-8 with mark") << QByteArray("\xef\xbb\xbf") << 1;
}

void TestReader::lineAcrossManyChunks()
{
    QFETCH(QByteArray, head);
    QFETCH(int, charset);
    const QByteArray cue = "1\n00:00:01,000 --> 00:00:02,000\n";
    // The long line's CR is the last byte of the first chunk, its LF the first of the next.
    const qsizetype chunk = 64 * 1024;
    QByteArray first(chunk - head.size() - cue.size() - 1, 'a');
    QByteArray bytes = head + cue + first + "\r\n";
    // A number inside the text makes the walk look at the long line and give it back.
    bytes += "5\n";
    const QByteArray longLine(5 * chunk + 17, 'b');
    bytes += longLine + "\r";
    const QByteArray toSeam(chunk - bytes.size() % chunk, 'c');
    bytes += toSeam + "\r\n"; // CR at a seam again
    bytes += "2\n00:00:03,000 --> 00:00:04,000\nlast\n";
    bytes += QByteArray(3 * chunk, 'd') + '\0' + "\n3\n00:00:05,000 --> 00:00:06,000\nunseen\n";
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return quint8(charset); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(bytes)));
    QCOMPARE(store.Cnt1, quint16(2));
    const QStringList lines = store.Subt1[0].Text.split(QString::fromUtf16(CueLineBreak));
    QCOMPARE(lines, (QStringList{QString::fromLatin1(first), QStringLiteral("5"),
                                 QString::fromLatin1(longLine), QString::fromLatin1(toSeam)}));
    QCOMPARE(store.Subt1[1].Text, QString::fromLatin1("last\n\r") + QString(3 * chunk, u'd'));
}

void TestReader::unicodeFileKeepsTextThroughRecode()
{
    SubtitleStore store;
    store.setFontCharsetSource([] { return quint8(204); });
    QVERIFY(store.LoadSubtitles(store.Cnt1,
                                writeFile("\xef\xbb\xbf" "1\n00:00:01,000 --> 00:00:02,000\ncaf\xc3\xa9\n\xe2\x82\xac\n")));
    store.RecodeSubtitles(store.Cnt1, 1251);
    QCOMPARE(store.Subt1[0].Text, QString::fromUtf8("café\n\r€"));
    QCOMPARE(store.Subt1[0].Text, store.Subt1[0].TextOrig);

    // A later file in a code page is decoded again.
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\n00:00:01,000 --> 00:00:02,000\ncaf\xe9\n")));
    store.RecodeSubtitles(store.Cnt1, 1251);
    QCOMPARE(store.Subt1[0].Text, QString::fromUtf8("cafй"));
}

void TestReader::textThatDecodesToItselfIsHeldOnce_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("once");
    QTest::addColumn<int>("recodePage");
    QTest::addColumn<QString>("recodedText");
    QTest::addColumn<bool>("recodedOnce");
    QTest::newRow("ASCII") << QByteArray("plain words") << 204 << QStringLiteral("plain words") << true
                           << 1252 << QStringLiteral("plain words") << true;
    // Larger than the buffer the reader keeps from cue to cue, which is handed over.
    QTest::newRow("ASCII, 100,000 characters") << QByteArray(100000, 'a') << 204 << QString(100000, u'a') << true
                                               << 1252 << QString(100000, u'a') << true;
    QTest::newRow("Cyrillic, then read as Western") << QByteArray("\xcf\xf0\xe8") << 204
                                                    << QString::fromUtf8("При") << false << 1252
                                                    << QString::fromUtf8("Ïðè") << true;
    QTest::newRow("a Western letter, then read as Cyrillic") << QByteArray("caf\xe9") << 0
                                                             << QString::fromUtf8("café") << true << 1251
                                                             << QString::fromUtf8("cafй") << false;
    QTest::newRow("the euro sign, not the byte's own character")
        << QByteArray("\x80") << 0 << QString::fromUtf8("€") << false << 1251 << QString::fromUtf8("Ђ")
        << false;
}

// Each cue keeps the lines as read and as shown; where both are the same
// characters, one string holds them. A full list of plain text would otherwise
// hold all of it twice.
void TestReader::textThatDecodesToItselfIsHeldOnce()
{
    QFETCH(QByteArray, line);
    QFETCH(int, charset);
    QFETCH(QString, text);
    QFETCH(bool, once);
    QFETCH(int, recodePage);
    QFETCH(QString, recodedText);
    QFETCH(bool, recodedOnce);
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return quint8(charset); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\n00:00:01,000 --> 00:00:02,000\n" + line + "\n")));
    const TSubT &cue = store.Subt1.front();
    QCOMPARE(cue.Text, text);
    QCOMPARE(cue.TextOrig, QString::fromLatin1(line));
    QCOMPARE(cue.Text.constData() == cue.TextOrig.constData(), once);

    store.RecodeSubtitles(store.Cnt1, quint16(recodePage));
    QCOMPARE(cue.Text, recodedText);
    QCOMPARE(cue.TextOrig, QString::fromLatin1(line));
    QCOMPARE(cue.Text.constData() == cue.TextOrig.constData(), recodedOnce);
}

void TestReader::codePageTextAsTheDecoderGivesIt_data()
{
    QTest::addColumn<int>("charset");
    for (int charset : {0, 128, 129, 134, 136, 161, 162, 163, 177, 178, 186, 204, 222, 238})
        QTest::newRow(qPrintable(QString::number(charset))) << charset;
}

// A cue's lines hold every byte that is not a line break, '<' or a control
// character; the shown text is what the code page's decoder makes of them.
void TestReader::codePageTextAsTheDecoderGivesIt()
{
    QFETCH(int, charset);
    QByteArray first, second;
    for (int b = 0x21; b < 0x100; ++b) {
        if (b != '<')
            (b < 0x90 ? first : second) += char(b);
    }
    // One line twice as long as a chunk of the reader, so the text crosses seams.
    QByteArray third;
    while (third.size() < 150000)
        third += second;
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return quint8(charset); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile("1\r\n00:00:01,000 --> 00:00:02,000\r\n" + first
                                                      + "\r\n" + second + "\r\n" + third + "\r\n")));
    QCOMPARE(store.Cnt1, quint16(1));
    const QByteArray joined = first + "\n\r" + second + "\n\r" + third;
    QString want;
    AnsiToWideInCodePage(joined, CharsetToCodePage(quint8(charset)), want);
    const TSubT &cue = store.Subt1.front();
    QCOMPARE(cue.TextOrig, QString::fromLatin1(joined));
    QCOMPARE(cue.Text, want);
}

namespace {

// The places a search starts from: all of them in a short text; in a long one
// those near either end and some between, at every offset within a step.
QList<qsizetype> searchStarts(qsizetype size)
{
    QList<qsizetype> starts;
    if (size <= 300) {
        for (qsizetype from = 0; from <= size; ++from)
            starts << from;
        return starts;
    }
    for (qsizetype from = 0; from <= 17; ++from)
        starts << from << size - from;
    for (qsizetype from = 18; from < size - 17; from += size / 61)
        starts << from;
    return starts;
}

} // namespace

// Where the plain search and the one the reader takes (and the SSE2 one by
// name) first disagree on a generated text; empty when they never do.
void TestReader::lineSearchWaysAgree()
{
    QString firstDifference;
    for (const auto &[name, text] : FastPathInputs::generatedTexts()) {
        const auto *data = reinterpret_cast<const char16_t *>(text.constData());
        const qsizetype size = text.size();
        for (const qsizetype from : searchStarts(size)) {
            const qsizetype plain = Utf16Search::lineBreakPlain(data, from, size);
            qsizetype other = Utf16Search::lineBreak(data, from, size);
#if defined(__SSE2__)
            if (other == plain)
                other = Utf16Search::lineBreakSse2(data, from, size);
#endif
            if (other != plain && firstDifference.isEmpty())
                firstDifference = QStringLiteral("%1 from %2: %3, plain %4").arg(name).arg(from).arg(other).arg(plain);
        }
    }
    QCOMPARE(firstDifference, QString());
}

void TestReader::unitSearchWaysAgree()
{
    QString firstDifference;
    // The tag opener, units that share a byte with it, and some that end a line or are rare.
    const char16_t wanted[] = {u'<', 0x013c, 0x3c00, 0xff3c, 0x0000, 0x000a, 0xffff, u'Ж'};
    for (const auto &[name, text] : FastPathInputs::generatedTexts()) {
        const auto *data = reinterpret_cast<const char16_t *>(text.constData());
        const qsizetype size = text.size();
        for (const char16_t c : wanted) {
            for (const qsizetype from : searchStarts(size)) {
                const qsizetype plain = Utf16Search::unitPlain(data, from, size, c);
                qsizetype other = Utf16Search::unit(data, from, size, c);
#if defined(__SSE2__)
                if (other == plain)
                    other = Utf16Search::unitSse2(data, from, size, c);
#endif
                if (other != plain && firstDifference.isEmpty())
                    firstDifference = QStringLiteral("%1, U+%2 from %3: %4, plain %5")
                                          .arg(name).arg(c, 4, 16, QLatin1Char('0')).arg(from).arg(other).arg(plain);
            }
        }
    }
    QCOMPARE(firstDifference, QString());
}

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
