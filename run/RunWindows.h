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
    // Whom the run follows, on the remote panel; empty for the own clock.
    virtual void showFollowed(const QString &name) = 0;
    // A notice in the band for a while: what the user must know at once.
    virtual void showNotice(const QString &text) = 0;
    // The pause button and item: "Play" while paused. The run sets them
    // itself when a followed player pauses or plays of its own accord.
    virtual void showPaused(bool paused) = 0;
};
