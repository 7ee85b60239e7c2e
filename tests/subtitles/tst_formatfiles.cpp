// WebVTT, ASS/SSA and MicroDVD files through the one load path: the format told
// by the text, decoding before parsing, refusals with their reasons, and
// re-decoding by reading the file again.

#include "subtitles/SubtitleStore.h"
#include "subtitles/UConversion.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Data = QStringLiteral(QLT_TEST_DATA "/formats/");

// One line an entry: "show-hide styles 'text'", times in milliseconds, styles as
// the letters of bold, italic, underline and strike-out, "|" for a line break.
QStringList describe(const SubtitleStore &store)
{
    QStringList out;
    for (std::size_t i = 0; i < store.Cnt1 && i < store.Subt1.size(); ++i) {
        const TSubT &entry = store.Subt1[i];
        QString styles;
        const char *letters = "bius";
        for (int bit = 0; bit < 4; ++bit) {
            if (entry.Style & (1 << bit))
                styles += QLatin1Char(letters[bit]);
        }
        QString text = entry.Text;
        out << QStringLiteral("%1-%2 %3 '%4'")
                   .arg(qRound64(entry.Show * MSecsPerDay))
                   .arg(qRound64(entry.Hide * MSecsPerDay))
                   .arg(styles.isEmpty() ? QStringLiteral("-") : styles,
                        text.replace(QStringLiteral("\n\r"), QStringLiteral("|")));
    }
    return out;
}

QStringList loaded(const QString &path, quint8 charset)
{
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return charset; });
    if (!store.LoadSubtitles(store.Cnt1, path))
        return {QStringLiteral("refused: ") + store.loadFailure().text()};
    return describe(store);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QByteArray SubRipCue = "2\n00:00:01,000 --> 00:00:02,000\nsrt\n";

} // namespace

class TestFormatFiles : public QObject
{
    Q_OBJECT

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    QTemporaryDir m_dir;

private Q_SLOTS:
    void realFiles_data();
    void realFiles();
    void formatByTextNotName_data();
    void formatByTextNotName();
    void refusedWithReason_data();
    void refusedWithReason();
    void utf16WithItsMark_data();
    void utf16WithItsMark();
    void largeFileInACodePage();
    void recodeReadsTheFileAgain_data();
    void recodeReadsTheFileAgain();
    void recodeKeepsTheListWhenTheFileIsGone();
    void recodeOfAUnicodeListChangesNothing();
    void subRipOverAnEventListRecodesItsOwnText();
};

QString TestFormatFiles::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

void TestFormatFiles::realFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("rolling captions") << "rolling-captions.vtt" << 1
                                      << QStringList{"560-3200 - 'so today we're going to'",
                                                     "3200-5990 - 'so today we're going to|look at the river'",
                                                     "5990-6000 - 'look at the river'",
                                                     "6000-8480 - 'look at the river|[Music]'"};
    QTest::newRow("streaming service") << "streaming.vtt" << 1
                                       << QStringList{"1000-3500 i 'Previously on \"The Lock\"...'",
                                                      "4000-5500 - 'Where were you?'",
                                                      "5500-7000 - 'Where were you?|[DOOR SLAMS]'",
                                                      "3600000-3602250 - 'Tom & Jerry’s <b>'"};
    QTest::newRow("fan translation") << "episode.ass" << 1
                                     << QStringList{"1000-4000 b 'Wait, where are we going?'",
                                                    "4200-5000 b 'To the old station.|The last train leaves at nine.'",
                                                    "5000-7500 - 'To the old station.|The last train leaves at nine.|PLATFORM 9'",
                                                    "7500-9000 - 'PLATFORM 9'",
                                                    "9500-12000 bi 'Ten years ago...'",
                                                    "12000-14000 bi 'Don't look back.'"};
    QTest::newRow("SSA in code page 1251") << "old-script.ssa" << 204
                                           << QStringList{"2100-4800 b 'Доброе утро!'",
                                                          "5000-8000 b 'Как дела?|Всё хорошо.'"};
    QTest::newRow("Shift-JIS, decoded before it is parsed") << "second-bytes.ass" << 128
                                                            << QStringList{"1000-3000 - '表N'"};
    QTest::newRow("the same bytes in code page 1252") << "second-bytes.ass" << 0
                                                      << QStringList{"1000-3000 - '•'", "4000-6000 - '}'"};
    QTest::newRow("MicroDVD at 25 fps") << "film.sub" << 1
                                        << QStringList{"1000-4000 i 'Good evening.|Is anyone there?'",
                                                       "5000-8000 i 'I heard a noise.'",
                                                       "8400-10000 b 'RUN!'",
                                                       "10000-12000 - 'RUN!|- Where?|- Outside!'"};
    QTest::newRow("MicroDVD without a rate, code page 1250") << "no-rate.sub" << 238
                                                             << QStringList{"0-2002 - 'Dobrý večer, pane Nováku.'",
                                                                            "2503-5005 i 'Kde jste byl včera?|Doma.'"};
}

