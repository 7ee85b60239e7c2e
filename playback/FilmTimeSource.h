#pragma once

#include "cues/TSubT.h"

#include <QString>
#include <QtGlobal>

// Where a film is that a run follows rather than its own clock: a video
// player's position. The run asks it on every cue tick.
class FilmTimeSource
{
public:
    virtual ~FilmTimeSource() = default;

    // Whether there is a film time to follow now. While there is not, the run
    // goes on on its own clock from the last film time.
    virtual bool present() const = 0;
    // The film's time now, as a fraction of a day.
    virtual TTime filmTime() const = 0;
    // Counts the times the film time jumped rather than ran on (a seek,
    // another film): the cue is then found again.
    virtual quint64 jumps() const = 0;
    // Whether the film plays; a paused film's time stands.
    virtual bool playing() const = 0;
    // The name the user knows the source by.
    virtual QString name() const = 0;
    // Plays a paused film and pauses a playing one; the change shows in
    // playing() when the source has made it.
    virtual void playPause() = 0;
    // Whether the source can be sent to another film time; most can.
    virtual bool canSeek() const { return false; }
    // Sends it to film time film; the jump shows in filmTime() and jumps()
    // when the source has made it.
    virtual void seekTo(TTime film) { Q_UNUSED(film); }
};
