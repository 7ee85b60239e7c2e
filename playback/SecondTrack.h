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

    // At Go: the stretches of the list as it is now, no offset of its own,
    // nothing shown (the band starts empty).
    void start();
    // Shows what the first file's film time film calls for; writes the view
    // only when the entry shown changes.
    void show(PlaybackView &view, TTime film);

    // How much later than the first file this one stands, in film time.
    TTime offset() const { return m_offset; }
    void setOffset(TTime offset) { m_offset = offset; }

    // The cue that shows at the first file's film time, or else the next one to
    // come: what "Sync here" syncs to. None when the list has run out.
    std::optional<TTime> syncStart(TTime film) const;
    // The offset that puts start at film, read back no earlier than start.
    void syncTo(TTime film, TTime start);

private:
    const std::vector<TSubT> *m_list = nullptr;
    const quint16 *m_count = nullptr;
    CueTimeline m_timeline;
    TTime m_offset = 0;
    quint16 m_shown = 0; // m_timeline.count() while none is
};
