#include "playback/CueTimeline.h"

#include <algorithm>
#include <queue>

void CueTimeline::build(const std::vector<TSubT> &list, quint16 count)
{
    m_count = quint16(qMin<std::size_t>(count, list.size()));
    // The last run's stretches go before the new ones are made, not after.
    m_from = std::vector<TTime>();
    m_entry = std::vector<quint16>();
    const auto shown = [&list](quint16 i) { return !list[i].Hole && list[i].Hide > list[i].Show; };
    // Counted first, so that nothing grows by doubling: for a full list the
    // times alone are a megabyte, and a run starts with the list held.
    std::size_t cues = 0;
    for (quint16 i = 0; i < m_count; ++i)
        cues += shown(i) ? 1 : 0;
    std::vector<quint16> starts;
    std::vector<TTime> times;
    starts.reserve(cues);
    times.reserve(2 * cues);
    for (quint16 i = 0; i < m_count; ++i) {
        if (!shown(i))
            continue;
        starts.push_back(i);
        times.push_back(list[i].Show);
        times.push_back(list[i].Hide);
    }
    const auto startsBefore = [&list](quint16 a, quint16 b) { return list[a].Show < list[b].Show; };
    if (!std::is_sorted(starts.begin(), starts.end(), startsBefore))
        std::stable_sort(starts.begin(), starts.end(), startsBefore);
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());

    // The cues running, the last started on top; those that have ended leave
    // when they come to the top.
    const auto startedEarlier = [&list](quint16 a, quint16 b) {
        return list[a].Show < list[b].Show || (list[a].Show == list[b].Show && a < b);
    };
    std::priority_queue<quint16, std::vector<quint16>, decltype(startedEarlier)> running(startedEarlier);
    std::vector<quint16> entries;
    entries.reserve(times.size());
    // A time starts at most one stretch, so the stretches' starts are written
    // over the times already passed rather than into a second megabyte.
    std::size_t next = 0;
    std::size_t stretches = 0;
    for (std::size_t k = 0; k < times.size(); ++k) {
        const TTime t = times[k];
        while (next < starts.size() && list[starts[next]].Show <= t)
            running.push(starts[next++]);
        while (!running.empty() && list[running.top()].Hide <= t)
            running.pop();
        const quint16 entry = running.empty() ? m_count : running.top();
        if (entries.empty() ? entry != m_count : entry != entries.back()) {
            times[stretches++] = t;
            entries.push_back(entry);
        }
    }
    times.resize(stretches);
    // Cues that touch make fewer stretches than times: give back what is
    // left over, as the list does, unless it is a sliver.
    if (times.capacity() - times.size() > times.size() / 64) {
        times.shrink_to_fit();
        entries.shrink_to_fit();
    }
    m_from = std::move(times);
    m_entry = std::move(entries);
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
