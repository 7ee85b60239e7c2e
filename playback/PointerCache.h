#pragma once

#include <QPoint>

#include <functional>
#include <optional>

// The pointer's place as last asked, asked again only once something has said
// that the pointer may have moved since. Asking the window system is a round
// trip, and the cue tick wants the place ten times a second while the pointer
// mostly stands still. Untracked (nothing says when the pointer moves), every
// call asks, as it must.
class PointerCache
{
public:
    using Query = std::function<QPoint()>;

    // Turning tracking on forgets the place: moves before it went unseen.
    void setTracked(bool tracked);

    void mayHaveMoved() { m_moved = true; }

    // The place, from query when it may have changed (or was never asked).
    QPoint position(const Query &query);

private:
    std::optional<QPoint> m_place;
    bool m_tracked = false;
    bool m_moved = false;
};
