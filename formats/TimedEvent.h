#pragma once

#include "cues/TSubT.h"

#include <QString>

// One event of a WebVTT, ASS/SSA or MicroDVD file, as its reader leaves it:
// Show, Hide and Style read, Text its lines cleaned and joined by CueLineBreak
// (TextOrig and Hole are not used). The events of a file become the list's
// entries through OverlapFlattener; held in the record of an entry, the events
// of a file where none overlaps another become its list where they lie.
using TimedEvent = TSubT;

// Milliseconds, whole or not, as a fraction of a day.
inline TTime timeFromMilliseconds(double milliseconds)
{
    return milliseconds / MSecsPerDay;
}
