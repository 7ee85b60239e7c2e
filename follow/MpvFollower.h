#pragma once

#include "follow/FollowedPlayer.h"
#include "follow/PlayerClock.h"

#include <QJsonObject>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

class Clock;

// An mpv started with --input-ipc-server, followed through its JSON socket:
// it says itself, in lines of JSON, whenever the position, the pause, the
// speed or the film change (observe_property), so nothing is polled. Nothing
// waits for mpv either: a command goes out and its effect comes back as
// those reports. When the socket closes, it is tried again once a second:
// an mpv started again on the same socket is followed again.
class MpvFollower : public QObject, public FollowedPlayer
{
public:
    static constexpr int RetryInterval = 1000; // ms
    // A line longer than this is no report of mpv's: the connection is dropped.
    static constexpr qint64 MaxLine = 1 << 20;

    MpvFollower(const QString &socketPath, const Clock &clock);
    ~MpvFollower() override;

    // FollowedPlayer
    bool present() const override { return m_present; }
    QString name() const override { return QStringLiteral("mpv"); }
    const PlayerClock &clock() const override { return m_clock; }
    QString filmUrl() const override { return m_url; }
    bool canSeek() const override { return m_canSeek; }
    void playPause() override;
    void seekTo(qint64 us) override;

    QString socketPath() const { return m_path; }
    // The reports of the position taken, for tests.
    int reports() const { return m_reports; }

private:
    void connectNow();
    void connected();
    void disconnected();
    void readLines();
    void take(const QJsonObject &message);
    void property(const QString &name, const QJsonValue &data);
    void send(const QJsonArray &command);
    void setPresent(bool present);

    QString m_path;
    PlayerClock m_clock;
    QLocalSocket m_socket;
    QTimer m_retry;
    QString m_workingDirectory;
    QString m_filmPath;
    QString m_url;
    bool m_present = false;
    bool m_canSeek = true;
    // After a seek, the next position starts the clock afresh.
    bool m_jumpNext = false;
    int m_reports = 0;
    int m_requests = 0;
};
