#pragma once

#include "follow/FoundPlayer.h"
#include "follow/MprisSignals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QMap>
#include <QObject>
#include <QTimer>

#include <functional>

// The MPRIS players on a bus, kept up to date as they come and go. Each
// player's name, film title and status are asked for once when it comes, all
// asynchronously: a player that does not answer is listed by its bus name.
class MprisPlayers : public QObject
{
public:
    static constexpr int CallTimeout = 1000; // ms
    // A bus that did not answer is asked again after these, doubling.
    static constexpr int FirstRetryDelay = 500;  // ms
    static constexpr int LastRetryDelay = 16000; // ms

    explicit MprisPlayers(const QDBusConnection &bus);

    // Whether there is a bus to look on at all.
    bool busConnected() const { return m_bus.isConnected(); }
    // The players in the order of their bus names; a player under several
    // names (some take one with and one without an instance suffix) once,
    // by the first.
    QList<FoundPlayer> players() const;
    // Whether the first look at the bus has been answered.
    bool looked() const { return m_looked; }
    // Asks the bus again for every player's state.
    void refresh();

    // The list changed.
    std::function<void()> onChange;

private:
    struct Entry
    {
        FoundPlayer player;
        QString owner; // the unique name holding the bus name; empty until known
    };

    void call(const QDBusMessage &message, std::function<void(const QDBusMessage &)> answer);
    void namesListed(const QDBusMessage &reply);
    void lookAgainLater();
    void ownerChanged(const QString &service, const QString &owner);
    // Asks a player for its name, film and status.
    void ask(const QString &service, const QString &owner);
    // Runs change on the entry of service while owner still holds it.
    void update(const QString &service, const QString &owner, const std::function<void(Entry &)> &change);
    void changed();

    QDBusConnection m_bus;
    BusNameSignals m_names;
    QMap<QString, Entry> m_entries;
    bool m_looked = false;
    QTimer m_retry;
    int m_retryDelay = FirstRetryDelay;
};
