#pragma once

#include <QPoint>
#include <QRect>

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

    // Where the pointer can stand with nothing to say when it leaves: a place
    // inside is asked again every time. The see-through band is such an area:
    // inside its rectangle the pointer is mostly over other programs' windows,
    // and a warp (which moves no device) from there crosses none of this
    // program's windows.
    void setUnwatched(const QRect &area) { m_unwatched = area; }

    // The place, from query when it may have changed (or was never asked).
    QPoint position(const Query &query);

private:
    std::optional<QPoint> m_place;
    QRect m_unwatched;
    bool m_tracked = false;
    bool m_moved = false;
};
