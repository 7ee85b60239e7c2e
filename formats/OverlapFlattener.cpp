/*
 * Turns a list of timed events into entries that do not overlap. Events without a usable time span
 * are dropped and the rest put in order of start; if no neighbours overlap, the list is compacted
 * in place and handed back. Otherwise a sweep moves from one start or end to the next with two
 * cursors, one over the events by start and one over their indices by end. A linked list holds the
 * events showing at the current time, and each stretch either becomes a new entry or lengthens the
 * one before it.
 */
#include "formats/OverlapFlattener.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace {

// The events showing at a moment, in the order of the (sorted) event list: each
// event joins after all those before it, as events start in that order, and
// leaves from anywhere.
class ShowingEvents
{
public:
    explicit ShowingEvents(std::size_t count) : m_previous(count, -1), m_next(count, -1) {}

    // Links the event at the tail, so events must be added by rising index for first() and next()
    // to walk them in order of start.
    void add(int event, TFontStyles style)
    {
        m_previous[std::size_t(event)] = m_last;
        m_next[std::size_t(event)] = -1;
        (m_last >= 0 ? m_next[std::size_t(m_last)] : m_first) = event;
        m_last = event;
        ++m_count;
        count(style, +1);
    }

    // Unlinks an event from any position by joining its neighbours, or by moving m_first or m_last
    // where it has none. It must be in the list, with the same style as was given to add(), or the
    // counts behind sharedStyle() drift.
    void remove(int event, TFontStyles style)
    {
        const int previous = m_previous[std::size_t(event)];
        const int next = m_next[std::size_t(event)];
        (previous >= 0 ? m_next[std::size_t(previous)] : m_first) = next;
        (next >= 0 ? m_previous[std::size_t(next)] : m_last) = previous;
        --m_count;
        count(style, -1);
    }

    int first() const { return m_first; }
    int next(int event) const { return m_next[std::size_t(event)]; }
    int size() const { return m_count; }

    // The styles every event showing has.
    TFontStyles sharedStyle() const
    {
        TFontStyles shared = 0;
        for (std::size_t bit = 0; bit < m_withStyle.size(); ++bit) {
            // With three events showing, all italic and one also bold, only italic matches the
            // count. With none showing every bit would match, so flatten() asks only when
            // something shows.
            if (m_withStyle[bit] == m_count)
                shared |= TFontStyles(1u << bit);
        }
        return shared;
    }

private:
    void count(TFontStyles style, int step)
    {
        for (std::size_t bit = 0; bit < m_withStyle.size(); ++bit) {
            if (style & (1u << bit))
                m_withStyle[bit] += step;
        }
    }

    std::vector<int> m_previous;
    std::vector<int> m_next;
    int m_first = -1;
    int m_last = -1;
    int m_count = 0;
    std::array<int, 4> m_withStyle{}; // how many showing have bold, italic, underline, strike-out
};

bool sameText(const QString &a, QStringView b)
{
    // Strings sharing one buffer are equal without a look at their characters.
    return (a.constData() == b.data() && a.size() == b.size()) || QStringView(a) == b;
}

// The entries of events in order of start, none overlapping the next: each is
// an entry as it lies, joined to the one before where they are alike and touch.
std::vector<TSubT> entriesOneEach(std::vector<TimedEvent> events)
{
    // The write position in the same vector; it never passes the event being read, so no unread
    // event is overwritten.
    std::size_t kept = 0;
    for (TimedEvent &event : events) {
        if (kept > 0) {
            TSubT &last = events[kept - 1];
            if (last.Hide == event.Show && last.Style == event.Style && sameText(last.Text, event.Text)) {
                last.Hide = event.Hide;
                continue;
            }
        }
        // Tested after the joining above, so a full list can still have its last entry lengthened.
        if (kept == OverlapFlattener::MaxEntries)
            break;
        TSubT &entry = events[kept++];
        if (&entry != &event)
            entry = std::move(event);
        entry.TextOrig = entry.Text;
    }
    events.resize(kept);
    return events;
}

} // namespace