void TestFormatFiles::realFiles()
{
    QFETCH(QString, file);
    QFETCH(int, charset);
    QFETCH(QStringList, entries);
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return quint8(charset); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, Data + file));
    QVERIFY(store.foundCue());
    QCOMPARE(describe(store), entries);
    QCOMPARE(std::size_t(store.Cnt1), store.Subt1.size());
    for (const TSubT &entry : store.Subt1) {
        QVERIFY(!entry.Hole);
        QCOMPARE(entry.TextOrig, entry.Text);
    }
}

void TestFormatFiles::formatByTextNotName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("entries");

    const QByteArray vtt = "WEBVTT\n\n00:01.000 --> 00:02.000\nvtt\n";
    QTest::newRow("WebVTT named .srt") << "cues.srt" << vtt << QStringList{"1000-2000 - 'vtt'"};
    QTest::newRow("WebVTT without an extension") << "cues" << vtt << QStringList{"1000-2000 - 'vtt'"};
    QTest::newRow("WebVTT after a UTF-8 mark") << "cues.txt" << "\xef\xbb\xbf" + vtt
                                               << QStringList{"1000-2000 - 'vtt'"};
    QTest::newRow("ASS named .txt") << "cues.txt"
                                    << QByteArray("\r\n[Script Info]\r\n[Events]\r\n"
                                                  "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,ass\r\n")
                                    << QStringList{"1000-2000 - 'ass'"};
    QTest::newRow("MicroDVD named .srt") << "cues.srt" << QByteArray("{1}{1}25\r{25}{50}sub\r")
                                         << QStringList{"1000-2000 - 'sub'"};
    // Numbered as SubRip numbers them: cue 2 leaves entry 1 a hole.
    QTest::newRow("SubRip named .vtt") << "cues.vtt" << SubRipCue << QStringList{"0-0 - ''", "1000-2000 - 'srt'"};
    QTest::newRow("SubRip named .ass") << "cues.ass" << SubRipCue << QStringList{"0-0 - ''", "1000-2000 - 'srt'"};
    // Its time line starts a cue whose number line is missing; SubRip reads no such time.
    QTest::newRow("WEBVTT not on the first line is SubRip") << "cues.vtt" << "\n" + vtt + "\n" + SubRipCue
                                                            << QStringList{"0-0 - 'vtt'", "1000-2000 - 'srt'"};
}

void TestFormatFiles::formatByTextNotName()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, entries);
    QCOMPARE(loaded(writeFile(name, bytes), 1), entries);
}

void TestFormatFiles::refusedWithReason_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("WebVTT without a cue") << QByteArray("WEBVTT\n\nNOTE nothing yet\n")
                                          << "WebVTT: no cue could be read";
    QTest::newRow("WebVTT with only bad times") << QByteArray("WEBVTT\n\n00:01 --> 00:02\nx\n")
                                                << "WebVTT: no cue could be read";
    QTest::newRow("ASS without events") << QByteArray("[Script Info]\nTitle: x\n\n[V4+ Styles]\n")
                                        << "ASS: no [Events] section";
    QTest::newRow("ASS with comments only")
        << QByteArray("[Script Info]\n[Events]\nComment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x\n")
        << "ASS: no event could be read";
    QTest::newRow("MicroDVD with the rate alone") << QByteArray("{1}{1}23.976\n") << "MicroDVD: no cue could be read";
    // Text after a NUL ends the text, but the bytes still tell UTF-16 without a mark.
    QTest::newRow("UTF-16 without a mark")
        << QByteArray("WEBVTT\n\n00:01.000 --> 00:02.000\nx\n") + QByteArray("a\0b\0c\0d\0e\0f\0g\0h\0", 16).repeated(8)
        << "looks like UTF-16 text: save it as UTF-8";
}

void TestFormatFiles::refusedWithReason()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, Data + QStringLiteral("film.sub")));
    const QStringList before = describe(store);
    QVERIFY(!store.LoadSubtitles(store.Cnt1, writeFile(QStringLiteral("refused.vtt"), bytes)));
    QCOMPARE(store.loadFailure().text(), reason);
    QVERIFY(store.LoadError().isEmpty());
    QCOMPARE(describe(store), before);
}

void TestFormatFiles::utf16WithItsMark_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("encoding");
    QTest::newRow("ASS, little-endian") << "episode.ass" << int(QStringConverter::Utf16LE);
    QTest::newRow("ASS, big-endian") << "episode.ass" << int(QStringConverter::Utf16BE);
    QTest::newRow("WebVTT, little-endian") << "streaming.vtt" << int(QStringConverter::Utf16LE);
    QTest::newRow("MicroDVD, little-endian") << "film.sub" << int(QStringConverter::Utf16LE);
}

