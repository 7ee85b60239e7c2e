/*
 * Precomputes both lookups in two linear passes.
 */
#include "playback/FilledEntries.h"

void FilledEntries::build(const std::vector<TSubT> &list, quint16 count)
{
    const std::size_t n = qMin<std::size_t>(count, list.size());
    m_firstFrom.assign(n + 1, quint16(n));
    m_numberBefore.assign(n + 1, 0);
    // Backwards, so a hole copies the answer after it: cue, hole, hole, cue gives 0, 3, 3, 3, 4.
    for (std::size_t i = n; i-- > 0;)
        m_firstFrom[i] = list[i].Hole ? m_firstFrom[i + 1] : quint16(i);
    for (std::size_t i = 0; i < n; ++i)
        m_numberBefore[i + 1] = list[i].Hole ? m_numberBefore[i] : quint16(i + 1);
}
