// Which format a file's first lines make it: by its text, never its name.

#include "formats/SubtitleFormat.h"

#include <QTest>

// QTest keeps table values by metatype, so the enum has to be known as one before a column can
// hold it.
Q_DECLARE_METATYPE(SubtitleFormat)

class TestFormatDetection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void detect_data();
    void detect();
};

// The column linesTaken counts the lines handed over up to and including the one that settles the
// format. Where no line settles it, it is the length of the list.
void TestFormatDetection::detect_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<SubtitleFormat>("format");
    QTest::addColumn<int>("linesTaken");

    QTest::newRow("WEBVTT alone") << QStringList{"WEBVTT", ""} << SubtitleFormat::WebVtt << 1;
    QTest::newRow("WEBVTT and a title") << QStringList{"WEBVTT - Film", ""} << SubtitleFormat::WebVtt << 1;
    QTest::newRow("WEBVTT and a tab") << QStringList{"WEBVTT\tx"} << SubtitleFormat::WebVtt << 1;
    QTest::newRow("WEBVTTX") << QStringList{"WEBVTTX", ""} << SubtitleFormat::SubRip << 1;
    // An empty first line rules WebVTT out but leaves the other formats open, so it takes the
    // second line to settle on SubRip.
    QTest::newRow("WEBVTT not first") << QStringList{"", "WEBVTT"} << SubtitleFormat::SubRip << 2;
    QTest::newRow("webvtt in lower case") << QStringList{"webvtt"} << SubtitleFormat::SubRip << 1;
    QTest::newRow("[Script Info]") << QStringList{"[Script Info]", "Title: x"} << SubtitleFormat::Ass << 1;
    // Blank lines are passed over, and the third is compared without its outer spaces and without
    // regard to case.
    QTest::newRow("[script info] after blank lines, spaced")
        << QStringList{"", " \t", "  [script INFO] "} << SubtitleFormat::Ass << 3;
    QTest::newRow("a comment before [Script Info]") << QStringList{"; made by hand", "[Script Info]"}
                                                    << SubtitleFormat::SubRip << 1;
    QTest::newRow("{1}{25}") << QStringList{"{1}{25}Hello"} << SubtitleFormat::MicroDvd << 1;
    QTest::newRow("{1}{1}23.976 after a blank line") << QStringList{"", " {1}{1}23.976"}
                                                     << SubtitleFormat::MicroDvd << 2;
    // Both braces need digits; an empty second pair makes the line ordinary text, which means
    // SubRip.
    QTest::newRow("{1}{} is no frame") << QStringList{"{1}{}Hello"} << SubtitleFormat::SubRip << 1;
    QTest::newRow("{y:i} is no frame") << QStringList{"{y:i}{1}Hello"} << SubtitleFormat::SubRip << 1;
    QTest::newRow("SubRip") << QStringList{"1", "00:00:01,000 --> 00:00:02,000"} << SubtitleFormat::SubRip << 1;
    // Neither line settles anything, so the loop runs out and format() must still answer, with
    // SubRip.
    QTest::newRow("only blank lines") << QStringList{"", "  "} << SubtitleFormat::SubRip << 2;
}

void TestFormatDetection::detect()
{
    QFETCH(QStringList, lines);
    QFETCH(SubtitleFormat, format);
    QFETCH(int, linesTaken);
    FormatDetector detector;
    int taken = 0;
    for (const QString &line : lines) {
        // Counted before the call, so the line that settles the format is included.
        ++taken;
        if (detector.addLine(line))
            break;
    }
    QCOMPARE(detector.format(), format);
    QCOMPARE(taken, linesTaken);
}

QTEST_GUILESS_MAIN(TestFormatDetection)
#include "tst_formatdetection.moc"
