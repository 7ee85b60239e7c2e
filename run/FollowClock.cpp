/*
 * Switches between a source's film time and the own clock; the choice is made in update, so now()
 * keeps to one clock between two updates.
 */
#include "run/FollowClock.h"

#include "playback/FilmTimeSource.h"

FollowClock::FollowClock(const Clock &own) : m_own(own) {}

void FollowClock::setSource(FilmTimeSource *source)
{
    m_source = source;
    m_following = false;
    m_left = Base;
    m_leftAt = m_own.now();
    update();
}

void FollowClock::update()
{
    if (!m_source)
        return;
    const bool present = m_source->present();
    if (present == m_following)
        return;
    if (present) {
        ++m_returns;
    } else {
        m_left = Base + m_source->filmTime();
        m_leftAt = m_own.now();
    }
    m_following = present;
}

quint64 FollowClock::jumps() const
{
    return m_returns + (m_source ? m_source->jumps() : 0);
}

TTime FollowClock::now() const
{
    if (!m_source)
        return m_own.now();
    if (m_following)
        return Base + m_source->filmTime();
    // Left at film time 0.25, the clock stands at 1.25 and reads 1.26 once the own clock has gone
    // on by 0.01.
    return m_left + (m_own.now() - m_leftAt);
}
