#pragma once

#include "cues/TSubT.h"

#include <vector>

// Whether the cue's interval holds the film time: shown from Show up to, not
// including, Hide.
bool CueHolds(const TSubT &cue, TTime film);

// Where a run stands after its film time has jumped to film: from index from on,
// in list order, the first cue that holds film or is still to come (Show later
// than film); count when there is none. Cues passed over are not shown, so no
// cue between the old and the new place flashes by. Holes are never found.
quint16 FindCue(const std::vector<TSubT> &list, quint16 count, quint16 from, TTime film);

// The first entry at index from or after it that a cue filled (no hole); count
// when there is none.
quint16 FirstCueFrom(const std::vector<TSubT> &list, quint16 count, quint16 from);
