#pragma once

#include "playback/Clock.h"

class FilmTimeSource;

// The clock a run reads: its own, or, while it follows a film time source,
// the source's film time. When the source goes away the time runs on on the
// run's own clock from the last film time, and when it comes back the time
// is the source's again: a jump, counted with the source's own.
class FollowClock : public Clock
{
public:
    // Added to the film time, so that "now" is never 0, which marks a running
    // clock for the engine.
    static constexpr TTime Base = 1;

    explicit FollowClock(const Clock &own);

    // The source to follow; none for the own clock alone.
    void setSource(FilmTimeSource *source);
    FilmTimeSource *source() const { return m_source; }
    // Notices whether the source is there; the run calls it before it reads the time.
    void update();
    // Whether the time is the source's, as of the last update.
    bool following() const { return m_following; }
    quint64 jumps() const;

    TTime now() const override;

private:
    const Clock &m_own;
    FilmTimeSource *m_source = nullptr;
    bool m_following = false;
    // While the source is away: the time reached when it went, and when that was.
    TTime m_left = Base;
    TTime m_leftAt = 0;
    quint64 m_returns = 0;
};
