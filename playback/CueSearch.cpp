/*
 * Linear searches over a cue list in list order, both skipping holes and limited to the entries
 * the list really has.
 */
#include "playback/CueSearch.h"

bool CueHolds(const TSubT &cue, TTime film)
{
    return cue.Show <= film && film < cue.Hide;
}

quint16 FindCue(const std::vector<TSubT> &list, quint16 count, quint16 from, TTime film)
{
    const std::size_t end = qMin<std::size_t>(count, list.size());
    for (std::size_t i = from; i < end; ++i) {
        if (list[i].Hole)
            continue;
        // With cues at 1 to 2 s and 5 to 6 s, film time 3 s finds the second.
        if (CueHolds(list[i], film) || list[i].Show > film)
            return quint16(i);
    }
    return quint16(end);
}

quint16 FirstCueFrom(const std::vector<TSubT> &list, quint16 count, quint16 from)
{
    const std::size_t end = qMin<std::size_t>(count, list.size());
    std::size_t i = from;
    while (i < end && list[i].Hole)
        ++i;
    return quint16(qMin(i, end));
}
