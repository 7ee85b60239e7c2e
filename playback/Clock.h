#pragma once

#include "cues/TSubT.h"

#include <QElapsedTimer>

// Where the playback engine reads "now", as a fraction of a day.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual TTime now() const = 0;
};

// Film time runs on the monotonic clock, with millisecond resolution: a run that
// crosses midnight or meets a change of the system clock goes on undisturbed.
class MonotonicClock : public Clock
{
public:
    MonotonicClock();
    TTime now() const override;

private:
    QElapsedTimer m_timer;
};
