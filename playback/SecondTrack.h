#pragma once

#include "cues/TSubT.h"
#include "playback/CueTimeline.h"

#include <optional>
#include <vector>

class PlaybackView;

// The second file of a run, in another language: its cues show above the
// first file's at their own times, on the first file's film time less an
// offset of its own (a file timed for another release). The start number, the
// cue number and the run title follow the first file alone.
class SecondTrack
{
public:
    // The list its owner holds and fills between runs; until bound, or while
    // the list is empty, there is no second file and nothing is ever shown.
    void bind(const std::vector<TSubT> &list, const quint16 &count);
    bool loaded() const { return m_count && *m_count > 0 && !m_list->empty(); }

    // At Go, before the clock is read: the stretches of the list as it is now,
    // no offset of its own, nothing shown (the band starts empty).
    void start();
    // At Go, once the film time is set: where the run starts, the stretch
    // there still to be shown by the first tick.
    void startAt(TTime film);
    // One tick at the first file's film time film. Nothing is looked up until
    // the next stretch is due; a stretch that began and ended between two
    // ticks, and whose cue never showed, is shown for this tick, as the first
    // file shows a cue shorter than a tick. The view is written only when the
    // entry shown changes.
    void show(PlaybackView &view, TTime film);
    // After a jump of the film time or of the offset: what film calls for, at once.
    void place(PlaybackView &view, TTime film);

    // How much later than the first file this one stands, in film time, at
    // the moment its rate was last set.
    TTime offset() const { return m_offset; }
    void setOffset(TTime offset) { m_offset = offset; }
    // How fast its own time runs against the first file's film time: 1 unless
    // a rate was chosen for it alone.
    double scale() const { return m_scale; }
    // From film on its time runs scale times the first's, going on from where
    // it stands.
    void setScale(TTime film, double scale);
    // Back on the first file's time: no offset, the same rate.
    void reset();
    // Its own time at the first file's film time film.
    TTime ownTime(TTime film) const { return film - m_offset + (m_scale - 1) * (film - m_pivot); }

    // The cue that shows at the first file's film time, or else the next one to
    // come: what "Sync here" syncs to. None when the list has run out.
    std::optional<TTime> syncStart(TTime film) const;
    // The offset that puts start at film, read back no earlier than start.
    void syncTo(TTime film, TTime start);

private:
    // Stands in stretch, or before the first with m_timeline.stretches().
    void enter(std::size_t stretch);
    // The next stretch to enter is next; none entered since the last placing.
    void waitFor(std::size_t next);
    void showEntry(PlaybackView &view, quint16 entry);

    const std::vector<TSubT> *m_list = nullptr;
    const quint16 *m_count = nullptr;
    CueTimeline m_timeline;
    TTime m_offset = 0;
    double m_scale = 1;
    TTime m_pivot = 0; // the film time its scale was set at
    quint16 m_shown = 0; // m_timeline.count() while none is
    // Own times (film time less the offset): a tick in [m_since, m_nextAt)
    // changes nothing. m_next is the stretch that starts at m_nextAt.
    TTime m_since = 0;
    TTime m_nextAt = 0;
    std::size_t m_next = 0;
};
