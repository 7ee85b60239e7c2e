/*
 * Keeps a map from bus name to player, fed from two sides: refresh() lists the names already on
 * the bus, and NameOwnerChanged tells of those that come and go. Both lead to ownerChanged(),
 * which stores the owner and asks the player about itself; the answers reach the entry through
 * update(). players() reads the map and shows each owner once. onChange may run several times for
 * one player, as its answers come separately.
 */
#include "follow/MprisPlayers.h"

#include "follow/MprisNames.h"
#include "follow/MprisValues.h"

#include <QDBusPendingCallWatcher>
#include <QSet>

#include <algorithm>

namespace {

const QString Bus = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");

QDBusMessage busCall(const QString &method, const QList<QVariant> &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Bus, BusPath, Bus, method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage propertyCall(const QString &service, const QString &method, const QList<QVariant> &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, QString::fromLatin1(Mpris::Path),
                                                          QString::fromLatin1(Mpris::PropertiesInterface), method);
    message.setArguments(arguments);
    return message;
}

} // namespace

MprisPlayers::MprisPlayers(const QDBusConnection &bus) : m_bus(bus), m_names(bus)
{
    // Every name's change is heard and the players' picked out here: a
    // QDBusServiceWatcher of the names under a prefix hears nothing in Qt 6.4.
    QObject::connect(&m_names, &BusNameSignals::NameOwnerChanged, this,
                     [this](const QString &service, const QString &, const QString &owner) {
                         ownerChanged(service, owner);
                     });
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, this, [this] { refresh(); });
    // Asked once the signal is connected, so that a player arriving while the names are being
    // listed is not missed between the two.
    refresh();
}

void MprisPlayers::call(const QDBusMessage &message, std::function<void(const QDBusMessage &)> answer)
{
    // The timeout turns silence into an error reply, so answer runs then too. It is called without
    // a check and must not be empty.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, CallTimeout), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answer = std::move(answer)] {
        watcher->deleteLater();
        answer(watcher->reply());
    });
}

void MprisPlayers::refresh()
{
    if (!m_bus.isConnected()) {
        // With no bus no answer will come, so the look counts as done and nobody is left waiting
        // for looked().
        m_looked = true;
        changed();
        return;
    }
    call(busCall(QStringLiteral("ListNames"), {}), [this](const QDBusMessage &reply) { namesListed(reply); });
}

void MprisPlayers::namesListed(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // A bus too busy to answer within the timeout: a player that came
        // before our watch began would otherwise never be heard of.
        lookAgainLater();
        return;
    }
    m_retryDelay = FirstRetryDelay;
    const QStringList names = reply.arguments().constFirst().toStringList();
    QSet<QString> here;
    for (const QString &name : names) {
        if (!Mpris::isPlayer(name))
            continue;
        here.insert(name);
        // ListNames gives names without their owners, which are needed to fold several names into
        // one player and to tell late answers apart. A name given up in between has no owner and
        // calls for no retry. For a player already listed, this asks for its state anew.
        call(busCall(QStringLiteral("GetNameOwner"), {name}), [this, name](const QDBusMessage &owner) {
            if (owner.type() == QDBusMessage::ReplyMessage && !owner.arguments().isEmpty())
                ownerChanged(name, owner.arguments().constFirst().toString());
            else if (owner.type() == QDBusMessage::ErrorMessage
                     && owner.errorName() != QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
                lookAgainLater();
        });
    }
    // Those gone meanwhile without a word from the watcher.
    for (auto i = m_entries.begin(); i != m_entries.end();) {
        if (here.contains(i.key()))
            ++i;
        else
            i = m_entries.erase(i);
    }
    // Told even when no player was found, since looked() may just have become true.
    m_looked = true;
    changed();
}

void MprisPlayers::lookAgainLater()
{
    // A failed first look also ends the wait, with whatever players are known so far.
    if (!m_looked) {
        m_looked = true;
        changed();
    }
    // Several owner calls may fail in one round; they share one retry and double the delay once.
    if (m_retry.isActive())
        return;
    // While ListNames keeps failing, the waits run 500, 1000, 2000, 4000, 8000 and then 16000 ms;
    // an answered list sets them back to 500.
    m_retry.start(m_retryDelay);
    m_retryDelay = std::min(m_retryDelay * 2, LastRetryDelay);
}

void MprisPlayers::ownerChanged(const QString &service, const QString &owner)
{
    if (!Mpris::isPlayer(service))
        return;
    if (owner.isEmpty()) {
        if (m_entries.remove(service) > 0)
            changed();
        return;
    }
    // An entry already there keeps its title and status until the new answers come.
    Entry &entry = m_entries[service];
    entry.player.service = service;
    entry.owner = owner;
    // Told before the player is asked, so that one that never answers is still listed, by its bus
    // name.
    changed();
    ask(service, owner);
}

void MprisPlayers::ask(const QString &service, const QString &owner)
{
    // Two calls, as the name and the playing state are on different interfaces; either may fail
    // without costing the other.
    call(propertyCall(service, QStringLiteral("Get"),
                      {QString::fromLatin1(Mpris::RootInterface), QStringLiteral("Identity")}),
         [this, service, owner](const QDBusMessage &reply) {
             if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                 return;
             const QVariant identity = MprisValues::unwrapped(reply.arguments().constFirst());
             if (identity.metaType().id() == QMetaType::QString)
                 update(service, owner, [&identity](Entry &entry) { entry.player.identity = identity.toString(); });
         });
    call(propertyCall(service, QStringLiteral("GetAll"), {QString::fromLatin1(Mpris::PlayerInterface)}),
         [this, service, owner](const QDBusMessage &reply) {
             if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                 return;
             const QVariantMap properties = MprisValues::map(reply.arguments().constFirst());
             const QString title =
                 MprisValues::film(MprisValues::map(properties.value(QStringLiteral("Metadata")))).title;
             const auto status = MprisValues::status(properties.value(QStringLiteral("PlaybackStatus")));
             update(service, owner, [&title, &status](Entry &entry) {
                 entry.player.title = title;
                 // A status missing or not understood is shown as stopped.
                 entry.player.status = status.value_or(PlayerStatus::Stopped);
             });
         });
}

void MprisPlayers::update(const QString &service, const QString &owner, const std::function<void(Entry &)> &change)
{
    // Looked up anew for each answer, since the entry may have been removed or passed to another
    // owner while the call was out.
    const auto entry = m_entries.find(service);
    // An answer from a player since gone, or from the one before under its name.
    if (entry == m_entries.end() || entry->owner != owner)
        return;
    change(*entry);
    changed();
}

void MprisPlayers::changed()
{
    if (onChange)
        onChange();
}

QList<FoundPlayer> MprisPlayers::players() const
{
    // The first name of each owner in name order: one with an instance suffix
    // comes after the name it extends.
    QSet<QString> owners;
    QList<FoundPlayer> players;
    // QMap runs in key order: of "chromium" and "chromium.instance42" under one owner, only
    // "chromium" is listed.
    for (const Entry &entry : m_entries) {
        if (owners.contains(entry.owner))
            continue;
        owners.insert(entry.owner);
        players << entry.player;
    }
    return players;
}
