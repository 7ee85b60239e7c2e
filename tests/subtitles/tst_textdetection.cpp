// Telling little-endian UTF-16 text and UTF-8 text from 8-bit text.

#include "subtitles/TextDetection.h"
#include "subtitles/TextLineReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextDetection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void utf16LittleEndian_data();
    void utf16LittleEndian();
    void utf16EvidenceAcrossChunks();
    void strictUtf8_data();
    void strictUtf8();
};

void TestTextDetection::utf16LittleEndian_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf16");

    const QString subtitle = QStringLiteral("1\r\n00:00:01,000 --> 00:00:02,000\r\nПривет\r\n");
    const QByteArray littleEndian(reinterpret_cast<const char *>(subtitle.utf16()), subtitle.size() * 2);
    QTest::newRow("mark FF FE") << QByteArray("\xff\xfe") << true;
    QTest::newRow("mark FF FE and text") << QByteArray("\xff\xfe" "a\0", 4) << true;
    QTest::newRow("ASCII without mark") << QByteArray("H\0e\0l\0l\0o\0", 10) << true;
    QTest::newRow("subtitle without mark") << littleEndian << true;
    QTest::newRow("single character") << QByteArray("A\0", 2) << true;

    QTest::newRow("Bush hid the facts") << QByteArray("Bush hid the facts") << false;
    QTest::newRow("this app can break") << QByteArray("this app can break") << false;
    QTest::newRow("a few short words") << QByteArray("ab cd ef") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("one byte") << QByteArray("\xff") << false;
    QTest::newRow("UTF-8 Cyrillic") << subtitle.toUtf8() << false;
    QTest::newRow("code page 1251") << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\n") << false;
    QTest::newRow("big-endian with mark") << QByteArray("\xfe\xff\0H\0i\0\n", 8) << false;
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
    file.close();
    // The reader takes the same evidence from the file.
    TextLineReader reader;
    QVERIFY(reader.open(QFile::encodeName(file.fileName())));
    QCOMPARE(reader.looksLikeUtf16LittleEndian(), utf16);
}

void TestTextDetection::utf16EvidenceAcrossChunks()
{
    // Odd-sized chunks must not lose track of which byte is the high one.
    const QByteArray bytes("\xff\xfe" "A\0B\0C\0", 8);
    Utf16LeEvidence whole, pieces;
    whole.feed(bytes);
    for (qsizetype i = 0; i < bytes.size(); i += 3)
        pieces.feed(QByteArrayView(bytes).sliced(i, qMin<qsizetype>(3, bytes.size() - i)));
    QVERIFY(whole.isUtf16Le());
    QVERIFY(pieces.isUtf16Le());

    Utf16LeEvidence unmarked;
    const QByteArray text("x\0y\0z\0", 6);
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
    QTest::newRow("largest code point") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("pure ASCII is not taken as UTF-8") << QByteArray("plain") << false;
    QTest::newRow("overlong two-byte") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("overlong C1") << QByteArray("\xc1\xbf") << false;
    QTest::newRow("overlong three-byte") << QByteArray("\xe0\x80\xaf") << false;
    QTest::newRow("overlong four-byte") << QByteArray("\xf0\x80\x80\xaf") << false;
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("F5 lead") << QByteArray("\xf5\x80\x80\x80") << false;
    QTest::newRow("lone continuation") << QByteArray("a\x80") << false;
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
    for (char c : bytes)
        bytewise.feed(QByteArrayView(&c, 1));
    QCOMPARE(bytewise.isNonAsciiUtf8(), utf8);
}

QTEST_GUILESS_MAIN(TestTextDetection)
#include "tst_textdetection.moc"
