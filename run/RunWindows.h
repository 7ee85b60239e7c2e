#pragma once

#include "playback/PlaybackView.h"

// The windows of a run: what the engine shows in them, and what Go and the stop
// do to them besides.
class RunWindows : public PlaybackView
{
public:
    // The last run's text gone from the band, and the windows drawn so before it is placed.
    virtual void clearBand() = 0;
    // The band takes the preview's font, text colour and background, its text at the bottom.
    virtual void dressBand() = 0;
    // The main window goes; the band and the remote panel come up.
    virtual void showRun() = 0;
    // While on, the pointer is asked for only after the window system reported a move.
    virtual void followPointer(bool on) = 0;
};
