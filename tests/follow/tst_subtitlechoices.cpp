// The subtitle chosen for a film, offered first the next time: a folder of
// files named by the table (any bytes, percent-encoded in the table), and
// steps that open a subtitle while a film is followed and look at what is
// offered for a film.

#include "follow/SubtitleChoices.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

using Names = QList<QByteArray>;

namespace {

// Passed to find() in every step, so that Film.en.srt leads Film.srt and Film.de.srt as long as no
// choice changes the order.
const QStringList Languages{QStringLiteral("en")};

// Makes an empty file by the POSIX calls, because the name is raw bytes and one like \xe9 may not
// survive the way through a QString. Only the folder goes through Qt. The name must hold a slash;
// the callers put the test folder in front. True only if the file both opened and closed.
bool makeFile(const QByteArray &systemName)
{
    const qsizetype slash = systemName.lastIndexOf('/');
    QDir().mkpath(QFile::decodeName(systemName.left(slash)));
    const int fd = ::open(systemName.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    return fd >= 0 && ::close(fd) == 0;
}

} // namespace

class TestSubtitleChoices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choices_data();
    void choices();
    void readBackBounded();
};

// Each row gives files to make and a script for choices(). Steps are parted by "; " and their
// words by a single space, which is why a space inside a name has to be written %20.
void TestSubtitleChoices::choices_data()
{
    QTest::addColumn<Names>("files");
    QTest::addColumn<QString>("script");

    const Names film{"Film.mkv", "Film.srt", "Film.en.srt", "Film.de.srt"};
    // "first FILM SUBTITLE": what is offered first for the film. "reload": the
    // choices as the settings file gives them back.
    QTest::newRow("nothing chosen: the user's language first") << film << "first Film.mkv Film.en.srt; films 0";
    QTest::newRow("the choice offered first next time")
        << film << "open Film.mkv Film.de.srt; reload; first Film.mkv Film.de.srt; films 1";
    QTest::newRow("the choice gone: the order as found")
        << film << "open Film.mkv Film.de.srt; remove Film.de.srt; first Film.mkv Film.en.srt";
    QTest::newRow("another film keeps its own order")
        << film + Names{"Other.mkv", "Other.en.srt", "Other.de.srt"}
        << "open Film.mkv Film.de.srt; first Other.mkv Other.en.srt; first Film.mkv Film.de.srt";
    QTest::newRow("chosen again: the later choice stands, once")
        << film << "open Film.mkv Film.de.srt; open Film.mkv Film.srt; films 1; first Film.mkv Film.srt";
    QTest::newRow("a file from another folder, still there: offered first")
        << film + Names{"subs/Any name.srt"} << "open Film.mkv subs/Any%20name.srt; first Film.mkv subs/Any%20name.srt";
    // Other.srt does not go with Lone.mkv by its name, so opened() gets a list without candidates
    // and must keep no pair.
    QTest::newRow("a film with nothing beside it: nothing remembered")
        << Names{"Lone.mkv", "Other.srt"} << "open Lone.mkv Other.srt; films 0";
    // A lone \xe9 is not valid UTF-8, so the name has to come through the reload byte for byte.
    QTest::newRow("names with spaces, '=' and non-UTF-8 bytes")
        << Names{"A = b\xe9.mkv", "A = b\xe9.en.srt", "A = b\xe9.de.srt"}
        << "open A%20=%20b%E9.mkv A%20=%20b%E9.de.srt; reload; first A%20=%20b%E9.mkv A%20=%20b%E9.de.srt";
    // Film.mkv and then Film1 to Film50 make 51 choices, one too many. Film.mkv falls out and gets
    // its language order back, while Film1, now the oldest, still has its choice.
    QTest::newRow("the last 50 films: the oldest dropped")
        << film << "open Film.mkv Film.de.srt; many 50; films 50; first Film.mkv Film.en.srt; "
                   "first Film1.mkv Film1.srt; first Film50.mkv Film50.srt";
}