void TestFormatFiles::utf16WithItsMark()
{
    QFETCH(QString, file);
    QFETCH(int, encoding);
    QString text = QString::fromUtf8(readAll(Data + file));
    if (!text.startsWith(QChar(0xFEFF)))
        text.prepend(QChar(0xFEFF));
    const QByteArray bytes = QStringEncoder(QStringConverter::Encoding(encoding))(text);
    QCOMPARE(loaded(writeFile(QStringLiteral("utf16.") + file, bytes), 1), loaded(Data + file, 1));
}

// A file over a megabyte is read once, its lines as they come, and decoded in
// the code page all the same.
void TestFormatFiles::largeFileInACodePage()
{
    QByteArray bytes = "[Script Info]\r\n[Events]\r\n";
    for (int k = 0; k < 20000; ++k) {
        bytes += QStringLiteral("Dialogue: 0,0:%1:%2.00,0:%1:%2.50,Default,,0,0,0,,Строка %3\\Nвторая\r\n")
                     .arg(k / 60, 2, 10, QLatin1Char('0'))
                     .arg(k % 60, 2, 10, QLatin1Char('0'))
                     .arg(k)
                     .toUtf8();
    }
    bytes = QStringEncoder("windows-1251")(QString::fromUtf8(bytes));
    QVERIFY(bytes.size() > 1024 * 1024);
    const QStringList entries = loaded(writeFile(QStringLiteral("large.ass"), bytes), 204);
    QCOMPARE(entries.size(), 20000);
    QCOMPARE(entries.last(), QStringLiteral("19999000-19999500 - 'Строка 19999|вторая'"));
}

void TestFormatFiles::recodeReadsTheFileAgain_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("loadedFor");
    QTest::addColumn<int>("recodedFor");

    QTest::newRow("Cyrillic after Western") << "old-script.ssa" << 0 << 204;
    QTest::newRow("Western after Cyrillic") << "old-script.ssa" << 204 << 0;
    // Two entries in code page 1252, one in Shift-JIS: the count follows.
    QTest::newRow("Shift-JIS after Western") << "second-bytes.ass" << 0 << 128;
    QTest::newRow("Western after Shift-JIS") << "second-bytes.ass" << 128 << 0;
    QTest::newRow("Central European after Western") << "no-rate.sub" << 0 << 238;
}

void TestFormatFiles::recodeReadsTheFileAgain()
{
    QFETCH(QString, file);
    QFETCH(int, loadedFor);
    QFETCH(int, recodedFor);
    SubtitleStore store;
    store.setFontCharsetSource([loadedFor] { return quint8(loadedFor); });
    QVERIFY(store.LoadSubtitles(store.Cnt1, Data + file));
    QCOMPARE(describe(store), loaded(Data + file, quint8(loadedFor)));
    store.RecodeSubtitles(store.Cnt1, CharsetToCodePage(quint8(recodedFor)));
    const QStringList expected = loaded(Data + file, quint8(recodedFor));
    QCOMPARE(describe(store), expected);
    QCOMPARE(int(store.Cnt1), expected.size());
    QCOMPARE(std::size_t(store.Cnt1), store.Subt1.size());
    QVERIFY(store.foundCue());
}

void TestFormatFiles::recodeKeepsTheListWhenTheFileIsGone()
{
    const QString path = writeFile(QStringLiteral("gone.ssa"), readAll(Data + QStringLiteral("old-script.ssa")));
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, path));
    const QStringList before = describe(store);
    QVERIFY(QFile::remove(path));
    store.RecodeSubtitles(store.Cnt1, 1251);
    QCOMPARE(describe(store), before);
    // Back again, it is read again.
    QVERIFY(!writeFile(QStringLiteral("gone.ssa"), readAll(Data + QStringLiteral("old-script.ssa"))).isEmpty());
    store.RecodeSubtitles(store.Cnt1, 1251);
    QCOMPARE(describe(store), loaded(path, 204));
}

void TestFormatFiles::recodeOfAUnicodeListChangesNothing()
{
    const QString path = writeFile(QStringLiteral("u.ass"), readAll(Data + QStringLiteral("episode.ass")));
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, path));
    const QStringList before = describe(store);
    QVERIFY(QFile::remove(path));
    store.RecodeSubtitles(store.Cnt1, 1251);
    QCOMPARE(describe(store), before);
}

void TestFormatFiles::subRipOverAnEventListRecodesItsOwnText()
{
    SubtitleStore store;
    QVERIFY(store.LoadSubtitles(store.Cnt1, Data + QStringLiteral("old-script.ssa")));
    QVERIFY(store.LoadSubtitles(store.Cnt1, writeFile(QStringLiteral("after.srt"),
                                                       "1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\n")));
    store.RecodeSubtitles(store.Cnt1, 1251);
    QCOMPARE(describe(store), QStringList{"1000-2000 - 'АБ'"});
}

QTEST_GUILESS_MAIN(TestFormatFiles)
#include "tst_formatfiles.moc"
