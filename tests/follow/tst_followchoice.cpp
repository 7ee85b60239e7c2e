// Whom a run follows, as the main window offers it: the own clock, the
// players on a private session bus as they come and go, a player remembered
// that is not there, mpv's socket, and a name from the command line.

#include "../common/ManualClock.h"
#include "FakeMprisPlayer.h"
#include "PrivateBus.h"

#include "follow/FollowChoice.h"
#include "follow/PlayerClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

QStringList labels(const FollowChoice &choice)
{
    QStringList texts;
    for (const FollowChoice::Entry &entry : choice.entries())
        texts << entry.label;
    return texts;
}

} // namespace

// One bus serves nearly all the tests, so players must leave it when their test ends, which their
// destructor does. The fake players live in this thread and answer only while its event loop runs;
// the QTRY macros see to that.
class TestFollowChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void noBus();
    void playersOffered();
    void remembered_data();
    void remembered();
    void followsTheChosenPlayer();
    void matchesTheOneThatPlays();
    void mpvSocket();
    void subtitleBesideTheFilm();

private:
    // connectToBus() gives back the open connection when a name is used again, so every test, and
    // every row of remembered(), passes a name of its own.
    QDBusConnection connection(const QString &name) { return QDBusConnection::connectToBus(m_bus.address, name); }

    PrivateBus m_bus;
};

void TestFollowChoice::initTestCase()
{
    // A skip here skips every test in the class, noBus() too.
    if (!m_bus.start())
        QSKIP("needs dbus-daemon (package dbus-daemon)");
}

void TestFollowChoice::cleanupTestCase()
{
    m_bus.stop();
}

// A connection that never opened still gives a usable choice. The labels are compared without
// waiting, so they must be right as soon as the object is built.
void TestFollowChoice::noBus()
{
    ManualClock clock;
    FollowChoice choice(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                      QStringLiteral("no bus")),
                        clock);
    QCOMPARE(labels(choice), QStringList({"Own clock", "no players found"}));
    QVERIFY(!choice.entries().at(1).enabled);
    QCOMPARE(choice.chosenIndex(), 0);
    // The line that says so cannot be chosen.
    choice.choose(1);
    QCOMPARE(choice.chosenIndex(), 0);
    QVERIFY(!choice.following());
    QVERIFY(!choice.present());
    QCOMPARE(choice.followed(), nullptr);
}

void TestFollowChoice::playersOffered()
{
    ManualClock clock;
    FollowChoice choice(connection(QStringLiteral("offered")), clock);
    int changes = 0;
    choice.onChange = [&changes] { ++changes; };
    QTRY_COMPARE_WITH_TIMEOUT(labels(choice), QStringList({"Own clock", "no players found"}), 10000);

    FakeMprisPlayer vlc(m_bus.address, QStringLiteral("offered vlc"), clock);
    // Set before the name is taken: from then on the choice may ask for Identity, and no signal
    // tells of a later change.
    vlc.identity = QStringLiteral("VLC media player");
    QVERIFY(vlc.takeName(QStringLiteral("org.mpris.MediaPlayer2.vlc")));
    QTRY_COMPARE_WITH_TIMEOUT(labels(choice), QStringList({"Own clock", "VLC media player"}), 10000);
    // The label is the player's Identity; what is remembered is the bus name without its
    // org.mpris.MediaPlayer2 prefix.
    QCOMPARE(choice.entries().at(1).player, QStringLiteral("vlc"));
    QVERIFY(changes > 0);

    vlc.leaveName();
    QTRY_COMPARE_WITH_TIMEOUT(labels(choice), QStringList({"Own clock", "no players found"}), 10000);
}

// Each row is what was remembered, the labels it gives on a bus without players, and the index
// chosen. What is remembered stands at 1, so the line for no players moves to 2. With a socket the
// player gets no line.
void TestFollowChoice::remembered_data()
{
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("chosen");

    QTest::newRow("own clock") << QString() << QString() << QStringList({"Own clock", "no players found"}) << 0;
    QTest::newRow("a player not running")
        << "vlc" << QString() << QStringList({"Own clock", "vlc (not running)", "no players found"}) << 1;
    QTest::newRow("mpv's socket") << QString() << "/run/user/1000/mpv.sock"
                                  << QStringList({"Own clock", "mpv at /run/user/1000/mpv.sock", "no players found"})
                                  << 1;
    QTest::newRow("the socket wins over a player")
        << "vlc" << "/tmp/mpv.sock" << QStringList({"Own clock", "mpv at /tmp/mpv.sock", "no players found"}) << 1;
}

