#pragma once

#include "follow/FollowedPlayer.h"
#include "follow/PlayerClock.h"

#include <QJsonObject>
#include <QList>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>

#include <optional>

class Clock;

// An mpv started with --input-ipc-server, followed through its JSON socket.
// mpv says by itself (observe_property) when the pause, the speed or the film
// change, and tells of every seek and restart of playback; on each of these
// the position is asked for once (get_property, its answer known by its
// request id). The position itself is not observed: mpv would report it with
// every frame, and the clock runs on by itself between answers. Nor is the
// length of a film that keeps growing. While the film plays, the position is
// asked for again now and then, so that a stall no event tells of is caught
// up. Nothing waits for mpv: a command goes out and its effect comes back as
// those reports. When the socket closes, it is tried again once a second: an
// mpv started again on the same socket is followed again.
//
// From a seek (or the start of a film) until playback restarts, mpv says the
// position it goes to, yet the film does not play: the time stands there and
// runs again from where mpv restarts. Should no restart be told of, the time
// runs again when the film ends, the socket closes, or an answer while not
// paused shows the film has moved on.
class MpvFollower : public QObject, public FollowedPlayer
{
public:
    static constexpr int RetryInterval = 1000; // ms
    // How often the position is asked for while the film plays. mpv's clock
    // and ours part by far less than a millisecond a second; what this catches
    // is a stall that no event tells of, and one shorter than the clock's
    // tolerance is not followed anyway.
    static constexpr int ReAnchorInterval = 1000; // ms
    // A line longer than this is no report of mpv's: the connection is dropped.
    static constexpr qint64 MaxLine = 1 << 20;
    // Asks for the position awaiting their answer beyond this many: the
    // oldest is forgotten, so that an mpv that answers no more fills nothing.
    static constexpr int MaxAsks = 8;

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
    // Asks for the position again, as the re-anchoring timer does while the
    // film plays.
    void reAnchor();
    const QTimer &reAnchorTimer() const { return m_reAnchor; }
    // The answers to the position asked for that were read, whatever they
    // held (an error, or one outdated by a later answer), for tests.
    int answers() const { return m_answers; }

private:
    // A position asked for and not yet answered.
    struct Ask
    {
        int id = 0;
        // Asked after a seek or another film: the answer is no continuation
        // of the time before.
        bool jump = false;
        // Asked when playback restarted: its answer ends the hold.
        bool restart = false;
    };

    void connectNow();
    void connected();
    void disconnected();
    void readLines();
    void take(const QJsonObject &message);
    void property(const QString &name, const QJsonValue &data);
    void answered(int id, const QJsonObject &message);
    // The player went elsewhere: what was asked before says nothing of now.
    void jumped();
    void askPosition(bool restart = false);
    // mpv seeks or loads: the time stands until playback restarts.
    void hold(bool on);
    // Playback runs again from us.
    void restarted(qint64 us);
    // An answer while held that shows mpv plays again without having said so.
    bool movedWhileHeld(qint64 us) const;
    int send(const QJsonArray &command);
    void setPresent(bool present);
    // Whether the film stands for mpv: paused, or waiting for its cache.
    void setStanding(bool paused, bool waiting);
    // The film's length bounds the time, unless it keeps changing.
    void observeDuration();
    void takeDuration(std::optional<qint64> us);
    void reAnchorAgain();

    QString m_path;
    PlayerClock m_clock;
    QLocalSocket m_socket;
    QTimer m_retry;
    QTimer m_reAnchor;
    QString m_workingDirectory;
    QString m_filmPath;
    QString m_url;
    bool m_present = false;
    bool m_canSeek = true;
    bool m_paused = false;
    bool m_waiting = false;
    bool m_holding = false;
    // The position mpv last answered while the time is held.
    std::optional<qint64> m_heldAt;
    bool m_durationObserved = true;
    // The film's length as mpv last said it.
    std::optional<qint64> m_duration;
    // Until an answer is taken as a jump, every ask is asked as one.
    bool m_jumpPending = false;
    QList<Ask> m_asks;
    // Answers to asks before this id are outdated: a later one was taken, or
    // the player jumped since.
    int m_takenFrom = 0;
    int m_answers = 0;
    int m_requests = 0;
};
