#pragma once

#include "follow/FollowedFilmTime.h"
#include "follow/FollowedPlayer.h"
#include "follow/MprisPlayers.h"
#include "follow/SubtitleChoices.h"
#include "playback/FilmTimeSource.h"

#include <QDBusConnection>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Clock;

// Whom a run follows: its own clock, an MPRIS player found on the session
// bus, or an mpv through its socket. The players are offered as they come
// and go; the one chosen is followed from the moment it is chosen, so that
// its position is known by Go. As a film time source it stands for whatever
// player is chosen now: the run is handed this once and need not know when
// the choice or the player changes.
class FollowChoice : public FilmTimeSource
{
public:
    // One entry of the choice, in the order offered.
    struct Entry
    {
        QString label;
        QString player;    // the player's bus name after "org.mpris.MediaPlayer2."; empty for the rest
        QString mpvSocket; // mpv's socket; empty for the rest
        bool enabled = true;

        bool operator==(const Entry &) const = default;
    };

    static QString ownClockLabel() { return QStringLiteral("Own clock"); }
    static QString noPlayerLabel() { return QStringLiteral("no players found"); }

    FollowChoice(const QDBusConnection &bus, const Clock &clock);
    ~FollowChoice() override;
    FollowChoice(const FollowChoice &) = delete;
    FollowChoice &operator=(const FollowChoice &) = delete;

    // The own clock first; then each player found; the player chosen when it is
    // not there now (it is followed when it comes); mpv's socket when chosen;
    // and a line that cannot be chosen saying that no player was found.
    QList<Entry> entries() const;
    // The entry of the choice now.
    int chosenIndex() const;
    void choose(int index);

    // The choice as the settings keep it: a player's name (its bus name after
    // the prefix), or mpv's socket, or neither for the own clock.
    QString player() const { return m_player; }
    QString mpvSocket() const { return m_mpvSocket; }
    void setChoice(const QString &player, const QString &mpvSocket);
    // A name given by the user (empty: the player that plays), matched as
    // PlayerChoice matches it against the players found now and as they come.
    void chooseMatching(const QString &name);
    // Whether anything but the own clock is chosen (or looked for).
    bool following() const { return !m_player.isEmpty() || !m_mpvSocket.isEmpty() || m_matching; }
    // The player followed now; none for the own clock, or while a name is still matched.
    FollowedPlayer *followed() const { return m_follower.get(); }
    const MprisPlayers &players() const { return m_players; }
    // The film the player followed plays, as an address; empty when it says none.
    QString filmUrl() const { return m_follower ? m_follower->filmUrl() : QString(); }
    // The subtitle file beside that film: the one the user chose for it
    // before, or the best for languages (as QLocale::uiLanguages gives them);
    // empty when there is none.
    QString subtitleBeside(const QStringList &languages) const;
    // The user opened the subtitle file at path: remembered for the film
    // followed when it has subtitles beside it. False when nothing changed.
    bool subtitleOpened(const QString &path);
    // The subtitle chosen for each film, as the settings keep them.
    const SubtitleChoices &subtitleChoices() const { return m_subtitleChoices; }
    void setSubtitleChoices(const SubtitleChoices &choices) { m_subtitleChoices = choices; }

    // The entries, the choice or the film followed changed.
    std::function<void()> onChange;
    // The film followed is another: the player began another film, or another
    // player is followed, or the player came.
    std::function<void()> onFilm;

    // FilmTimeSource
    bool present() const override;
    TTime filmTime() const override;
    quint64 jumps() const override;
    bool playing() const override;
    QString name() const override;
    void playPause() override;
    bool canSeek() const override;
    void seekTo(TTime film) override;

private:
    void playersChanged();
    // Follows what the choice names now, when that differs from what is followed.
    void follow();
    void setFollower(std::unique_ptr<FollowedPlayer> follower, const QString &service);
    // The bus name of the player the remembered name means now.
    QString serviceFor(const QString &player) const;
    void changed();
    // Tells onFilm when the film's address is another than the last told.
    void checkFilm();

    QDBusConnection m_bus;
    const Clock &m_clock;
    MprisPlayers m_players;
    QString m_player;
    QString m_mpvSocket;
    QString m_matchName;
    bool m_matching = false;
    std::unique_ptr<FollowedPlayer> m_follower;
    // The follower as a film time source, which this one stands in for.
    std::unique_ptr<FollowedFilmTime> m_filmTime;
    QString m_followedService; // or socket
    QString m_filmUrl;         // as last told
    SubtitleChoices m_subtitleChoices;
    // The jumps of the players followed before this one, and one for each
    // change: the count never goes back when another player takes over.
    quint64 m_jumpBase = 0;
};
