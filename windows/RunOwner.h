#pragma once

#include "playback/RatePreset.h"
#include "playback/SyncCommand.h"

#include <QString>

#include <optional>

// What the overlay needs of the window that owns a run (the main window): the
// clock's pause step, stopping the cue tick, and coming back when the run ends.
class RunOwner
{
public:
    virtual ~RunOwner() = default;

    // Pauses a running clock or resumes a paused one.
    virtual void PauseClockStep() = 0;
    // Whether the run is paused: the pause captions show it, the stop sequence reads it.
    virtual bool RunPaused() const = 0;
    // A command of the Sync menu; gives the notice to show for a moment.
    virtual QString SyncStep(SyncCommand command) = 0;
    virtual QString RateStep(RatePreset preset) = 0;
    virtual double RunRate() const = 0;
    // The Sync menu's "Second file only": whether the sync commands move the
    // second file alone; none while the run has no second file.
    virtual std::optional<bool> SecondFileOnly() const = 0;
    virtual void SetSecondFileOnly(bool on) = 0;
    virtual void StopCueTick() = 0;
    // Shows the owner again and brings it to the foreground.
    virtual void ReturnFromRun() = 0;
};
