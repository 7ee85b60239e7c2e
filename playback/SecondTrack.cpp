#include "playback/SecondTrack.h"

#include "playback/PlaybackView.h"

#include <cmath>
#include <limits>

void SecondTrack::bind(const std::vector<TSubT> &list, const quint16 &count)
{
    m_list = &list;
    m_count = &count;
}

void SecondTrack::start()
{
    m_offset = 0;
    if (loaded())
        m_timeline.build(*m_list, *m_count);
    else
        m_timeline = CueTimeline();
    m_shown = m_timeline.count();
}

void SecondTrack::show(PlaybackView &view, TTime film)
{
    if (!loaded() || m_timeline.count() == 0)
        return;
    const quint16 entry = m_timeline.entryAt(film - m_offset);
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

std::optional<TTime> SecondTrack::syncStart(TTime film) const
{
    if (!loaded() || m_timeline.count() == 0)
        return std::nullopt;
    const TTime own = film - m_offset;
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
    m_offset = film - start;
    while (film - m_offset < start)
        m_offset = std::nextafter(m_offset, -std::numeric_limits<TTime>::infinity());
}