std::vector<TSubT> OverlapFlattener::flatten(std::vector<TimedEvent> events)
{
    // Written as a negation so that a NaN time, which fails every comparison, is dropped too and
    // cannot upset the sorting below.
    std::erase_if(events, [](const TimedEvent &e) {
        return !(e.Hide > e.Show && e.Show >= 0 && e.Hide <= LastTime);
    });
    const auto byStart = [](const TimedEvent &a, const TimedEvent &b) { return a.Show < b.Show; };
    // The stable sort keeps events with equal starts in the order they came in.
    if (!std::is_sorted(events.begin(), events.end(), byStart))
        std::stable_sort(events.begin(), events.end(), byStart);
    // Checking neighbours is enough: each event ends after it starts, so if none runs into the
    // next, none reaches a later one either.
    if (const auto overlap = std::adjacent_find(events.begin(), events.end(),
                                                [](const TimedEvent &a, const TimedEvent &b) { return a.Hide > b.Show; });
        overlap == events.end())
        return entriesOneEach(std::move(events));

    const int count = int(events.size());
    std::vector<int> byEnd(events.size());
    std::iota(byEnd.begin(), byEnd.end(), 0);
    const auto endsBefore = [&events](int a, int b) {
        return events[std::size_t(a)].Hide < events[std::size_t(b)].Hide;
    };
    // The order among equal ends does not matter, as they all leave in the same step of the sweep.
    if (!std::is_sorted(byEnd.begin(), byEnd.end(), endsBefore))
        std::sort(byEnd.begin(), byEnd.end(), endsBefore);

    qsizetype budget = JoinedTextAllowance;
    for (const TimedEvent &event : events)
        budget += JoinedTextFactor * event.Text.size();

    std::vector<TSubT> entries;
    // n events have at most 2n different starts and ends, hence 2n - 1 stretches: 0-10 and 5-15
    // give 0-5, 5-10 and 10-15.
    entries.reserve(std::min<std::size_t>(events.empty() ? 0 : 2 * events.size() - 1, MaxEntries));
    ShowingEvents showing(events.size());
    QString joined;
    int started = 0; // events[0..started) have started
    int ended = 0;   // byEnd[0..ended) have ended
    TTime now = count > 0 ? events.front().Show : 0;
    while (started < count || showing.size() > 0) {
        // Ends are handled before starts, so an event ending at now is not shown together with one
        // starting at now. Anything ending here was added in an earlier step, because the sweep
        // stops at every start.
        for (; ended < count && events[std::size_t(byEnd[std::size_t(ended)])].Hide <= now; ++ended) {
            const int event = byEnd[std::size_t(ended)];
            showing.remove(event, events[std::size_t(event)].Style);
        }
        for (; started < count && events[std::size_t(started)].Show <= now; ++started)
            showing.add(started, events[std::size_t(started)].Style);
        // A gap: jump to the next start, or finish when there is none.
        if (showing.size() == 0) {
            if (started == count)
                break;
            now = events[std::size_t(started)].Show;
            continue;
        }
        // The stretch lasts until the next event ends or starts.
        TTime until = events[std::size_t(byEnd[std::size_t(ended)])].Hide;
        // Both candidates lie after now, since everything up to now was handled above, so each
        // stretch has a length and the sweep advances.
        if (started < count)
            until = std::min(until, events[std::size_t(started)].Show);

        const QString &firstText = events[std::size_t(showing.first())].Text;
        QStringView text = firstText;
        bool joinedText = false;
        if (showing.size() > 1) {
            joined.resize(0); // keeps its capacity
            bool withinBudget = true;
            for (int event = showing.first(); event >= 0; event = showing.next(event)) {
                const QString &eventText = events[std::size_t(event)].Text;
                const QStringView lineBreak = joined.isEmpty() ? QStringView() : CueLineBreak;
                if (joined.size() + lineBreak.size() + eventText.size() > budget) {
                    withinBudget = false;
                    break;
                }
                joined.append(lineBreak);
                joined.append(eventText);
            }
            if (withinBudget) {
                budget -= joined.size();
                text = joined;
                joinedText = true;
            } else {
                // With nothing left, later stretches with several texts also fall back to their
                // first event, unless the joined text is empty.
                budget = 0;
            }
        }
        const TFontStyles style = showing.sharedStyle();
        // Exact comparison of times works here, as both come from the same until; after a gap they
        // differ.
        if (!entries.empty() && entries.back().Hide == now && entries.back().Style == style
            && sameText(entries.back().Text, text)) {
            entries.back().Hide = until;
        } else {
            if (entries.size() == MaxEntries)
                break;
            TSubT entry;
            // joined is reused for the next stretch, so its characters are copied out; firstText
            // only shares its buffer.
            entry.Text = joinedText ? QString(joined.constData(), joined.size()) : firstText;
            entry.TextOrig = entry.Text;
            entry.Style = style;
            entry.Show = now;
            entry.Hide = until;
            entries.push_back(std::move(entry));
        }
        now = until;
    }
    return entries;
}
