#pragma once

#include "cues/TSubT.h"
#include "playback/FilledEntries.h"
#include "playback/RatePreset.h"
#include "playback/RunState.h"
#include "playback/SecondTrack.h"
#include "playback/SyncCommand.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Clock;
class PlaybackView;

// What a run reads of the windows and the main window's fields: the cue list,
// the pointer counter and the menu flag. The run's own state is the engine's.
struct PlaybackState
{
    const std::vector<TSubT> &Subt1;
    const quint16 &Cnt1;
    quint8 &ShowTime1;   // ticks with the pointer away while the remote shows
    const bool &IsMenuOpen;
    const QByteArray &sss0; // the stored banner texts
    const QByteArray &sss1;
};

// The decisions of Go, the 100 ms cue tick, pause and resume, and the sync
// commands. It owns the run's state (RunState); film time is rate x (now - tm).
class PlaybackEngine
{
public:
    static constexpr int TickInterval = 100; // ms
    static constexpr double StartLead = 5e-6; // of a day: 0.432 s
    static constexpr int OverlayHeight = 222;
    static constexpr int BannerChance = 21;
    static constexpr int RemoteHideTicks = 10;
    // Two sync points this far apart in film time fit a rate; rates outside the
    // bounds are taken for a mistaken press.
    static constexpr double SyncSpan = 30.0 / 86400.0;
    static constexpr double MinRate = 0.9;
    static constexpr double MaxRate = 1.1;

    // A draw from 0 to bound - 1.
    using Random = std::function<int(int bound)>;

    PlaybackEngine(PlaybackState state, const Clock &clock, Random random);

    // The home page named in the end-of-list notice.
    void setHomePage(const QString &address) { m_homePage = address; }
    // Between hours, minutes and seconds wherever the run shows a time.
    void setTimeSeparator(QChar separator) { m_separator = separator; }
    QChar timeSeparator() const { return m_separator; }
    // The second file's cue list and count, as its owner holds them; while it
    // is empty the run is the first file's alone.
    void setSecondList(const std::vector<TSubT> &list, const quint16 &count) { m_second.bind(list, count); }
    bool hasSecondFile() const { return m_second.loaded(); }
    // The Sync menu's "Second file only": the nudges, "Sync here" and "Reset
    // sync" move the second file alone, against the first. Off, they move both,
    // the second keeping its own offset. Kept from run to run.
    void setSecondFileOnly(bool on) { m_secondOnly = on; }
    bool secondFileOnly() const { return m_secondOnly; }
    // How much later than the first file the second stands, in film time.
    TTime secondOffset() const { return m_second.offset(); }
    // The rate the second file's time runs at: the first's, unless a rate was
    // chosen with "Second file only".
    double secondRate() const { return m_run.rate * m_second.scale(); }

    // Sets the clock for start number n: 0 starts at film time 0, n starts
    // 0.432 s into cue n, and a number past the list starts at its end. A
    // number no cue filled starts at the next cue. A run starts with no offset
    // at the rate 1:1.
    void Go(quint16 n);

    // One tick of a running clock.
    void Timer1Timer(PlaybackView &view);

    // For a run that follows a video player, whose position the clock gives:
    // the film time is film now, with no offset at the rate 1:1, and the cue
    // is found again as after a jump.
    void followFrom(PlaybackView &view, TTime film);
    // The clock jumped (the player seeked): the cue is found again from where
    // the film time stood before.
    void filmJumped(PlaybackView &view, TTime before);

    // Pause when running, resume when paused; gives whether the clock runs now.
    // Outside a run it does nothing.
    bool PauseClick();
    // Ends the run; a paused run is resumed first, so PsTm is 0 again.
    void Stop();

    const RunState &run() const { return m_run; }

    // The sync commands, while running or paused. Each shows the new position at
    // once and gives the notice for the user; outside a run they do nothing and
    // give an empty text.
    // Subtitles later by delay (earlier when negative): moves the origin.
    QString shiftSubtitles(PlaybackView &view, TTime delay);
    // Film time to the start of the previous or next cue, plus the start lead;
    // the entries no cue filled are passed over.
    QString previousCue(PlaybackView &view);
    QString nextCue(PlaybackView &view);
    // Where previousCue or nextCue (command) would put the film time, without
    // moving it: for a followed player sent there instead. None outside a run,
    // with no list, or for another command.
    std::optional<TTime> cueJumpTarget(const PlaybackView &view, SyncCommand command);
    // Film time to the start of the cue on screen (or the next one): its first
    // words are heard now. A second sync far enough along also fits the rate.
    // With "Second file only", the second file's cue on screen (or next) is the
    // one heard now; only its offset changes.
    QString syncHere(PlaybackView &view);
    // With "Second file only", the second file alone takes the rate, its own
    // time going on from where it stands.
    QString setRate(PlaybackView &view, RatePreset preset);
    // Back to the plain clock of Go: no offset, rate 1:1, the second file on
    // the first's time and rate. With "Second file only", only the last.
    QString resetSync(PlaybackView &view);
    // Any of the above: the small steps are 0.1 s, the large ones 1 s.
    QString syncCommand(PlaybackView &view, SyncCommand command);

    TTime filmTime() const;
    QString EndOfListNotice() const;
    QString RunTitle(const QString &fileText) const;

    // Called with (cue index, due film time, film time shown) for every cue shown.
    void setCueLog(std::function<void(int, TTime, TTime)> log) { m_cueLog = std::move(log); }

private:
    enum class Moved { Both, SecondFile };

    void cueStep(PlaybackView &view, TTime film);
    void remoteStep(PlaybackView &view);
    quint16 count() const;
    // The cues among the holes of the list, as Go found them.
    const FilledEntries &filled();
    // What the start field names with the run at cur: the last cue before it.
    QString startText(quint16 cur);
    // The moment film time is read at: the pause while paused.
    TTime readMoment() const;
    // Sets film time to film at the current rate, adding the jump to the offset.
    void setFilmTime(TTime film);
    // The same, changing the rate from here on.
    void setFilmTimeAndRate(TTime film, double rate);
    // Puts cue target in place and shows what film time film now calls for.
    void placeCue(PlaybackView &view, quint16 target, TTime film);
    // Finds the current cue again after a jump from film time before to film.
    void findCueAgain(PlaybackView &view, TTime before, TTime film);
    // The second file's text, the remote panel and the title, at film time film.
    void showPosition(PlaybackView &view, TTime film);
    QString syncSecondHere(PlaybackView &view);
    // Whether the sync commands move the second file alone.
    bool secondAlone() const;
    // What the user reads after a sync command: which file moved, and where they stand.
    QString notice(Moved moved) const;
    QString jumpToCue(PlaybackView &view, quint16 target);
    // The cue previousCue or nextCue jumps to; none outside a run or with no list.
    std::optional<quint16> cueJumpIndex(const PlaybackView &view, SyncCommand command);
    // The film time a jump to cue target sets.
    TTime jumpTime(quint16 target) const;

    // A sync point: film time and running time (time since Go less the pauses).
    struct SyncPoint
    {
        TTime film = 0;
        TTime elapsed = 0;
    };

    PlaybackState m_state;
    RunState m_run;
    FilledEntries m_filled;
    SecondTrack m_second;
    bool m_secondOnly = false;
    TTime m_plainOrigin = 0; // tm as Go set it, moved by pauses only
    std::optional<SyncPoint> m_anchor;
    const Clock &m_clock;
    Random m_random;
    QString m_homePage;
    QChar m_separator = QLatin1Char(':');
    std::function<void(int, TTime, TTime)> m_cueLog;
};
