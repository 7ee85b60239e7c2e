#include "follow/MpvFollower.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

#include <cmath>

Q_LOGGING_CATEGORY(lcMpv, "quorvaline.follow.mpv", QtWarningMsg)

namespace {

// The properties observed, by the id mpv reports them with.
const QStringList Observed{QStringLiteral("time-pos"), QStringLiteral("pause"),    QStringLiteral("speed"),
                           QStringLiteral("path"),     QStringLiteral("duration"), QStringLiteral("seekable"),
                           QStringLiteral("working-directory")};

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
    m_jumpNext = false;
    m_url.clear();
    m_filmPath.clear();
    m_workingDirectory.clear();
    m_canSeek = true;
    for (qsizetype id = 0; id < Observed.size(); ++id)
        send(QJsonArray{QStringLiteral("observe_property"), int(id + 1), Observed[id]});
    setPresent(true);
}

void MpvFollower::disconnected()
{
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

void MpvFollower::send(const QJsonArray &command)
{
    if (m_socket.state() != QLocalSocket::ConnectedState)
        return;
    const QJsonObject message{{QStringLiteral("command"), command}, {QStringLiteral("request_id"), ++m_requests}};
    m_socket.write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
}

void MpvFollower::readLines()
{
    while (m_socket.canReadLine()) {
        const QByteArray line = m_socket.readLine(MaxLine);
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
    const QString event = message.value(QStringLiteral("event")).toString();
    if (event == QLatin1String("property-change")) {
        property(message.value(QStringLiteral("name")).toString(), message.value(QStringLiteral("data")));
    } else if (event == QLatin1String("seek")) {
        m_jumpNext = true;
    } else if (event == QLatin1String("start-file")) {
        m_jumpNext = true;
    }
}

void MpvFollower::property(const QString &name, const QJsonValue &data)
{
    if (name == QLatin1String("time-pos")) {
        const auto us = microseconds(data);
        if (!us)
            return; // no film, or none loaded yet
        ++m_reports;
        if (m_jumpNext)
            m_clock.jumpTo(*us);
        else
            m_clock.position(*us);
        m_jumpNext = false;
    } else if (name == QLatin1String("pause")) {
        if (data.isBool())
            m_clock.setStatus(data.toBool() ? PlayerStatus::Paused : PlayerStatus::Playing);
    } else if (name == QLatin1String("speed")) {
        if (data.isDouble())
            m_clock.setRate(data.toDouble());
    } else if (name == QLatin1String("duration")) {
        m_clock.setLength(microseconds(data));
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

void MpvFollower::playPause()
{
    send(QJsonArray{QStringLiteral("cycle"), QStringLiteral("pause")});
}

void MpvFollower::seekTo(qint64 us)
{
    send(QJsonArray{QStringLiteral("seek"), double(us) / 1e6, QStringLiteral("absolute+exact")});
}