void TestFollowChoice::remembered()
{
    QFETCH(QString, player);
    QFETCH(QString, socket);
    ManualClock clock;
    FollowChoice choice(connection(QStringLiteral("remembered ") + QTest::currentDataTag()), clock);
    // The labels are compared only once below, so the first look at the bus must be over.
    QTRY_VERIFY_WITH_TIMEOUT(choice.players().looked(), 10000);
    choice.setChoice(player, socket);
    // QTEST fetches the column itself; a QFETCH of labels would hide the function of that name.
    QTEST(labels(choice), "labels");
    QTEST(choice.chosenIndex(), "chosen");
    // A remembered choice counts as followed even while nothing answers; present() is what tells
    // whether there is a film time.
    QCOMPARE(choice.following(), !player.isEmpty() || !socket.isEmpty());
    QCOMPARE(choice.followed() != nullptr, choice.following());
    // Nothing there: no film time, and the run goes on on its own clock.
    QVERIFY(!choice.present());
    // Back to the own clock.
    choice.choose(0);
    QCOMPARE(choice.chosenIndex(), 0);
    QVERIFY(!choice.following());
    QCOMPARE(choice.followed(), nullptr);
    QCOMPARE(choice.player(), QString());
    QCOMPARE(choice.mpvSocket(), QString());
}

void TestFollowChoice::followsTheChosenPlayer()
{
    ManualClock clock;
    FollowChoice choice(connection(QStringLiteral("follows")), clock);
    FakeMprisPlayer player(m_bus.address, QStringLiteral("follows player"), clock);
    player.identity = QStringLiteral("Celluloid");
    QVERIFY(player.takeName(QStringLiteral("org.mpris.MediaPlayer2.io.github.celluloid_player.Celluloid")));
    QTRY_COMPARE_WITH_TIMEOUT(labels(choice), QStringList({"Own clock", "Celluloid"}), 10000);
    choice.choose(1);
    QCOMPARE(choice.chosenIndex(), 1);
    QCOMPARE(choice.player(), QStringLiteral("io.github.celluloid_player.Celluloid"));
    QTRY_VERIFY_WITH_TIMEOUT(choice.present(), 10000);
    QCOMPARE(choice.name(), QStringLiteral("Celluloid"));
    QVERIFY(!choice.playing());

    player.seek(90'000'000);
    QTRY_COMPARE_WITH_TIMEOUT(choice.followed()->clock().positionNow(), qint64(90'000'000), 10000);
    QCOMPARE(choice.filmTime(), TTime(90.0 / 86400));
    const quint64 jumps = choice.jumps();
    choice.playPause();
    QTRY_VERIFY_WITH_TIMEOUT(choice.playing(), 10000);
    // Exactly one: a request sent twice would pause the player again.
    QCOMPARE(player.askedFor(QStringLiteral("PlayPause")), 1);
    // Sent to a cue: the film time as the player's microseconds.
    QVERIFY(choice.canSeek());
    choice.seekTo(TTime(30.0 / 86400));
    // 30 / 86400 of a day is 30 s, or 30,000,000 microseconds. The fake player notes the request
    // even when the track id is wrong, so this proves the position sent, not the move.
    QTRY_COMPARE_WITH_TIMEOUT(player.askedFor(QStringLiteral("SetPosition 30000000")), 1, 10000);

    // It goes: kept as the choice, said not running; it comes back and is followed again.
    player.leaveName();
    QTRY_VERIFY_WITH_TIMEOUT(!choice.present(), 10000);
    QVERIFY(!choice.canSeek());
    // With the player gone its label is the remembered bus name, no longer the Identity, and the
    // line for no players is back below it.
    QTRY_COMPARE_WITH_TIMEOUT(labels(choice),
                              QStringList({"Own clock", "io.github.celluloid_player.Celluloid (not running)",
                                           "no players found"}),
                              10000);
    QCOMPARE(choice.chosenIndex(), 1);
    QVERIFY(player.takeName(QStringLiteral("org.mpris.MediaPlayer2.io.github.celluloid_player.Celluloid")));
    QTRY_VERIFY_WITH_TIMEOUT(choice.present(), 10000);
    QCOMPARE(choice.chosenIndex(), 1);
    // Whatever happened in between, the count of jumps never went back.
    QVERIFY(choice.jumps() >= jumps);
}

