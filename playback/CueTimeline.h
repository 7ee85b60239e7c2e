#pragma once

#include "cues/TSubT.h"

#include <vector>

// Which entry of a cue list shows at a film time, for a list shown by its own
// times rather than cue after cue: the stretches of film time it makes, each
// with the one entry that shows there, sorted by time, so that a time is found
// by binary search. Where cues overlap, the one that started last shows (of
// two that start together, the later in the list), and an earlier one still
// running shows again once it has ended. Holes and cues of no length hold no
// time. Built once a run starts; finding allocates nothing.
class CueTimeline
{
public:
    // For the first count entries of list.
    void build(const std::vector<TSubT> &list, quint16 count);
    // The count it was built for: what entryAt gives for no entry.
    quint16 count() const { return m_count; }

    // The entry that shows at film; count() when none does.
    quint16 entryAt(TTime film) const;
    // What the first stretch after film that shows an entry shows; count() when
    // none does. With nothing shown at film, the next cue to start.
    quint16 firstShownAfter(TTime film) const;

    // The stretches: where each starts and what shows in it.
    std::size_t stretches() const { return m_from.size(); }
    TTime stretchStart(std::size_t i) const { return m_from[i]; }
    quint16 stretchEntry(std::size_t i) const { return m_entry[i]; }
    // The stretch film lies in; stretches() before the first.
    std::size_t stretchAt(TTime film) const;

private:

    quint16 m_count = 0;
    std::vector<TTime> m_from;     // a stretch's start, rising
    std::vector<quint16> m_entry;  // what shows from it to the next; m_count for nothing
};
