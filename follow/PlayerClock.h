#pragma once

#include "cues/TSubT.h"
#include "follow/PlayerStatus.h"

#include <QtGlobal>

#include <optional>

class Clock;

// The film time of a video player that says where it is only now and then.
// Each report anchors the film time at a moment of our monotonic clock; in
// between, the time runs on at the player's rate while it plays. Positions are
// the player's microseconds, whatever they are carried in.
//
// Players say strange things, and each is taken sensibly here: a position that
// is negative or beyond the film's length, a rate of 0, a position that stays
// the same while the player says it plays (some browsers), and positions that
// wrapped at 32 bits (after 35:47 in a signed count of microseconds).
class PlayerClock
{
public:
    // A polled position this close to where the time ran to is taken for the
    // same: the round trip and the player's own jitter would otherwise make
    // the text jump back and forth.
    static constexpr qint64 Tolerance = 150'000;
    // A 32-bit count of microseconds wraps after this.
    static constexpr qint64 Wrap = qint64(1) << 32;
    // How near to the running time a position taken back from a 32-bit wrap
    // must lie to be believed.
    static constexpr qint64 WrapReach = 10'000'000;
    // A negative position down to this is a player's pre-roll (film time 0);
    // one further below can only be a wrapped one.
    static constexpr qint64 PreRoll = -10'000'000;

    explicit PlayerClock(const Clock &clock);

    // A position the player answered when asked.
    void position(qint64 us);
    // The player went there (it seeked, or a new film began): taken as it is.
    void jumpTo(qint64 us);
    void setStatus(PlayerStatus status);
    // Film seconds per second; 0 or below makes the time stand, as a player
    // does that takes 0 for a pause. A rate that is not a number is ignored.
    void setRate(double rate);
    // While held, the time stands where it is whatever the status says: the
    // player has gone somewhere and does not yet play from there.
    void setHeld(bool held);
    // The film's length; none (or 0 and below) when the player does not know it.
    void setLength(std::optional<qint64> us);
    // Forgets everything: a player no one follows any more.
    void reset();

    // Where the film is now, in microseconds, between 0 and the length.
    qint64 positionNow() const;
    // The same as a fraction of a day, as the playback engine counts time.
    TTime filmTime() const;

    PlayerStatus status() const { return m_status; }
    double rate() const { return m_rate; }
    std::optional<qint64> length() const { return m_length; }
    bool held() const { return m_held; }
    // Whether the time runs on between reports: not before the player has
    // said where it is, nor while it is held.
    bool runs() const;
    // Whether the player has said where it is since the last reset.
    bool anchored() const { return m_anchored; }
    // Counts the times the film time jumped rather than ran on: a seek,
    // another film, a report too far from the running time.
    quint64 jumps() const { return m_jumps; }

private:
    // Now on the monotonic clock, in microseconds.
    double nowUs() const;
    // The running time at the moment nowUs.
    double extrapolate(double nowUs) const;
    // A reported position made sane: taken back from a 32-bit wrap when that
    // fits, then bounded by 0 (the length bounds it when read). With nothing to go by, only a
    // position far below 0 is taken for a wrapped one; with the time expected
    // now, any that lands near it.
    qint64 taken(qint64 us) const;
    qint64 taken(qint64 us, double expected) const;
    qint64 bounded(qint64 us) const;
    void anchor(qint64 us);

    const Clock &m_clock;
    PlayerStatus m_status = PlayerStatus::Stopped;
    double m_rate = 1;
    std::optional<qint64> m_length;
    bool m_anchored = false;
    bool m_held = false;
    qint64 m_anchorPosition = 0;
    double m_anchorAt = 0;
    // The last position reported, as it came: the same again while playing is
    // a report the player did not renew.
    std::optional<qint64> m_lastReport;
    quint64 m_jumps = 0;
};
