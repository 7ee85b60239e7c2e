#pragma once

#include "cues/TSubT.h"
#include "playback/InfoText.h"

// The state of a run, kept in one place: the playback engine writes it, and the
// windows (the remote panel's information area, the pause captions, the run
// title) show it.
struct RunState
{
    TTime tm = 0;    // clock origin: the moment film time 0 lies at (at the rate below)
    TTime PsTm = 0;  // moment of the pause; 0 while running
    quint16 cur = 0; // index of the current cue; the count once the list has run out
    double rate = 1; // film seconds per second of running time
    TTime offset = 0; // how much later than at Go the subtitles stand, in film time
    bool active = false; // from Go until the run stops

    bool paused() const { return active && PsTm != 0; }
    // Film time: stands still at the pause while paused.
    TTime filmTime(TTime now) const { return rate * RunTime(tm, PsTm, now); }
};
