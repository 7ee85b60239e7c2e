#pragma once

#include "follow/FollowedPlayer.h"
#include "follow/MprisSignals.h"
#include "follow/MprisValues.h"
#include "follow/PlayerClock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QTimer>

#include <functional>

class Clock;

// One MPRIS player followed on a bus, by its bus name. MPRIS does not signal
// the position, so it is asked for, never while an answer is still awaited:
// once a second, and 4 times a second while a player plays that has been
// found somewhere it did not say it went (some do not signal every seek). A
// seek, and a change of status, rate or film, anchor the clock again at once.
// Every call is asynchronous and given up after a second: a player that
// answers slowly or never slows nothing here. The player may leave the bus
// and come back (or another take its name): it is then followed again.
class MprisFollower : public QObject, public FollowedPlayer
{
public:
    // While playing, by a player that signals where it goes: the poll only
    // catches what no signal tells of, a stall or a drift.
    static constexpr int SignallingPoll = 1000; // ms
    // While playing, by a player found to move without a signal.
    static constexpr int PlayingPoll = 250; // ms
    static constexpr int StillPoll = 1000;  // ms, paused or stopped
    static constexpr int CallTimeout = 1000; // ms

    MprisFollower(const QDBusConnection &bus, const QString &service, const Clock &clock);
    ~MprisFollower() override;

    // FollowedPlayer
    bool present() const override { return m_present; }
    QString name() const override;
    const PlayerClock &clock() const override { return m_clock; }
    QString filmUrl() const override { return m_film.url; }
    bool canSeek() const override { return m_canSeek; }
    void playPause() override;
    void seekTo(qint64 us) override;

    QString service() const { return m_service; }
    const MprisValues::Film &film() const { return m_film; }

    // One poll, as the poll timer makes it.
    void poll();
    const QTimer &pollTimer() const { return m_pollTimer; }
    // The answers to the position asked for, whatever they held, and whether
    // one is awaited.
    int answers() const { return m_answers; }
    bool asking() const { return m_asking; }
    // Whether the player has been found where it did not say it went.
    bool movesUnsaid() const { return m_movesUnsaid; }

private:
    // Asks for the player's whole state, as when it has just come.
    void look();
    void call(const QString &interface, const QString &method, const QList<QVariant> &arguments,
              std::function<void(const QDBusMessage &)> answer);
    void askPosition();
    void lookAnswered(const QDBusMessage &reply);
    void takeProperties(const QVariantMap &properties, bool whole);
    void takeFilm(const QVariantMap &metadata, bool whole);
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
    void ownerChanged(const QString &owner);
    void setPresent(bool present);
    void pollAgain();

    QDBusConnection m_bus;
    QString m_service;
    PlayerClock m_clock;
    MprisPlayerSignals m_playerSignals;
    MprisPropertySignals m_propertySignals;
    QDBusServiceWatcher m_watcher;
    QTimer m_pollTimer;
    QString m_identity;
    MprisValues::Film m_film;
    bool m_canSeek = false;
    bool m_present = false;
    bool m_looking = false;
    bool m_asking = false;
    // The next position answered starts the clock afresh: a new film.
    bool m_jumpNext = false;
    bool m_movesUnsaid = false;
    int m_answers = 0;
    // Counts the Seeked signals: an answer asked for before the last one
    // says where the film was.
    int m_seeks = 0;
    // Bumped when the name changes hands: answers of the one before are dropped.
    int m_owner = 0;
};
