/*
 * Keeps a PlayerClock in step with one player on the bus. look() fetches the whole state, and
 * lookAnswered() starts the clock afresh from it and marks the player present; after that, signals
 * and polled positions pass through takeProperties() into the clock. Requests go out through
 * call(), which drops answers once m_owner has moved on. One timer both polls the position of a
 * present player and asks again one too slow to answer the first look.
 */
#include "follow/MprisFollower.h"

#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>

#include <algorithm>
#include <utility>

// The default level is warning, so the debug and info lines below stay silent until the category
// is turned on.
Q_LOGGING_CATEGORY(lcFollow, "quorvaline.follow", QtWarningMsg)

namespace {

const QString PlayerInterface = QString::fromLatin1(Mpris::PlayerInterface);
const QString RootInterface = QString::fromLatin1(Mpris::RootInterface);
const QString PropertiesInterface = QString::fromLatin1(Mpris::PropertiesInterface);

} // namespace

MprisFollower::MprisFollower(const QDBusConnection &bus, const QString &service, const Clock &clock)
    : m_bus(bus), m_service(service), m_clock(clock), m_playerSignals(service, bus),
      m_propertySignals(service, bus), m_watcher(service, bus, QDBusServiceWatcher::WatchForOwnerChange)
{
    QObject::connect(&m_playerSignals, &MprisPlayerSignals::Seeked, this, [this](qlonglong position) {
        // Counted even while the player is not present, so that askPosition() can tell an answer
        // asked for before the jump from one asked for after it.
        ++m_seeks;
        if (m_present)
            m_clock.jumpTo(position);
    });
    QObject::connect(&m_propertySignals, &MprisPropertySignals::PropertiesChanged, this,
                     [this](const QString &interface, const QVariantMap &changed, const QStringList &invalidated) {
                         propertiesChanged(interface, changed, invalidated);
                     });
    QObject::connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
                     [this](const QString &, const QString &, const QString &owner) { ownerChanged(owner); });
    QObject::connect(&m_pollTimer, &QTimer::timeout, this, [this] { poll(); });
    m_pollTimer.setInterval(StillPoll);
    // Comes after the owner watcher is connected: a player that appears once this look has found
    // nothing then still sets off another.
    look();
}

MprisFollower::~MprisFollower() = default;

QString MprisFollower::name() const
{
    // The identity comes by a call of its own and may stay empty; the bus name stands in for it.
    if (!m_identity.isEmpty())
        return m_identity;
    return Mpris::shortName(m_service);
}

void MprisFollower::call(const QString &interface, const QString &method, const QList<QVariant> &arguments,
                         std::function<void(const QDBusMessage &)> answer)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(m_service, QString::fromLatin1(Mpris::Path), interface, method);
    message.setArguments(arguments);
    // Silence ends in an error reply after CallTimeout, so the callback runs for a player that
    // never answers too. The watcher is a child of this object and cannot outlive it.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, CallTimeout), this);
    // Taken when the call goes out: if m_owner rises from 3 to 4 before the answer comes, 3 no
    // longer matches and the callback is not run.
    const int owner = m_owner;
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this, watcher, owner, answer = std::move(answer)] {
                         watcher->deleteLater();
                         const QDBusMessage reply = watcher->reply();
                         if (reply.type() == QDBusMessage::ErrorMessage)
                             qCDebug(lcFollow, "%s: %s", qPrintable(m_service), qPrintable(reply.errorMessage()));
                         // What the name's owner before said is no news of this one.
                         if (owner != m_owner)
                             return;
                         if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
                             // The bus went away, and every player on it.
                             m_pollTimer.stop();
                             setPresent(false);
                         }
                         if (answer)
                             answer(reply);
                     });
}

