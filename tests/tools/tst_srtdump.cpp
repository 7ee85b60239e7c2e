// srtdump's command line, output lines and exit status.

#include "app/Version.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run
{
    int exitCode = -1;
    QList<QJsonObject> lines;
    QByteArray rawOut;
    QByteArray err;
};

Run srtdump(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QLT_BIN_DIR "/srtdump"), arguments);
    Run run;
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
    QTemporaryDir m_dir;

private Q_SLOTS:
    void loadsEachFileIntoOneList();
    void recodesAtTheEnd();
    void escapesAndNumbers();
    void readErrorGivesStatusOne();
    void badUsage_data();
    void badUsage();
    void helpAndVersion_data();
    void helpAndVersion();
};

QString TestSrtdump::writeFile(const QString &name, const QByteArray &bytes)
{
    QFile file(m_dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture file");
    return file.fileName();
}

void TestSrtdump::loadsEachFileIntoOneList()
{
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
    QCOMPARE(cue.value("show").toDouble(), 1500 / 86400000.0);
    QCOMPARE(cue.value("hide").toDouble(), 4000 / 86400000.0);
    QCOMPARE(cue.value("style").toInt(), 2);
    QCOMPARE(cue.value("text").toString(), QString::fromUtf8("АБ\n\rline"));
    QCOMPARE(cue.value("orig").toString(), QString::fromUtf8("ÀÁ\n\rline"));
    QCOMPARE(cue.keys(), (QStringList{"hide", "orig", "show", "style", "text"}));

    QCOMPARE(run.lines[1].value("result").toString(), QStringLiteral("refused"));
    QCOMPARE(run.lines[1].value("count").toInt(), 1);
    QCOMPARE(run.lines[1].value("cues").toArray().size(), 1);
    QCOMPARE(run.lines[2].value("result").toString(), QStringLiteral("accepted"));
    QCOMPARE(run.lines[2].value("cues").toArray(), accepted.value("cues").toArray());
}

void TestSrtdump::recodesAtTheEnd()
{
    const QString file = writeFile(QStringLiteral("r.srt"), "1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\n");
    const Run run = srtdump({QStringLiteral("--then-charset"), QStringLiteral("204"), file});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(run.lines[0].value("cues").toArray().at(0).toObject().value("text").toString(),
             QString::fromUtf8("ÀÁ")); // default charset 1 reads as 1252
    const QJsonObject recoded = run.lines[1];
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
    QCOMPARE(run.lines[0].value("cues").toArray().at(0).toObject().value("text").toString(),
             QStringLiteral("\"q\" \\ \x01\x7f"));
}

void TestSrtdump::readErrorGivesStatusOne()
{
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        QSKIP("needs a file that opens and cannot be read");
    const QString good = writeFile(QStringLiteral("g.srt"), "1\n00:00:01,000 --> 00:00:02,000\nok\n");
    const Run run = srtdump({good, QStringLiteral("/proc/self/mem")});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.lines.size(), 2);
    QCOMPARE(run.lines[1].value("result").toString(), QStringLiteral("error"));
    QVERIFY(!run.lines[1].value("message").toString().isEmpty());
    QVERIFY(!run.lines[1].value("message").toString().contains(u'\n'));
    QCOMPARE(run.lines[1].value("count").toInt(), 1);
}

void TestSrtdump::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no file") << QStringList{};
    QTest::newRow("options only") << QStringList{"--charset", "204"};
    QTest::newRow("charset missing") << QStringList{"a.srt", "--charset"};
    QTest::newRow("charset too large") << QStringList{"--charset", "256", "a.srt"};
    QTest::newRow("charset not a number") << QStringList{"--charset", "x", "a.srt"};
    QTest::newRow("negative charset") << QStringList{"--then-charset", "-1", "a.srt"};
    QTest::newRow("unknown option") << QStringList{"--verbose", "a.srt"};
}

void TestSrtdump::badUsage()
{
    QFETCH(QStringList, arguments);
    const Run run = srtdump(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.rawOut.isEmpty());
    QVERIFY(run.err.contains("usage: srtdump"));
}

void TestSrtdump::helpAndVersion_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("firstLine");
    QTest::addColumn<QByteArray>("alsoSays");
    const QByteArray usage = "usage: srtdump [--charset N] [--then-charset M] FILE...";
    const QByteArray version = QByteArray("srtdump (Quorvaline Lite) ") + ProgramVersion;
    QTest::newRow("help") << QStringList{"--help"} << usage << QByteArray("--then-charset M");
    QTest::newRow("help before a bad option") << QStringList{"--help", "--verbose"} << usage
                                              << QByteArray("Exit status:");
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
    QVERIFY(run.err.isEmpty());

    // After "--" it is a file name like any other.
    const Run asFile = srtdump(QStringList{"--"} + arguments);
    QCOMPARE(asFile.exitCode, 0); // missing files are refused, not errors
    QCOMPARE(asFile.lines.size(), arguments.size());
    QCOMPARE(asFile.lines[0].value("file").toString(), arguments[0]);
}

QTEST_GUILESS_MAIN(TestSrtdump)
#include "tst_srtdump.moc"
