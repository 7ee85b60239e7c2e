#pragma once

#include "playback/Clock.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QStringList>

// An MPRIS player for tests, on a connection of its own: it plays a film on
// the tests' clock (so that it and the follower agree on what "now" is),
// answers Get and GetAll, PlayPause, SetPosition and Seek, and sends Seeked
// and PropertiesChanged as a player does. It can also misbehave as players
// do: send the position in another D-Bus type (a 32-bit one wraps as in the
// old bug), keep saying the same position while it plays, and hold back or
// drop its answers.
class FakeMprisPlayer : public QDBusVirtualObject
{
public:
    enum class Answers { AtOnce, Held, Never };

    FakeMprisPlayer(const QString &busAddress, const QString &connectionName, const Clock &clock);
    ~FakeMprisPlayer() override;

    // Takes a bus name; queued behind its owner when another has it.
    bool takeName(const QString &service, bool queue = false);
    // Gives up every name it took.
    void leaveName();

    // What a user does in the player.
    void play();
    void pause();
    void seek(qint64 us);          // sends Seeked
    void moveSilently(qint64 us);  // says nothing
    void setRate(double rate);
    void newFilm(const QString &url, const QString &title, qint64 length);
    // The same film, said to be of another length (a stream that grows).
    void setLength(qint64 newLength);

    qint64 position() const;

    // The D-Bus type Position is sent in: "x" (the right one), "i", "u", "t", "d", "s" or "b".
    QString positionType = QStringLiteral("x");
    // Says the position it has now from here on, whatever it plays; or no more.
    void setStuck(bool on);
    Answers answers = Answers::AtOnce;
    // Sends the answers held back.
    void release();
    // The answers held back now.
    int held() const { return int(m_held.size()); }

    QString identity = QStringLiteral("Fake Player");
    QString trackId = QStringLiteral("/org/fake/track/1");
    QString url = QStringLiteral("file:///films/Film.mkv");
    QString title = QStringLiteral("Film");
    qint64 length = 7'200'000'000;
    QString status = QStringLiteral("Paused");
    double rate = 1;
    bool canSeek = true;

    // What it was asked, by method ("Get Position", "PlayPause", "SetPosition 30000000", ...).
    QStringList asked;
    int askedFor(const QString &what) const { return int(asked.count(what)); }

    QString introspect(const QString &) const override { return QString(); }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QVariant positionValue() const;
    QVariantMap metadata() const;
    QVariantMap playerProperties() const;
    void answer(const QDBusMessage &reply);
    void changed(const QVariantMap &properties);
    // The film time runs from here at the rate while playing.
    void anchor(qint64 us);

    QDBusConnection m_bus;
    const Clock &m_clock;
    QStringList m_names;
    qint64 m_anchorPosition = 0;
    double m_anchorMs = 0;
    bool m_stuck = false;
    qint64 m_stuckAt = 0;
    QList<QDBusMessage> m_held;
};