void TestSubtitleChoices::choices()
{
    QFETCH(Names, files);
    QFETCH(QString, script);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray folder = QFile::encodeName(dir.path()) + '/';
    // Removed here: QTemporaryDir goes by names that lost their odd bytes.
    Names made;
    // Declared after dir and made, so it runs before either is destroyed: the files are gone when
    // QTemporaryDir removes the folder. It also runs when a failed check returns early.
    const auto cleanUp = qScopeGuard([&made] {
        for (const QByteArray &name : std::as_const(made))
            ::unlink(name.constData());
    });
    // The name is noted before the file is made, so a file that was created but failed to close is
    // still removed.
    const auto make = [&made](const QByteArray &name) {
        made << name;
        return makeFile(name);
    };
    for (const QByteArray &name : files)
        QVERIFY(make(folder + name));
    // The film's URL from raw bytes: "A = b\xe9.mkv" ends as A%20%3D%20b%E9.mkv. The slashes are
    // left alone, and the encoded result is plain ASCII, so fromLatin1 loses nothing.
    const auto url = [&folder](const QByteArray &name) {
        return QString::fromLatin1("file://" + (folder + name).toPercentEncoding("/"));
    };
    SubtitleChoices choices;
    for (const QString &step : script.split(QStringLiteral("; "))) {
        const QStringList words = step.split(u' ');
        // value() gives an empty string for a word the step does not have, where words[i] would be
        // out of range.
        const auto name = [&words](int i) { return QByteArray::fromPercentEncoding(words.value(i).toLatin1()); };
        if (words[0] == QStringLiteral("open")) {
            const QString film = url(name(1));
            choices.opened(film, SubtitleBeside::find(film, Languages), QFile::decodeName(folder + name(2)));
        } else if (words[0] == QStringLiteral("first")) {
            const QString film = url(name(1));
            const QList<SubtitleBeside::Candidate> offered =
                choices.ordered(film, SubtitleBeside::find(film, Languages));
            // first() needs a list that is not empty; a failed check returns before it is reached.
            QVERIFY(!offered.isEmpty());
            QCOMPARE(offered.first().systemName, folder + name(2));
            QCOMPARE(offered.first().path, QFile::decodeName(folder + name(2)));
        } else if (words[0] == QStringLiteral("remove")) {
            QCOMPARE(::unlink((folder + name(1)).constData()), 0);
            // Taken off the list so that the guard does not unlink it a second time.
            made.removeAll(folder + name(1));
        } else if (words[0] == QStringLiteral("reload")) {
            choices = SubtitleChoices(choices.pairs());
        } else if (words[0] == QStringLiteral("films")) {
            QCOMPARE(choices.pairs().size(), words[1].toInt());
        } else if (words[0] == QStringLiteral("many")) {
            // Each film gets a plain and an .en subtitle, and the plain one is chosen: without the
            // choice the .en one would lead, so a forgotten film shows.
            for (int i = 1; i <= words[1].toInt(); ++i) {
                const QByteArray base = "Film" + QByteArray::number(i);
                QVERIFY(make(folder + base + ".mkv") && make(folder + base + ".srt") && make(folder + base + ".en.srt"));
                const QString film = url(base + ".mkv");
                choices.opened(film, SubtitleBeside::find(film, Languages), QFile::decodeName(folder + base + ".srt"));
            }
        } else {
            // A misspelt step fails the row instead of passing unnoticed.
            QFAIL(qPrintable(QStringLiteral("no such step: ") + step));
        }
        if (QTest::currentTestFailed()) {
            qWarning("at step \"%s\"", qPrintable(step));
            break;
        }
    }
}

void TestSubtitleChoices::readBackBounded()
{
    // As a file edited by hand may give them: a film twice (the first, the
    // later choice, stands), empty halves, more than the bound.
    QList<SubtitleChoices::Pair> pairs{{"/a.mkv", "/a.de.srt"}, {"/a.mkv", "/a.en.srt"}, {"", "/x.srt"},
                                       {"/b.mkv", ""}};
    // The pair for /a.mkv takes one place and the two with an empty half take none, so /f0.mkv to
    // /f48.mkv fill the other 49 of 50, and the rest is dropped from the end.
    for (int i = 0; i < SubtitleChoices::MaxFilms + 5; ++i)
        pairs.append({"/f" + QByteArray::number(i) + ".mkv", "/f.srt"});
    const SubtitleChoices choices(pairs);
    QCOMPARE(choices.pairs().size(), SubtitleChoices::MaxFilms);
    QCOMPARE(choices.pairs().first(), SubtitleChoices::Pair("/a.mkv", "/a.de.srt"));
    QCOMPARE(choices.pairs().last().first, QByteArray("/f48.mkv"));
}

QTEST_GUILESS_MAIN(TestSubtitleChoices)
#include "tst_subtitlechoices.moc"
