#include "follow/PlayerClock.h"

#include "playback/Clock.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MicrosecondsPerDay = MSecsPerDay * 1000;

} // namespace

PlayerClock::PlayerClock(const Clock &clock) : m_clock(clock) {}

double PlayerClock::nowUs() const
{
    return m_clock.now() * MicrosecondsPerDay;
}

bool PlayerClock::runs() const
{
    return m_anchored && !m_held && m_status == PlayerStatus::Playing && m_rate > 0;
}

double PlayerClock::extrapolate(double nowUs) const
{
    double at = double(m_anchorPosition);
    if (runs())
        at += m_rate * (nowUs - m_anchorAt);
    at = std::max(at, 0.0);
    if (m_length)
        at = std::min(at, double(*m_length));
    return at;
}

qint64 PlayerClock::positionNow() const
{
    return qint64(std::llround(extrapolate(nowUs())));
}

TTime PlayerClock::filmTime() const
{
    return double(positionNow()) / MicrosecondsPerDay;
}

qint64 PlayerClock::bounded(qint64 us) const
{
    // Not by the length: the time is read no further than the length, but a
    // stream's length grows, and a seek can be told before the length it passes.
    return std::max<qint64>(us, 0);
}

qint64 PlayerClock::taken(qint64 us) const
{
    // Far below the pre-roll, yet a signed 32-bit count: the time past 35:47.
    if (us < PreRoll && us >= -Wrap / 2)
        us += Wrap;
    return bounded(us);
}

qint64 PlayerClock::taken(qint64 us, double expected) const
{
    if (std::abs(double(us) - expected) <= WrapReach)
        return bounded(us);
    // A count that wrapped once or more: the film is long, the count is not.
    for (qint64 k = 1; k <= 3; ++k) {
        const qint64 unwrapped = us + k * Wrap;
        if (std::abs(double(unwrapped) - expected) <= WrapReach && (!m_length || unwrapped <= *m_length + Tolerance))
            return bounded(unwrapped);
    }
    return taken(us);
}

void PlayerClock::anchor(qint64 us)
{
    const double now = nowUs();
    if (std::llround(extrapolate(now)) != (m_length ? std::min(us, *m_length) : us))
        ++m_jumps;
    m_anchorPosition = us;
    m_anchorAt = now;
}

void PlayerClock::position(qint64 us)
{
    const bool repeated = m_lastReport == us;
    m_lastReport = us;
    if (!m_anchored) {
        anchor(taken(us));
        m_anchored = true;
        return;
    }
    const double expected = extrapolate(nowUs());
    const qint64 at = taken(us, expected);
    if (runs()) {
        // The same count again while the film runs is a report not renewed.
        if (repeated)
            return;
        if (std::abs(double(at) - expected) < Tolerance)
            return;
    }
    anchor(at);
}

void PlayerClock::jumpTo(qint64 us)
{
    // Where the player went is no continuation of where it was.
    m_lastReport = us;
    anchor(taken(us));
    m_anchored = true;
}

void PlayerClock::setStatus(PlayerStatus status)
{
    if (status == m_status)
        return;
    // The time reached so far is kept; from here it runs or stands.
    anchor(positionNow());
    m_status = status;
}

void PlayerClock::setRate(double rate)
{
    if (!std::isfinite(rate) || rate == m_rate)
        return;
    anchor(positionNow());
    m_rate = rate;
}

void PlayerClock::setHeld(bool held)
{
    if (held == m_held)
        return;
    anchor(positionNow());
    m_held = held;
}

void PlayerClock::setLength(std::optional<qint64> us)
{
    if (us && *us > 0)
        m_length = us;
    else
        m_length.reset();
}

void PlayerClock::reset()
{
    m_status = PlayerStatus::Stopped;
    m_rate = 1;
    m_length.reset();
    m_anchored = false;
    m_held = false;
    m_anchorPosition = 0;
    m_anchorAt = 0;
    m_lastReport.reset();
}
