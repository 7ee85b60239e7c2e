#include "playback/PointerCache.h"

void PointerCache::setTracked(bool tracked)
{
    m_tracked = tracked;
    m_place.reset();
}

QPoint PointerCache::position(const Query &query)
{
    if (m_tracked && !m_moved && m_place && !m_unwatched.contains(*m_place))
        return *m_place;
    // Cleared before asking: a move reported while the answer is on its way
    // may have come after the place the answer gives, so the next call asks again.
    m_moved = false;
    m_place = query();
    return *m_place;
}
