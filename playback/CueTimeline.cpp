#include "playback/CueTimeline.h"

#include <algorithm>
#include <queue>

void CueTimeline::build(const std::vector<TSubT> &list, quint16 count)
{
    m_count = quint16(qMin<std::size_t>(count, list.size()));
    m_from.clear();
    m_entry.clear();
    std::vector<quint16> starts;
    std::vector<TTime> times;
    for (quint16 i = 0; i < m_count; ++i) {
        if (list[i].Hole || !(list[i].Hide > list[i].Show))
            continue;
        starts.push_back(i);
        times.push_back(list[i].Show);
        times.push_back(list[i].Hide);
    }
    std::stable_sort(starts.begin(), starts.end(),
                     [&list](quint16 a, quint16 b) { return list[a].Show < list[b].Show; });
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    // The cues running, the last started on top; those that have ended leave
    // when they come to the top.
    const auto startedEarlier = [&list](quint16 a, quint16 b) {
        return list[a].Show < list[b].Show || (list[a].Show == list[b].Show && a < b);
    };
    std::priority_queue<quint16, std::vector<quint16>, decltype(startedEarlier)> running(startedEarlier);
    std::size_t next = 0;
    for (const TTime t : times) {
        while (next < starts.size() && list[starts[next]].Show <= t)
            running.push(starts[next++]);
        while (!running.empty() && list[running.top()].Hide <= t)
            running.pop();
        const quint16 entry = running.empty() ? m_count : running.top();
        if (m_entry.empty() ? entry != m_count : entry != m_entry.back()) {
            m_from.push_back(t);
            m_entry.push_back(entry);
        }
    }
    m_from.shrink_to_fit();
    m_entry.shrink_to_fit();
}

std::size_t CueTimeline::stretchAt(TTime film) const
{
    const auto after = std::upper_bound(m_from.begin(), m_from.end(), film);
    return after == m_from.begin() ? m_from.size() : std::size_t(after - m_from.begin()) - 1;
}

quint16 CueTimeline::entryAt(TTime film) const
{
    const std::size_t i = stretchAt(film);
    return i < m_entry.size() ? m_entry[i] : m_count;
}

quint16 CueTimeline::firstShownAfter(TTime film) const
{
    // Stretches of nothing never follow one another: this looks at two at most.
    const auto after = std::upper_bound(m_from.begin(), m_from.end(), film);
    for (std::size_t i = std::size_t(after - m_from.begin()); i < m_from.size(); ++i) {
        if (m_entry[i] != m_count)
            return m_entry[i];
    }
    return m_count;
}
