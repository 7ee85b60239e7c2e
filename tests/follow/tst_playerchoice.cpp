// How the players found are offered, and which one a name on the command
// line means.

#include "follow/PlayerChoice.h"

#include <QTest>

namespace {

// "vlc|VLC media player|Film|playing": bus name after the prefix, the
// player's own name, the title, and "playing" or nothing.
QList<FoundPlayer> players(const QStringList &rows)
{
    QList<FoundPlayer> list;
    for (const QString &row : rows) {
        // The split keeps empty fields, so "mpv||Film" leaves the identity empty and still has the
        // title at index 2. value() gives an empty string past the end, so a row may stop early,
        // as "vlc|VLC media player|Film" does.
        const QStringList f = row.split(u'|');
        FoundPlayer p;
        p.service = QStringLiteral("org.mpris.MediaPlayer2.") + f.value(0);
        p.identity = f.value(1);
        p.title = f.value(2);
        // Anything but "playing" in the fourth field means Paused, so no row here can stand for a
        // stopped player.
        p.status = f.value(3) == QStringLiteral("playing") ? PlayerStatus::Playing : PlayerStatus::Paused;
        list << p;
    }
    return list;
}

} // namespace

class TestPlayerChoice : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labels_data();
    void labels();
    void match_data();
    void match();
};

void TestPlayerChoice::labels_data()
{
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("none") << QStringList() << QStringList();
    QTest::newRow("one: its name, not its title") << QStringList{"vlc|VLC media player|Film"}
                                                  << QStringList{"VLC media player"};
    // The name fallen back on is the service without its "org.mpris.MediaPlayer2." prefix.
    QTest::newRow("no name of its own: the bus name") << QStringList{"mpv||Film"} << QStringList{"mpv"};
    QTest::newRow("two names: each its own") << QStringList{"vlc|VLC media player|A", "mpv|mpv|B"}
                                             << QStringList{"VLC media player", "mpv"};
    QTest::newRow("one name twice: with the titles")
        << QStringList{"chromium.instance1|Chromium|A talk", "chromium.instance2|Chromium|A film"}
        << QStringList{"Chromium: A talk", "Chromium: A film"};
    // Names are compared without regard to case, but each label keeps the spelling its player
    // gave.
    QTest::newRow("the same name in another case: with the titles")
        << QStringList{"a|mpv|A", "b|MPV|B"} << QStringList{"mpv: A", "MPV: B"};
    // Only labels that still clash grow longer: both mpv rows read "mpv: Film" once the title is
    // added, so they get their bus names, while VLC, with the same title, keeps its bare name.
    QTest::newRow("one name and one title twice: with the bus names")
        << QStringList{"mpv.instance1|mpv|Film", "mpv.instance2|mpv|Film", "vlc|VLC media player|Film"}
        << QStringList{"mpv: Film (mpv.instance1)", "mpv: Film (mpv.instance2)", "VLC media player"};
    // A missing title adds no colon. "mpv" and "mpv: B" already differ, so neither needs its bus
    // name.
    QTest::newRow("one name twice, one title missing")
        << QStringList{"mpv.instance1|mpv|", "mpv.instance2|mpv|B"}
        << QStringList{"mpv", "mpv: B"};
    QTest::newRow("one name twice, no titles: with the bus names")
        << QStringList{"mpv.instance1|mpv|", "mpv.instance2|mpv|"}
        << QStringList{"mpv (mpv.instance1)", "mpv (mpv.instance2)"};
}

void TestPlayerChoice::labels()
{
    QFETCH(QStringList, found);
    QFETCH(QStringList, labels);
    QCOMPARE(PlayerChoice::labels(players(found)), labels);
}

void TestPlayerChoice::match_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<int>("chosen");

    // Only index 1 plays here, so a result of 0 or 2 shows that a fitting name outweighs the
    // playing status.
    const QStringList three{"chromium.instance7|Chromium|A talk", "mpv|mpv|Film|playing", "vlc|VLC media player|"};
    QTest::newRow("the bus name") << "vlc" << three << 2;
    QTest::newRow("the bus name in another case") << "VLC" << three << 2;
    QTest::newRow("an instance suffix allowed") << "chromium" << three << 0;
    QTest::newRow("the whole bus name with its suffix") << "chromium.instance7" << three << 0;
    QTest::newRow("the player's own name") << "vlc media player" << three << 2;
    // A name that fits no player gives -1 even though mpv is playing; the playing one is no
    // fallback for a wrong name.
    QTest::newRow("a part of a name is no match") << "chrom" << three << -1;
    QTest::newRow("a part of the player's own name is no match") << "VLC media" << three << -1;
    QTest::newRow("no such player") << "totem" << three << -1;
    QTest::newRow("no name: the one that plays") << "" << three << 1;
    // Without a name, a player must be playing to be chosen; with a name, the first that fits will
    // do.
    QTest::newRow("no name, none plays: none")
        << "" << QStringList{"vlc|VLC media player|", "mpv|mpv|"} << -1;
    QTest::newRow("two that fit: the one that plays")
        << "mpv" << QStringList{"mpv.instance1|mpv|A", "mpv.instance2|mpv|B|playing"} << 1;
    QTest::newRow("two that fit, none plays: the first")
        << "mpv" << QStringList{"mpv.instance1|mpv|A", "mpv.instance2|mpv|B"} << 0;
    QTest::newRow("no players") << "vlc" << QStringList() << -1;
}

void TestPlayerChoice::match()
{
    QFETCH(QString, name);
    QFETCH(QStringList, found);
    QFETCH(int, chosen);
    QCOMPARE(PlayerChoice::match(name, players(found)), chosen);
}

QTEST_GUILESS_MAIN(TestPlayerChoice)
#include "tst_playerchoice.moc"
