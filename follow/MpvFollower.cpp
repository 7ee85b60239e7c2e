#include "follow/MpvFollower.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcMpv, "quorvaline.follow.mpv", QtWarningMsg)

namespace {

// The properties observed, by the id mpv reports them with. Not the position:
// mpv would report it with every frame of the film.
const QStringList Observed{QStringLiteral("pause"),    QStringLiteral("speed"),
                           QStringLiteral("path"),     QStringLiteral("duration"),
                           QStringLiteral("seekable"), QStringLiteral("working-directory"),
                           QStringLiteral("paused-for-cache")};

// The id duration is observed with, so that a growing film stops it.
constexpr int DurationId = 4;

std::optional<qint64> microseconds(const QJsonValue &seconds)
{
    if (!seconds.isDouble())
        return std::nullopt;
    const double us = seconds.toDouble() * 1e6;
    if (!std::isfinite(us) || std::abs(us) > 9e15)
        return std::nullopt;
    return qint64(std::llround(us));
}

} // namespace

MpvFollower::MpvFollower(const QString &socketPath, const Clock &clock) : m_path(socketPath), m_clock(clock)
{
    QObject::connect(&m_socket, &QLocalSocket::connected, this, [this] { connected(); });
    QObject::connect(&m_socket, &QLocalSocket::disconnected, this, [this] { disconnected(); });
    QObject::connect(&m_socket, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) {
        qCDebug(lcMpv, "%s: %s", qPrintable(m_path), qPrintable(m_socket.errorString()));
        if (m_socket.state() == QLocalSocket::UnconnectedState)
            disconnected();
    });
    QObject::connect(&m_socket, &QLocalSocket::readyRead, this, [this] { readLines(); });
    m_retry.setInterval(RetryInterval);
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, this, [this] { connectNow(); });
    m_reAnchor.setInterval(ReAnchorInterval);
    QObject::connect(&m_reAnchor, &QTimer::timeout, this, [this] { reAnchor(); });
    connectNow();
}

MpvFollower::~MpvFollower()
{
    m_socket.disconnect(this);
    m_socket.abort();
}

void MpvFollower::connectNow()
{
    if (m_socket.state() != QLocalSocket::UnconnectedState)
        return;
    m_socket.connectToServer(m_path);
}

void MpvFollower::connected()
{
    m_clock.reset();
    m_url.clear();
    m_filmPath.clear();
    m_workingDirectory.clear();
    m_canSeek = true;
    m_paused = false;
    m_waiting = false;
    m_holding = false;
    m_heldAt.reset();
    m_asks.clear();
    m_duration.reset();
    m_durationObserved = true;
    for (qsizetype id = 0; id < Observed.size(); ++id)
        send(QJsonArray{QStringLiteral("observe_property"), int(id + 1), Observed[id]});
    // Where the film is now: the clock starts from there.
    jumped();
    askPosition();
    setPresent(true);
}

void MpvFollower::disconnected()
{
    hold(false);
    m_reAnchor.stop();
    m_asks.clear();
    setPresent(false);
    if (!m_retry.isActive())
        m_retry.start();
}

void MpvFollower::setPresent(bool present)
{
    if (present == m_present)
        return;
    m_present = present;
    qCInfo(lcMpv, "%s %s", qPrintable(m_path), present ? "followed" : "gone");
    if (onPresence)
        onPresence();
}

int MpvFollower::send(const QJsonArray &command)
{
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return 0;
    const int id = ++m_requests;
    const QJsonObject message{{QStringLiteral("command"), command}, {QStringLiteral("request_id"), id}};
    m_socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    return id;
}

void MpvFollower::readLines()
{
    while (m_socket.canReadLine()) {
        // Not readLine(MaxLine): that sets aside the whole MaxLine for every
        // line, a map and unmap of a megabyte each time.
        const QByteArray line = m_socket.readLine();
        if (line.size() > MaxLine) {
            qCWarning(lcMpv, "%s: a line of more than %lld bytes; dropped", qPrintable(m_path), MaxLine);
            m_socket.abort();
            return;
        }
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (document.isObject())
            take(document.object());
        else
            qCDebug(lcMpv, "not a report: %s", qPrintable(error.errorString()));
    }
    if (m_socket.bytesAvailable() > MaxLine) {
        qCWarning(lcMpv, "%s: a line of more than %lld bytes; dropped", qPrintable(m_path), MaxLine);
        m_socket.abort();
    }
}

void MpvFollower::take(const QJsonObject &message)
{
    const QJsonValue event = message.value(QStringLiteral("event"));
    if (event.isUndefined()) {
        const QJsonValue id = message.value(QStringLiteral("request_id"));
        if (id.isDouble())
            answered(id.toInt(), message);
        return;
    }
    const QString name = event.toString();
    if (name == QLatin1String("property-change")) {
        property(message.value(QStringLiteral("name")).toString(), message.value(QStringLiteral("data")));
    } else if (name == QLatin1String("seek") || name == QLatin1String("start-file")) {
        if (name == QLatin1String("start-file"))
            observeDuration();
        // mpv says at once where it goes, and plays from there only once it
        // restarts.
        jumped();
        hold(true);
        askPosition();
    } else if (name == QLatin1String("playback-restart")) {
        jumped();
        askPosition(true);
    } else if (name == QLatin1String("end-file")) {
        // A film that ended or failed to load restarts nothing.
        hold(false);
        askPosition();
    }
}

