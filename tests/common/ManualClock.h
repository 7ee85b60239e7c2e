#pragma once

#include "playback/Clock.h"

// A clock that tests move by hand.
class ManualClock : public Clock
{
public:
    TTime now() const override { return ms / MSecsPerDay; }
    qint64 ms = 50'000'000;
};
