/*
 * Plays a film that is only arithmetic: position() works out the film time from an anchor, a
 * position paired with a clock time. A change of state or rate moves the anchor first and then
 * sends its signal. Calls from the bus arrive in handleMessage(), which notes those it knows in
 * asked and builds replies from the public fields; answer() then sends, keeps or drops them.
 * Signals do not pass through answer(), so they go out even while replies are held.
 */
#include "FakeMprisPlayer.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cmath>

namespace {

const QString Path = QStringLiteral("/org/mpris/MediaPlayer2");
const QString Root = QStringLiteral("org.mpris.MediaPlayer2");
const QString Player = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

// The clock is kept by reference and must outlive the player. The anchor is set to now, so a test
// that writes Playing straight into status gets film time counted from here.
FakeMprisPlayer::FakeMprisPlayer(const QString &busAddress, const QString &connectionName, const Clock &clock)
    : m_bus(QDBusConnection::connectToBus(busAddress, connectionName)), m_clock(clock)
{
    m_bus.registerVirtualObject(Path, this);
    m_anchorMs = m_clock.now() * MSecsPerDay;
}

// The connection's name is freed last: connectToBus() gives back the open connection when its name
// is in use, so a later player could not have one of its own under that name.
FakeMprisPlayer::~FakeMprisPlayer()
{
    leaveName();
    m_bus.unregisterObject(Path);
    const QString name = m_bus.name();
    QDBusConnection::disconnectFromBus(name);
}

// True also when the name is only queued for, so it does not prove ownership; without queue a name
// in use gives false. The name is noted before the bus answers, so leaveName() tries to give it up
// either way.
bool FakeMprisPlayer::takeName(const QString &service, bool queue)
{
    m_names << service;
    const auto reply = m_bus.interface()->registerService(
        service, queue ? QDBusConnectionInterface::QueueService : QDBusConnectionInterface::DontQueueService,
        QDBusConnectionInterface::AllowReplacement);
    return reply.isValid()
           && (reply.value() == QDBusConnectionInterface::ServiceRegistered
               || reply.value() == QDBusConnectionInterface::ServiceQueued);
}

void FakeMprisPlayer::leaveName()
{
    for (const QString &name : std::as_const(m_names))
        m_bus.interface()->unregisterService(name);
    m_names.clear();
}

// Microseconds from a clock in days: at rate 2, 1500 ms after an anchor of 10,000,000 give
// 10,000,000 + 2 * 1500 * 1000 = 13,000,000. It takes no notice of m_stuck.
qint64 FakeMprisPlayer::position() const
{
    double at = double(m_anchorPosition);
    if (status == QLatin1String("Playing"))
        at += rate * (m_clock.now() * MSecsPerDay - m_anchorMs) * 1000;
    return qint64(std::llround(at));
}

void FakeMprisPlayer::anchor(qint64 us)
{
    m_anchorPosition = us;
    m_anchorMs = m_clock.now() * MSecsPerDay;
}

void FakeMprisPlayer::play()
{
    // Anchored before status changes, or the time spent paused would count as played.
    anchor(position());
    status = QStringLiteral("Playing");
    changed({{QStringLiteral("PlaybackStatus"), status}});
}

void FakeMprisPlayer::pause()
{
    // Anchored while status still says Playing; afterwards position() would fall back to the old
    // anchor and lose what was played since.
    anchor(position());
    status = QStringLiteral("Paused");
    changed({{QStringLiteral("PlaybackStatus"), status}});
}

void FakeMprisPlayer::seek(qint64 us)
{
    anchor(us);
    QDBusMessage seeked = QDBusMessage::createSignal(Path, Player, QStringLiteral("Seeked"));
    seeked << qlonglong(us);
    m_bus.send(seeked);
}

// Only positionValue() looks at this. The film runs on beneath it, so the position sent jumps to
// the true one when it is turned off.
void FakeMprisPlayer::setStuck(bool on)
{
    m_stuckAt = position();
    m_stuck = on;
}

void FakeMprisPlayer::moveSilently(qint64 us)
{
    anchor(us);
}

void FakeMprisPlayer::setRate(double r)
{
    // The time so far is settled at the old rate: 10 s played at 1 stay 10 s, where anchoring
    // after the change to 2 would make them 20 s.
    anchor(position());
    rate = r;
    changed({{QStringLiteral("Rate"), r}});
}

// Status and rate stay, so a playing player goes straight on from 0 in the new film. The fields
// are set before changed(), as metadata() reads them.
void FakeMprisPlayer::newFilm(const QString &newUrl, const QString &newTitle, qint64 newLength)
{
    anchor(0);
    url = newUrl;
    title = newTitle;
    length = newLength;
    trackId = QStringLiteral("/org/fake/track/%1").arg(newTitle.size());
    changed({{QStringLiteral("Metadata"), metadata()}});
}

void FakeMprisPlayer::setLength(qint64 newLength)
{
    length = newLength;
    changed({{QStringLiteral("Metadata"), metadata()}});
}

// The QVariant's exact type decides the D-Bus type sent, hence the casts. The u type wraps too,
// after about 71:35; b carries no position at all; a type not listed goes as x.
QVariant FakeMprisPlayer::positionValue() const
{
    const qint64 us = m_stuck ? m_stuckAt : position();
    if (positionType == QLatin1String("i"))
        return QVariant::fromValue(qint32(us)); // wraps after 35:47, as the old bug did
    if (positionType == QLatin1String("u"))
        return QVariant::fromValue(quint32(us));
    if (positionType == QLatin1String("t"))
        return QVariant::fromValue(qulonglong(us));
    if (positionType == QLatin1String("d"))
        return QVariant::fromValue(double(us));
    if (positionType == QLatin1String("s"))
        return QVariant::fromValue(QString::number(us));
    if (positionType == QLatin1String("b"))
        return QVariant::fromValue(true);
    return QVariant::fromValue(qlonglong(us));
}

QVariantMap FakeMprisPlayer::metadata() const
{
    return {{QStringLiteral("mpris:trackid"), QVariant::fromValue(QDBusObjectPath(trackId))},
            {QStringLiteral("xesam:url"), url},
            {QStringLiteral("xesam:title"), title},
            {QStringLiteral("mpris:length"), qlonglong(length)}};
}

QVariantMap FakeMprisPlayer::playerProperties() const
{
    return {{QStringLiteral("PlaybackStatus"), status}, {QStringLiteral("Rate"), rate},
            {QStringLiteral("Metadata"), metadata()},   {QStringLiteral("Position"), positionValue()},
            {QStringLiteral("CanSeek"), canSeek},       {QStringLiteral("CanControl"), true}};
}

void FakeMprisPlayer::changed(const QVariantMap &properties)
{
    QDBusMessage signal = QDBusMessage::createSignal(Path, Properties, QStringLiteral("PropertiesChanged"));
    signal << Player << properties << QStringList();
    m_bus.send(signal);
}

void FakeMprisPlayer::answer(const QDBusMessage &reply)
{
    switch (answers) {
    case Answers::AtOnce:
        m_bus.send(reply);
        break;
    case Answers::Held:
        m_held << reply;
        break;
    case Answers::Never:
        break;
    }
}

void FakeMprisPlayer::release()
{
    for (const QDBusMessage &reply : std::as_const(m_held))
        m_bus.send(reply);
    m_held.clear();
}

bool FakeMprisPlayer::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    const QString member = message.member();
    const QList<QVariant> args = message.arguments();
    if (message.interface() == Properties && member == QLatin1String("Get") && args.size() == 2) {
        const QString name = args[1].toString();
        asked << QStringLiteral("Get ") + name;
        QVariant value;
        if (args[0].toString() == Root && name == QLatin1String("Identity"))
            value = identity;
        else if (args[0].toString() == Player && name == QLatin1String("Position"))
            value = positionValue();
        else if (args[0].toString() == Player)
            value = playerProperties().value(name);
        // Sent directly, not through answer(): an unknown name gets its error at once even when
        // answers are held or dropped.
        if (!value.isValid()) {
            m_bus.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"), name));
            return true;
        }
        answer(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }
    if (message.interface() == Properties && member == QLatin1String("GetAll") && args.size() == 1) {
        asked << QStringLiteral("GetAll ") + args[0].toString();
        const QVariantMap all = args[0].toString() == Player
                                    ? playerProperties()
                                    : QVariantMap{{QStringLiteral("Identity"), identity}};
        answer(message.createReply(QVariant(all)));
        return true;
    }
    if (message.interface() == Player) {
        if (member == QLatin1String("PlayPause")) {
            asked << member;
            if (status == QLatin1String("Playing"))
                pause();
            else
                play();
        } else if (member == QLatin1String("SetPosition") && args.size() == 2) {
            const qint64 to = args[1].toLongLong();
            asked << QStringLiteral("SetPosition %1").arg(to);
            // A request for another track moves nothing, but it is still noted above and answered
            // below.
            if (qdbus_cast<QDBusObjectPath>(args[0]).path() == trackId)
                seek(to);
        } else if (member == QLatin1String("Seek") && args.size() == 1) {
            const qint64 by = args[0].toLongLong();
            asked << QStringLiteral("Seek %1").arg(by);
            seek(position() + by);
        } else {
            return false;
        }
        answer(message.createReply());
        return true;
    }
    return false;
}
