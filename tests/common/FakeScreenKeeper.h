#pragma once

#include "desktop/ScreenKeeper.h"

// Counts what a run asks of the screen, and reaches no desktop.
class FakeScreenKeeper : public ScreenKeeper
{
public:
    void hold() override
    {
        ++holds;
        held = true;
    }
    void release() override
    {
        ++releases;
        held = false;
    }

    int holds = 0, releases = 0;
    bool held = false;
};
