#pragma once

// Keeps the screen from blanking from Go to stop: the film plays in another
// program, and to the desktop nothing happens.
class ScreenKeeper
{
public:
    virtual ~ScreenKeeper() = default;

    virtual void hold() = 0;
    virtual void release() = 0;
};