void MpvFollower::property(const QString &name, const QJsonValue &data)
{
    if (name == QLatin1String("pause")) {
        if (data.isBool())
            setStanding(data.toBool(), m_waiting);
    } else if (name == QLatin1String("paused-for-cache")) {
        if (data.isBool())
            setStanding(m_paused, data.toBool());
    } else if (name == QLatin1String("speed")) {
        if (data.isDouble() && data.toDouble() != m_clock.rate()) {
            m_clock.setRate(data.toDouble());
            askPosition();
        }
    } else if (name == QLatin1String("duration")) {
        if (m_durationObserved)
            takeDuration(microseconds(data));
    } else if (name == QLatin1String("seekable")) {
        m_canSeek = !data.isBool() || data.toBool();
    } else if (name == QLatin1String("working-directory") || name == QLatin1String("path")) {
        (name == QLatin1String("path") ? m_filmPath : m_workingDirectory) = data.toString();
        // mpv gives the path as it was given to it: relative to its own folder,
        // or an address.
        QString url;
        if (m_filmPath.contains(QLatin1String("://")))
            url = m_filmPath;
        else if (!m_filmPath.isEmpty() && (QDir::isAbsolutePath(m_filmPath) || !m_workingDirectory.isEmpty()))
            url = QUrl::fromLocalFile(QDir::cleanPath(QDir(m_workingDirectory).absoluteFilePath(m_filmPath)))
                      .toString(QUrl::FullyEncoded);
        if (url != m_url) {
            m_url = url;
            if (onFilm)
                onFilm();
        }
    }
}

void MpvFollower::observeDuration()
{
    m_duration.reset();
    if (m_durationObserved)
        return;
    m_durationObserved = true;
    send(QJsonArray{QStringLiteral("observe_property"), DurationId, QStringLiteral("duration")});
}

void MpvFollower::takeDuration(std::optional<qint64> us)
{
    if (us && m_duration && *us != *m_duration) {
        // A film still growing (a stream, a file still written, a generated
        // picture): mpv would say its new length with every frame, and the
        // time has no end to stop at.
        m_durationObserved = false;
        m_duration.reset();
        m_clock.setLength(std::nullopt);
        send(QJsonArray{QStringLiteral("unobserve_property"), DurationId});
        return;
    }
    if (us)
        m_duration = us;
    m_clock.setLength(us);
}

void MpvFollower::setStanding(bool paused, bool waiting)
{
    m_paused = paused;
    m_waiting = waiting;
    const PlayerStatus status = paused || waiting ? PlayerStatus::Paused : PlayerStatus::Playing;
    if (status == m_clock.status())
        return;
    m_clock.setStatus(status);
    askPosition();
    reAnchorAgain();
}

void MpvFollower::jumped()
{
    m_jumpPending = true;
    m_takenFrom = m_requests + 1;
}

void MpvFollower::hold(bool on)
{
    m_holding = on;
    m_heldAt.reset();
    m_clock.setHeld(on);
    reAnchorAgain();
}

bool MpvFollower::movedWhileHeld(qint64 us) const
{
    return m_heldAt && m_clock.status() == PlayerStatus::Playing
           && std::abs(us - *m_heldAt) >= PlayerClock::Tolerance;
}

void MpvFollower::restarted(qint64 us)
{
    const bool answeredBefore = m_heldAt.has_value();
    hold(false);
    m_jumpPending = false;
    for (Ask &each : m_asks)
        each.jump = false;
    // From the time held, a restart a frame or two before it is no step back;
    // with nothing answered since the seek, the restart is where the film is.
    if (answeredBefore)
        m_clock.position(us);
    else
        m_clock.jumpTo(us);
}

void MpvFollower::askPosition(bool restart)
{
    const int id = send(QJsonArray{QStringLiteral("get_property"), QStringLiteral("time-pos")});
    if (id == 0)
        return;
    if (m_asks.size() >= MaxAsks)
        m_asks.removeFirst();
    m_asks << Ask{id, m_jumpPending, restart};
}

void MpvFollower::answered(int id, const QJsonObject &message)
{
    const auto ask = std::find_if(m_asks.cbegin(), m_asks.cend(), [id](const Ask &each) { return each.id == id; });
    if (ask == m_asks.cend())
        return; // the answer to a command
    const bool jump = ask->jump;
    const bool restart = ask->restart;
    m_asks.erase(ask);
    ++m_answers;
    // "property unavailable": no film, or none loaded yet.
    const auto us = microseconds(message.value(QStringLiteral("data")));
    if (message.value(QStringLiteral("error")).toString() != QLatin1String("success") || !us) {
        // Restarted where mpv cannot say: the time runs on from where it stood.
        if (restart && m_holding && id >= m_takenFrom)
            hold(false);
        return;
    }
    // mpv answers in order; an answer that comes after a later one's, or was
    // asked before a seek, says where the film no longer is.
    if (id < m_takenFrom)
        return;
    m_takenFrom = id + 1;
    if (m_holding && (restart || movedWhileHeld(*us))) {
        restarted(*us);
    } else if (jump) {
        m_clock.jumpTo(*us);
        m_jumpPending = false;
        // Those asked since were asked after the jump: they continue it.
        for (Ask &each : m_asks)
            each.jump = false;
    } else {
        m_clock.position(*us);
    }
    if (m_holding)
        m_heldAt = *us;
    reAnchorAgain();
}

void MpvFollower::reAnchorAgain()
{
    // While held and not paused, asking on finds a restart mpv did not tell of.
    if (m_clock.runs() || (m_holding && m_clock.status() == PlayerStatus::Playing))
        m_reAnchor.start();
    else
        m_reAnchor.stop();
}

void MpvFollower::reAnchor()
{
    askPosition();
}

void MpvFollower::playPause()
{
    send(QJsonArray{QStringLiteral("cycle"), QStringLiteral("pause")});
}

void MpvFollower::seekTo(qint64 us)
{
    send(QJsonArray{QStringLiteral("seek"), double(us) / 1e6, QStringLiteral("absolute+exact")});
}