void MprisFollower::look()
{
    if (m_looking)
        return;
    m_looking = true;
    // The identity belongs to the root interface, which the GetAll on the player interface does
    // not cover. A failed answer leaves the name known before.
    call(PropertiesInterface, QStringLiteral("Get"), {RootInterface, QStringLiteral("Identity")},
         [this](const QDBusMessage &reply) {
             if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                 const QVariant identity = MprisValues::unwrapped(reply.arguments().constFirst());
                 if (identity.metaType().id() == QMetaType::QString)
                     m_identity = identity.toString();
             }
         });
    call(PropertiesInterface, QStringLiteral("GetAll"), {PlayerInterface},
         [this](const QDBusMessage &reply) { lookAnswered(reply); });
}

void MprisFollower::lookAnswered(const QDBusMessage &reply)
{
    // Cleared ahead of the early return below, or a failed look would keep every later one from
    // going out.
    m_looking = false;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // Not there: the watcher says when it comes. There but slow: asked again.
        const bool slow = reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply")
                          || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout");
        if (slow) {
            // m_present is left as it was; while it is false, poll() makes the next tick another
            // look.
            m_pollTimer.start(StillPoll);
        } else {
            m_pollTimer.stop();
            setPresent(false);
        }
        return;
    }
    // Cleared before the answer is read, so that a property it leaves out, such as CanSeek or
    // Metadata, does not keep its value from an earlier player.
    m_clock.reset();
    m_film = {};
    m_canSeek = false;
    m_jumpNext = false;
    m_movesUnsaid = false;
    takeProperties(MprisValues::map(reply.arguments().constFirst()), true);
    // Only now, with film, clock and status filled in, so that onPresence finds them ready.
    setPresent(true);
    pollAgain();
}

// Takes in the properties the map holds and leaves the rest untouched. A rate, status or position
// that cannot be read changes nothing either, while an unreadable CanSeek counts as no. whole is
// true for the answer to a look, whose position always starts the clock afresh.
void MprisFollower::takeProperties(const QVariantMap &properties, bool whole)
{
    const auto has = [&properties](const char *name) { return properties.contains(QLatin1String(name)); };
    // The film goes first because takeFilm() may set m_jumpNext, which decides below how a
    // Position in the same map is taken.
    if (has("Metadata"))
        takeFilm(MprisValues::map(properties.value(QStringLiteral("Metadata"))), whole);
    if (has("Rate")) {
        if (const auto rate = MprisValues::number(properties.value(QStringLiteral("Rate"))))
            m_clock.setRate(*rate);
    }
    if (has("PlaybackStatus")) {
        if (const auto status = MprisValues::status(properties.value(QStringLiteral("PlaybackStatus"))))
            m_clock.setStatus(*status);
    }
    if (has("CanSeek")) {
        const QVariant canSeek = MprisValues::unwrapped(properties.value(QStringLiteral("CanSeek")));
        m_canSeek = canSeek.metaType().id() == QMetaType::Bool && canSeek.toBool();
    }
    if (has("Position")) {
        if (const auto position = MprisValues::microseconds(properties.value(QStringLiteral("Position")))) {
            if (whole || m_jumpNext) {
                m_clock.jumpTo(*position);
            } else {
                // Both are read before position(), which may itself count a jump. A jump counted
                // on a clock that was running means the player moved without saying so; the first
                // such find shortens the playing poll from 1000 to 250 ms, and exchange() keeps
                // later ones from restarting the timer.
                const bool ran = m_clock.runs();
                const quint64 jumps = m_clock.jumps();
                m_clock.position(*position);
                if (ran && m_clock.jumps() != jumps && !std::exchange(m_movesUnsaid, true))
                    pollAgain();
            }
            // Spent only when a position has been read: after a failed or unreadable answer, the
            // next one still starts the clock afresh.
            if (!whole)
                m_jumpNext = false;
        }
    }
}

void MprisFollower::takeFilm(const QVariantMap &metadata, bool whole)
{
    const MprisValues::Film film = MprisValues::film(metadata);
    // A new track id or a new address makes another film; a changed title or length alone does
    // not.
    const bool another = film.trackId != m_film.trackId || film.url != m_film.url;
    // Stored before onFilm is called, so that the callback reads the new film's address.
    m_film = film;
    m_clock.setLength(film.length);
    if (another && !whole) {
        // Where the new film starts is no continuation of the old one.
        m_jumpNext = true;
        if (onFilm)
            onFilm();
    }
}

