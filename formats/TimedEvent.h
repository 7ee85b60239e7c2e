#pragma once

#include "subtitles/TSubT.h"

#include <QString>

// One event of a WebVTT, ASS/SSA or MicroDVD file, as its reader leaves it:
// times and style read, its text lines cleaned and joined by CueLineBreak. The
// events of a file become the list's entries through OverlapFlattener.
struct TimedEvent
{
    TTime Show = 0;
    TTime Hide = 0;
    QString Text;
    TFontStyles Style = 0;
};

// Milliseconds, whole or not, as a fraction of a day.
inline TTime timeFromMilliseconds(double milliseconds)
{
    return milliseconds / MSecsPerDay;
}
