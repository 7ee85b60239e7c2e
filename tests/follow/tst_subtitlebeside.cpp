// The subtitle files beside a film: a folder of files named by the table (any
// bytes), the film's address, the user's languages, and what is offered in
// which order.

#include "follow/SubtitleBeside.h"

#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Names = QList<QByteArray>;

class TestSubtitleBeside : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void localFile_data();
    void localFile();
    void find_data();
    void find();
    void noFolder();
};

void TestSubtitleBeside::localFile_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("plain") << "file:///films/Film.mkv" << true << QByteArray("/films/Film.mkv");
    QTest::newRow("percent-encoded UTF-8") << "file:///films/Le%20film%20%C3%A9t%C3%A9.mkv" << true
                                           << QByteArray("/films/Le film \xc3\xa9t\xc3\xa9.mkv");
    // %E9 alone is not valid UTF-8. The byte must come through unchanged, or a file whose name is
    // not UTF-8 could not be opened.
    QTest::newRow("percent-encoded Latin-1 bytes") << "file:///films/Fil%E9.mkv" << true
                                                   << QByteArray("/films/Fil\xe9.mkv");
    QTest::newRow("raw UTF-8 letters") << "file:///films/Été.mkv" << true << QByteArray("/films/\xc3\x89t\xc3\xa9.mkv");
    // Decoding comes after the address is split, so an encoded '#' or '?' stays in the name, while
    // bare ones, as in the next row, end it.
    QTest::newRow("an encoded '#' and '?'") << "file:///films/A%23B%3F.mkv" << true << QByteArray("/films/A#B?.mkv");
    QTest::newRow("a fragment and a query dropped") << "file:///films/A.mkv?t=1#x" << true
                                                    << QByteArray("/films/A.mkv");
    QTest::newRow("localhost") << "file://localhost/films/A.mkv" << true << QByteArray("/films/A.mkv");
    QTest::newRow("the scheme in capitals") << "FILE:///films/A.mkv" << true << QByteArray("/films/A.mkv");
    QTest::newRow("one slash") << "file:/films/A.mkv" << true << QByteArray("/films/A.mkv");
    QTest::newRow("another host") << "file://server/films/A.mkv" << false << QByteArray();
    QTest::newRow("a web address") << "https://example.org/A.mkv" << false << QByteArray();
    QTest::newRow("a bare path") << "/films/A.mkv" << false << QByteArray();
    QTest::newRow("relative") << "file:films/A.mkv" << false << QByteArray();
    // A NUL would end the path early in a C call, so the address is refused as a whole.
    QTest::newRow("an encoded NUL") << "file:///films/A%00.mkv" << false << QByteArray();
    QTest::newRow("empty") << "" << false << QByteArray();
}

void TestSubtitleBeside::localFile()
{
    QFETCH(QString, url);
    QFETCH(bool, local);
    QFETCH(QByteArray, name);
    const auto file = SubtitleBeside::localFile(url);
    QCOMPARE(file.has_value(), local);
    // A failed QCOMPARE above returns, so *file is reached only when there is a value.
    if (local)
        QCOMPARE(*file, name);
}

