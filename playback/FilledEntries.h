#pragma once

#include "cues/TSubT.h"

#include <vector>

// Where the cues of a list lie among its holes (the entries no cue filled), so
// that a run passes a run of holes in one step however long it is: a closing
// cue numbered 60,000 after cue 1,200 leaves nearly 60,000 of them.
class FilledEntries
{
public:
    // For the first count entries of list.
    void build(const std::vector<TSubT> &list, quint16 count);
    // The count it was built for.
    quint16 count() const { return quint16(m_firstFrom.size() - 1); }

    // The first cue at index from or after it; count() when none is left.
    quint16 firstFrom(quint16 from) const { return m_firstFrom[qMin<std::size_t>(from, count())]; }
    // The number (index + 1) of the last cue before index at, 0 when there is
    // none: what the start field names once the run has reached at.
    quint16 numberBefore(quint16 at) const { return m_numberBefore[qMin<std::size_t>(at, count())]; }

private:
    std::vector<quint16> m_firstFrom = std::vector<quint16>(1, 0);    // count + 1 entries
    std::vector<quint16> m_numberBefore = std::vector<quint16>(1, 0); // count + 1 entries
};
