#pragma once

#include "playback/PlaybackEngine.h"
#include "run/FollowClock.h"
#include "windows/RunOwner.h"

#include <QPoint>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class BandPlacer;
class Clock;
class FilmTimeSource;
class RunKeyHolder;
class RunWindows;
class ScreenKeeper;
struct Hotkeys;

// What the main window needs to know when a run has ended.
struct RunEnd
{
    // The start number the run moved to; none when no cue passed and no jump
    // moved it, so that the field keeps the text it had at Go.
    std::optional<quint16> startNumber;
};

// What a run works through: the windows, and the desktop's services.
struct RunServices
{
    RunWindows &windows;
    ScreenKeeper &screen;
    RunKeyHolder &keys;
    BandPlacer &band;
};

// A run from Go to stop: the engine bound to the windows, the cue tick, the
// remote panel kept above the band, the run keys, the screen kept awake and
// the band's screen. The overlay hands its commands here; the end of a run is
// reported through onEnd. Needs no display.
class RunController : public RunOwner
{
public:
    RunController(PlaybackState state, const Clock &clock, PlaybackEngine::Random random,
                  const RunServices &services);
    ~RunController() override;
    RunController(const RunController &) = delete;
    RunController &operator=(const RunController &) = delete;

    PlaybackEngine &engine() { return m_engine; }
    const PlaybackEngine &engine() const { return m_engine; }

    // Starts a run at start number start, with keys as the run keys, the band on
    // the screen of mainCentre. False, and nothing done, while a run is on.
    bool go(quint16 start, const Hotkeys &keys, QPoint mainCentre);
    // From Go until the run's end has been reported, paused or not.
    bool inRun() const { return m_phase != Phase::Idle; }

    // Follows source from the next Go (none: the own clock, as always): the
    // film time is the source's plus the user's offset, and Pause/Play plays
    // and pauses the source. A Go while the source is away runs on the own
    // clock from the start number until it comes; when it goes away, the run
    // goes on on the own clock from the last film time, and follows it again
    // when it comes back. The source outlives the runs.
    void setFilmTimeSource(FilmTimeSource *source);
    // Whether the run's time is the source's now.
    bool following() const { return m_source && m_clock.following(); }

    // One cue tick, as the tick timer gives it while the clock runs.
    void tick();
    // The remote panel back above the band, unless a menu is open.
    void raiseRemote();
    const QTimer &cueTimer() const { return m_cueTimer; }
    const QTimer &remoteTimer() const { return m_remoteTimer; }

    // What the user must know about the run keys on this desktop, or nothing.
    QString keysNotice() const;

    std::function<void(const RunEnd &)> onEnd;

    // Random draws for the banner; QLT_BENCH_BANNER fixes them for the
    // playback benchmark (bench/playback_bench.sh), never a user setting:
    // 1 makes every draw 0, so the first cue starts a banner pass; 0 makes
    // every draw its highest value, so no pass starts.
    static PlaybackEngine::Random bannerDraws();

    // RunOwner. While following, Pause/Play goes to the source, and the run
    // itself is never paused: the source's film time stands instead.
    void PauseClockStep() override;
    bool RunPaused() const override;
    QString SyncStep(SyncCommand command) override;
    QString RateStep(RatePreset preset) override;
    double RunRate() const override;
    std::optional<bool> SecondFileOnly() const override;
    void SetSecondFileOnly(bool on) override;
    void StopCueTick() override;
    void ReturnFromRun() override;

private:
    class Binding;
    enum class Phase { Idle, Running, Stopped };

    // Before each tick: follows the source's coming, going and jumps.
    void followStep();

    const bool &m_menuOpen;
    RunServices m_services;
    std::unique_ptr<Binding> m_binding;
    FollowClock m_clock;
    FilmTimeSource *m_source = nullptr;     // followed by the run on
    FilmTimeSource *m_nextSource = nullptr; // for the next Go
    // The run's time has been the source's since Go or its first coming.
    bool m_followed = false;
    quint64 m_jumps = 0;
    TTime m_lastFilm = 0;
    // The pause captions as last set while following.
    bool m_shownPaused = false;
    PlaybackEngine m_engine;
    QTimer m_cueTimer;
    QTimer m_remoteTimer;
    Phase m_phase = Phase::Idle;
};