void TestFollowChoice::matchesTheOneThatPlays()
{
    ManualClock clock;
    FollowChoice choice(connection(QStringLiteral("matches")), clock);
    // With an empty text it waits for whichever player plays. Until one does, following() is true
    // while followed() is null, unlike a remembered player, which gives an object even when
    // absent.
    choice.chooseMatching(QString());
    QVERIFY(choice.following());
    QCOMPARE(choice.followed(), nullptr);

    FakeMprisPlayer paused(m_bus.address, QStringLiteral("matches paused"), clock);
    QVERIFY(paused.takeName(QStringLiteral("org.mpris.MediaPlayer2.vlc")));
    QTRY_COMPARE_WITH_TIMEOUT(choice.entries().size(), qsizetype(2), 10000);
    // A paused one is not the one that plays.
    QTest::qWait(200);
    QCOMPARE(choice.followed(), nullptr);

    FakeMprisPlayer playing(m_bus.address, QStringLiteral("matches playing"), clock);
    playing.identity = QStringLiteral("mpv");
    // Written straight into the field, which sends no signal, so it must stand before the name is
    // taken. The film time then runs from the player's construction.
    playing.status = QStringLiteral("Playing");
    QVERIFY(playing.takeName(QStringLiteral("org.mpris.MediaPlayer2.mpv")));
    QTRY_COMPARE_WITH_TIMEOUT(choice.player(), QStringLiteral("mpv"), 10000);
    QVERIFY(choice.followed() != nullptr);
    QTRY_VERIFY_WITH_TIMEOUT(choice.present(), 10000);
    QVERIFY(choice.playing());
    QCOMPARE(choice.entries().at(choice.chosenIndex()).label, QStringLiteral("mpv"));
}

// A socket that does not exist is still followed, under the name mpv, only not present. player()
// stays empty, as it holds bus names and not sockets.
void TestFollowChoice::mpvSocket()
{
    ManualClock clock;
    FollowChoice choice(connection(QStringLiteral("socket")), clock);
    choice.setChoice(QString(), QStringLiteral("/nonexistent/mpv.sock"));
    QVERIFY(choice.followed() != nullptr);
    QCOMPARE(choice.name(), QStringLiteral("mpv"));
    QVERIFY(!choice.present());
    QCOMPARE(choice.player(), QString());
    QCOMPARE(choice.mpvSocket(), QStringLiteral("/nonexistent/mpv.sock"));
}

// The film's own subtitles are told when the player is first followed and
// each time it begins another film; the user's language first.
void TestFollowChoice::subtitleBesideTheFilm()
{
    // The files are empty, so the match can rest on names alone. other.srt for Other.mkv and
    // Film.EN.srt for en-GB hold it to ignoring case.
    QTemporaryDir films;
    for (const char *name : {"Film.mkv", "Film.srt", "Film.EN.srt", "Film.de.srt", "Other.mkv", "Bare.mkv"}) {
        QFile file(QDir(films.path()).filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFile other(QDir(films.path()).filePath(QStringLiteral("other.srt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    const auto url = [&films](const char *name) {
        return QUrl::fromLocalFile(QDir(films.path()).filePath(QString::fromLatin1(name))).toString();
    };

    ManualClock clock;
    FollowChoice choice(connection(QStringLiteral("beside")), clock);
    QStringList told;
    // Each call adds one entry, so comparing the whole list also catches a film told twice. An
    // empty path gives an empty file name, which is how a film without subtitles shows up.
    choice.onFilm = [&] { told << QFileInfo(choice.subtitleBeside({QStringLiteral("de-DE"), QStringLiteral("de")})).fileName(); };
    FakeMprisPlayer player(m_bus.address, QStringLiteral("beside player"), clock);
    player.url = url("Film.mkv");
    QVERIFY(player.takeName(QStringLiteral("org.mpris.MediaPlayer2.vlc")));
    QTRY_COMPARE_WITH_TIMEOUT(labels(choice), QStringList({"Own clock", "Fake Player"}), 10000);
    // The player is offered but not yet chosen, so there is no film to look beside.
    QCOMPARE(choice.subtitleBeside({}), QString());
    choice.choose(1);
    QTRY_COMPARE_WITH_TIMEOUT(told, QStringList({"Film.de.srt"}), 10000);
    // No file is named for en-GB itself, so its language, en, has to match.
    QCOMPARE(QFileInfo(choice.subtitleBeside({QStringLiteral("en-GB")})).fileName(), QStringLiteral("Film.EN.srt"));
    // There is no French file, so the plain Film.srt without a language serves.
    QCOMPARE(QFileInfo(choice.subtitleBeside({QStringLiteral("fr")})).fileName(), QStringLiteral("Film.srt"));

    // The track id changes along with the url, as it comes from the title's length: from 1 to 5
    // for Other, then to 4 for Bare.
    player.newFilm(url("Other.mkv"), QStringLiteral("Other"), 60'000'000);
    QTRY_COMPARE_WITH_TIMEOUT(told, QStringList({"Film.de.srt", "other.srt"}), 10000);
    // A film with nothing beside it is told too: nothing to offer.
    player.newFilm(url("Bare.mkv"), QStringLiteral("Bare"), 60'000'000);
    QTRY_COMPARE_WITH_TIMEOUT(told, QStringList({"Film.de.srt", "other.srt", ""}), 10000);
    QCOMPARE(choice.filmUrl(), url("Bare.mkv"));
}

// The application object is one without a GUI, so these tests need no display.
QTEST_GUILESS_MAIN(TestFollowChoice)
#include "tst_followchoice.moc"
