#include "playback/SecondTrack.h"

#include "playback/PlaybackView.h"

#include <cmath>
#include <limits>

namespace {
constexpr TTime Never = std::numeric_limits<TTime>::infinity();
} // namespace

void SecondTrack::bind(const std::vector<TSubT> &list, const quint16 &count)
{
    m_list = &list;
    m_count = &count;
}

void SecondTrack::start()
{
    reset();
    if (loaded())
        m_timeline.build(*m_list, *m_count);
    else
        m_timeline = CueTimeline();
    m_shown = m_timeline.count();
    waitFor(0);
}

void SecondTrack::startAt(TTime film)
{
    const std::size_t stretch = m_timeline.stretchAt(ownTime(film));
    waitFor(stretch == m_timeline.stretches() ? 0 : stretch);
}

void SecondTrack::waitFor(std::size_t next)
{
    m_since = -Never;
    m_next = next;
    m_nextAt = next < m_timeline.stretches() ? m_timeline.stretchStart(next) : Never;
}

void SecondTrack::enter(std::size_t stretch)
{
    const std::size_t stretches = m_timeline.stretches();
    if (stretch >= stretches) {
        waitFor(0);
        return;
    }
    m_since = m_timeline.stretchStart(stretch);
    m_next = stretch + 1;
    m_nextAt = m_next < stretches ? m_timeline.stretchStart(m_next) : Never;
}

void SecondTrack::show(PlaybackView &view, TTime film)
{
    const TTime own = ownTime(film);
    if (own < m_nextAt && own >= m_since)
        return; // also with no second file: both bounds stay infinite
    if (own < m_since) {
        place(view, film);
        return;
    }
    const std::size_t reached = m_timeline.stretchAt(own);
    // Stretches of nothing never follow one another, nor do two of one entry:
    // this looks at two or three at most.
    for (std::size_t i = m_next; i < reached; ++i) {
        const quint16 entry = m_timeline.stretchEntry(i);
        if (entry != m_timeline.count() && entry != m_shown) {
            enter(i);
            showEntry(view, entry);
            return;
        }
    }
    enter(reached);
    showEntry(view, m_timeline.stretchEntry(reached));
}

void SecondTrack::place(PlaybackView &view, TTime film)
{
    if (!loaded() || m_timeline.count() == 0)
        return;
    const std::size_t stretch = m_timeline.stretchAt(ownTime(film));
    enter(stretch);
    showEntry(view, stretch < m_timeline.stretches() ? m_timeline.stretchEntry(stretch) : m_timeline.count());
}

void SecondTrack::showEntry(PlaybackView &view, quint16 entry)
{
    if (entry == m_shown)
        return;
    m_shown = entry;
    if (entry == m_timeline.count()) {
        view.setSecondText(QString());
        return;
    }
    const TSubT &cue = (*m_list)[entry];
    view.setSecondStyle(TFontStyles(view.previewStyle() | cue.Style));
    view.setSecondText(cue.Text);
}

void SecondTrack::setScale(TTime film, double scale)
{
    // What it gained or lost against the first since the last pivot becomes offset.
    m_offset -= (m_scale - 1) * (film - m_pivot);
    m_pivot = film;
    m_scale = scale;
}

void SecondTrack::reset()
{
    m_offset = 0;
    m_scale = 1;
    m_pivot = 0;
}

std::optional<TTime> SecondTrack::syncStart(TTime film) const
{
    if (!loaded() || m_timeline.count() == 0)
        return std::nullopt;
    const TTime own = ownTime(film);
    quint16 entry = m_timeline.entryAt(own);
    if (entry == m_timeline.count())
        entry = m_timeline.firstShownAfter(own);
    if (entry == m_timeline.count())
        return std::nullopt;
    return (*m_list)[entry].Show;
}

void SecondTrack::syncTo(TTime film, TTime start)
{
    // Read back, film less the offset can fall a rounding short of the start,
    // and the cue synced to would not show.
    m_offset = film + (m_scale - 1) * (film - m_pivot) - start;
    while (ownTime(film) < start)
        m_offset = std::nextafter(m_offset, -std::numeric_limits<TTime>::infinity());
}