void TestSubtitleBeside::find_data()
{
    QTest::addColumn<QByteArray>("film");      // its name in the folder
    QTest::addColumn<Names>("files");          // the other files in the folder
    QTest::addColumn<QStringList>("languages"); // the user's
    QTest::addColumn<Names>("offered");

    const QStringList english{"en-GB", "en"};
    QTest::newRow("the same name") << QByteArray("Film.mkv") << Names{"Film.srt"} << english << Names{"Film.srt"};
    // Both files match and both are offered; between equals the byte order of the names decides,
    // which puts capitals first.
    QTest::newRow("any case") << QByteArray("Film.mkv") << Names{"film.SRT", "FILM.Srt"} << english
                              << Names{"FILM.Srt", "film.SRT"};
    // "en" and "eng" are the same language and tie, so their names decide. Then comes the file
    // without a language, and French, which the user did not ask for, is last.
    QTest::newRow("language suffixes: the user's first, in their order")
        << QByteArray("Film.mkv") << Names{"Film.en.srt", "Film.eng.srt", "Film.de.srt", "Film.srt", "Film.fr.srt"}
        << QStringList{"de-DE", "de", "en"}
        << Names{"Film.de.srt", "Film.en.srt", "Film.eng.srt", "Film.srt", "Film.fr.srt"};
    QTest::newRow("none in the user's language: the one with none first")
        << QByteArray("Film.mkv") << Names{"Film.fr.srt", "Film.srt", "Film.de.srt"} << english
        << Names{"Film.srt", "Film.de.srt", "Film.fr.srt"};
    QTest::newRow("three-letter codes, bibliographic") << QByteArray("Film.mkv") << Names{"Film.ger.srt", "Film.fre.srt"}
                                                       << QStringList{"fr-CA"} << Names{"Film.fre.srt", "Film.ger.srt"};
    QTest::newRow("a language's case") << QByteArray("Film.mkv") << Names{"Film.DE.srt", "Film.EN.srt"} << english
                                       << Names{"Film.EN.srt", "Film.DE.srt"};
    // The exact region comes first, then the same language from another region, then other
    // languages. '_' separates a region just as '-' does.
    QTest::newRow("a region") << QByteArray("Film.mkv") << Names{"Film.en.srt", "Film.pt-BR.srt", "Film.pt_PT.srt"}
                              << QStringList{"pt-BR"} << Names{"Film.pt-BR.srt", "Film.pt_PT.srt", "Film.en.srt"};
    QTest::newRow("an unknown code: among the others")
        << QByteArray("Film.mkv") << Names{"Film.qq.srt", "Film.en.srt"} << english << Names{"Film.en.srt", "Film.qq.srt"};
    // After the film's name only ".srt", or one language code and ".srt", may follow. "english" is
    // too long for a code, "e" too short, "Film..srt" has an empty one, and "Film 2" and "Films"
    // merely begin with the name.
    QTest::newRow("other films' subtitles, and other files")
        << QByteArray("Film.mkv")
        << Names{"Film 2.srt", "Films.srt", "Film.srt.bak", "Other.en.srt", "Film.english.srt", "Film.e.srt",
                 "Film.en.sub", "Film.srt", "xFilm.srt", "Film..srt"}
        << english << Names{"Film.srt"};
    // Only the last ending comes off, leaving "Film.2019.1080p"; "Film.2019.srt" lacks part of
    // that and is left out.
    QTest::newRow("the film's name with dots")
        << QByteArray("Film.2019.1080p.mkv") << Names{"Film.2019.1080p.srt", "Film.2019.1080p.en.srt", "Film.2019.srt"}
        << english << Names{"Film.2019.1080p.en.srt", "Film.2019.1080p.srt"};
    // "mkv" is the film's own ending here, not a language code, so the file ranks as one without a
    // language, ahead of English for a German user.
    QTest::newRow("the film's whole name and .srt") << QByteArray("Film.mkv") << Names{"Film.mkv.srt", "Film.en.srt"}
                                                    << QStringList{"de"} << Names{"Film.mkv.srt", "Film.en.srt"};
    QTest::newRow("a film with no ending") << QByteArray("Film") << Names{"Film.srt", "Film.en.srt"} << english
                                           << Names{"Film.en.srt", "Film.srt"};
    // These bytes are not valid UTF-8, so only ASCII letters are folded: "FIL" fits "Fil", but
    // \xc9 does not fit \xe9, although they are the two cases of one Latin-1 letter.
    QTest::newRow("Latin-1 bytes: kept, their case only in ASCII")
        << QByteArray("Fil\xe9.mkv") << Names{"Fil\xe9.srt", "FIL\xe9.en.srt", "Fil\xe8.srt", "Fil\xc9.srt"} << english
        << Names{"FIL\xe9.en.srt", "Fil\xe9.srt"};
    // In valid UTF-8 the case of accented letters is folded too, but the accents still count, so
    // "Ete" is no match.
    QTest::newRow("UTF-8 letters in another case") << QByteArray("\xc3\x89t\xc3\xa9.mkv")
                                                   << Names{"\xc3\xa9t\xc3\xa9.srt", "Ete.srt"} << english
                                                   << Names{"\xc3\xa9t\xc3\xa9.srt"};
    QTest::newRow("a space, '#' and '%' in the name")
        << QByteArray("My #1 100%.mkv") << Names{"My #1 100%.srt"} << english << Names{"My #1 100%.srt"};
    QTest::newRow("nothing beside it") << QByteArray("Film.mkv") << Names{"Other.srt"} << english << Names{};
}

void TestSubtitleBeside::find()
{
    QFETCH(QByteArray, film);
    QFETCH(Names, files);
    QFETCH(QStringList, languages);
    QFETCH(Names, offered);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path());
    // The names stay bytes and go straight to open(), because a QString could not reliably carry
    // the invalid UTF-8 of some rows.
    for (const QByteArray &name : Names{film} + files) {
        const int fd = ::open((folder + '/' + name).constData(), O_CREAT | O_WRONLY, 0600);
        QVERIFY2(fd >= 0, name.constData());
        ::close(fd);
    }
    // A folder named like a subtitle is none.
    QVERIFY(::mkdir((folder + "/Film.de.srt").constData(), 0700) == 0 || files.contains("Film.de.srt"));

    // All bytes that are special in an address, except '/', are percent-encoded, so the result is
    // pure ASCII and fromLatin1() loses nothing: "My #1 100%.mkv" becomes
    // "My%20%231%20100%25.mkv". Left bare, the '#' would cut the name short.
    const QString url = QStringLiteral("file://") + QString::fromLatin1((folder + '/' + film).toPercentEncoding("/"));
    const QList<SubtitleBeside::Candidate> found = SubtitleBeside::find(url, languages);
    Names names;
    for (const SubtitleBeside::Candidate &candidate : found) {
        QVERIFY(candidate.systemName.startsWith(folder + '/'));
        names << candidate.systemName.mid(folder.size() + 1);
        // The decoded path may lose bytes that are not valid UTF-8; systemName is the one that
        // keeps the name exact.
        QCOMPARE(candidate.path, QFile::decodeName(candidate.systemName));
    }
    QCOMPARE(names, offered);
}

void TestSubtitleBeside::noFolder()
{
    // A missing folder, an address that is not local and a path with no file name each give an
    // empty list, the same answer as a folder with no subtitles.
    QCOMPARE(SubtitleBeside::find(QStringLiteral("file:///no/such/folder/Film.mkv"), {}),
             QList<SubtitleBeside::Candidate>());
    QCOMPARE(SubtitleBeside::find(QStringLiteral("https://example.org/Film.mkv"), {}),
             QList<SubtitleBeside::Candidate>());
    QCOMPARE(SubtitleBeside::find(QStringLiteral("file:///"), {}), QList<SubtitleBeside::Candidate>());
}

QTEST_GUILESS_MAIN(TestSubtitleBeside)
#include "tst_subtitlebeside.moc"