void MprisFollower::propertiesChanged(const QString &interface, const QVariantMap &changed,
                                      const QStringList &invalidated)
{
    // Changes that come before the first look is answered are passed over, as lookAnswered() sets
    // the whole state anyway.
    if (interface != PlayerInterface || !m_present)
        return;
    takeProperties(changed, false);
    const auto anchoring = [](const QString &name) {
        return name == QLatin1String("PlaybackStatus") || name == QLatin1String("Rate")
               || name == QLatin1String("Metadata");
    };
    if (std::any_of(invalidated.cbegin(), invalidated.cend(), anchoring)) {
        // Said changed without the new values: asked for all of them.
        look();
        // No position is asked for here: the look brings one with the rest and sets the poll going
        // again.
        return;
    }
    // Not for the film's length alone, which a stream says anew many times a
    // second: it moves nothing, and each would hold the poll off.
    const bool another = m_jumpNext && changed.contains(QStringLiteral("Metadata"));
    if (changed.contains(QStringLiteral("PlaybackStatus")) || changed.contains(QStringLiteral("Rate")) || another) {
        askPosition();
        pollAgain();
    }
}

void MprisFollower::ownerChanged(const QString &owner)
{
    ++m_owner;
    // The callbacks that would have cleared these flags are dropped with the old owner's answers.
    // Left set, they would make look() and askPosition() turn back.
    m_asking = false;
    m_looking = false;
    if (owner.isEmpty()) {
        m_pollTimer.stop();
        setPresent(false);
    } else {
        // Back, or another player under the same name: everything asked anew.
        look();
    }
}

void MprisFollower::setPresent(bool present)
{
    // Callers may repeat the same value; onPresence runs only on a change, and after m_present
    // holds it.
    if (present == m_present)
        return;
    m_present = present;
    qCInfo(lcFollow, "%s %s", qPrintable(m_service), present ? "followed" : "gone");
    if (onPresence)
        onPresence();
}

// Starting a running timer restarts it, so the next poll comes a full interval from now, and
// calling this in quick succession would keep putting the poll off.
void MprisFollower::pollAgain()
{
    if (m_clock.status() != PlayerStatus::Playing)
        m_pollTimer.start(StillPoll);
    else
        m_pollTimer.start(m_movesUnsaid ? PlayingPoll : SignallingPoll);
}

void MprisFollower::poll()
{
    if (!m_present) {
        // Only while a player that is there has not answered in time.
        look();
        return;
    }
    askPosition();
}

void MprisFollower::askPosition()
{
    // An answer still awaited was asked after anything that came before this.
    if (m_asking)
        return;
    m_asking = true;
    // Asked with m_seeks at 2 and answered with it at 3, the position is from before the jump: it
    // still counts in m_answers but does not reach the clock.
    const int seeks = m_seeks;
    call(PropertiesInterface, QStringLiteral("Get"), {PlayerInterface, QStringLiteral("Position")},
         [this, seeks](const QDBusMessage &reply) {
             m_asking = false;
             if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                 return;
             ++m_answers;
             if (seeks != m_seeks)
                 return;
             takeProperties({{QStringLiteral("Position"), reply.arguments().constFirst()}}, false);
         });
}

void MprisFollower::playPause()
{
    // The clock is not touched here or in seekTo(); it moves when the player reports what it did.
    call(PlayerInterface, QStringLiteral("PlayPause"), {}, nullptr);
}

// By distance, a seek to 60000000 with the clock at 45000000 sends 15000000; a target behind the
// clock sends a negative distance.
void MprisFollower::seekTo(qint64 us)
{
    // SetPosition names the film, so that a seek meant for the one before is
    // dropped; without a name for it, Seek goes by the distance.
    if (MprisValues::isTrack(m_film.trackId))
        call(PlayerInterface, QStringLiteral("SetPosition"),
             {QVariant::fromValue(QDBusObjectPath(m_film.trackId)), us}, nullptr);
    else
        call(PlayerInterface, QStringLiteral("Seek"), {us - m_clock.positionNow()}, nullptr);
}
