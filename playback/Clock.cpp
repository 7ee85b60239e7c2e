#include "playback/Clock.h"

MonotonicClock::MonotonicClock()
{
    m_timer.start();
}

TTime MonotonicClock::now() const
{
    // One day ahead, so that "now" is never 0, which marks a running clock.
    return (m_timer.elapsed() + qint64(MSecsPerDay)) / MSecsPerDay;
}
