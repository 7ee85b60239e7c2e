#pragma once

#include "cues/TSubT.h"

#include <QString>

// The texts of the remote panel's information area.

// "#" and the 1-based number of the current cue, with leading spaces that keep
// numbers of up to four digits lined up: three before one digit, none from 1000.
QString CueNumberText(quint16 cur);

// The run time: stands still at the pause while paused (PsTm not 0).
TTime RunTime(TTime tm, TTime PsTm, TTime now);
