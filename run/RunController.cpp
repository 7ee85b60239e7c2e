#include "run/RunController.h"

#include "playback/FilmTimeSource.h"
#include "run/BandPlacer.h"
#include "run/RunKeyHolder.h"
#include "playback/TimeText.h"
#include "run/RunWindows.h"
#include "desktop/ScreenKeeper.h"

#include <QLoggingCategory>
#include <QRandomGenerator>

#include <utility>

// Logs what a run shows, for the benchmarks: QT_LOGGING_RULES="quorvaline.*.debug=true".
Q_LOGGING_CATEGORY(lcPlayback, "quorvaline.playback", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRun, "quorvaline.run", QtWarningMsg)

// The windows as the engine sees them. The start number the engine writes is
// kept for the run's end rather than written into the hidden main window, so
// that the return from the run is where the field changes.
class RunController::Binding : public PlaybackView
{
public:
    explicit Binding(RunWindows &windows) : m_windows(windows) {}

    std::optional<quint16> reached;

    QString subtitleText() const override { return m_windows.subtitleText(); }
    void setSubtitleText(const QString &text) override { m_windows.setSubtitleText(text); }
    void setSubtitleStyle(TFontStyles style) override { m_windows.setSubtitleStyle(style); }
    TFontStyles previewStyle() const override { return m_windows.previewStyle(); }
    void setSecondText(const QString &text) override { m_windows.setSecondText(text); }
    void setSecondStyle(TFontStyles style) override { m_windows.setSecondStyle(style); }
    QRect overlayGeometry() const override { return m_windows.overlayGeometry(); }
    bool overlayVisible() const override { return m_windows.overlayVisible(); }
    void setOverlayWidth(int width) override { m_windows.setOverlayWidth(width); }
    QString overlayTitle() const override { return m_windows.overlayTitle(); }
    void setOverlayTitle(const QString &title) override { m_windows.setOverlayTitle(title); }
    void raiseOverlay() override { m_windows.raiseOverlay(); }
    int screenWidth() const override { return m_windows.screenWidth(); }
    bool bannerRunning() const override { return m_windows.bannerRunning(); }
    void startBanner(const QString &text) override { m_windows.startBanner(text); }
    bool remoteVisible() const override { return m_windows.remoteVisible(); }
    void showRemote(bool show) override { m_windows.showRemote(show); }
    void raiseRemote() override { m_windows.raiseRemote(); }
    void repaintRemoteInfo() override { m_windows.repaintRemoteInfo(); }
    void setStartText(const QString &text) override { reached = text.toUShort(); }
    QString fileText() const override { return m_windows.fileText(); }
    QPoint cursorPos() const override { return m_windows.cursorPos(); }

private:
    RunWindows &m_windows;
};

RunController::RunController(PlaybackState state, const Clock &clock, PlaybackEngine::Random random,
                             const RunServices &services)
    : m_menuOpen(state.IsMenuOpen), m_services(services),
      m_binding(std::make_unique<Binding>(services.windows)), m_clock(clock),
      m_engine(state, m_clock, std::move(random))
{
    m_engine.setCueLog([](int index, TTime due, TTime shown) {
        qCDebug(lcPlayback, "cue %d due %.1f ms shown %.1f ms late %.1f ms", index + 1, due * MSecsPerDay,
                shown * MSecsPerDay, (shown - due) * MSecsPerDay);
    });
    m_cueTimer.setInterval(PlaybackEngine::TickInterval);
    m_cueTimer.setTimerType(Qt::PreciseTimer); // ticks are not stretched by timer coalescing
    QObject::connect(&m_cueTimer, &QTimer::timeout, &m_cueTimer, [this] { tick(); });
    // The window manager may put a window that was activated meanwhile above the panel.
    m_remoteTimer.setInterval(3000);
    QObject::connect(&m_remoteTimer, &QTimer::timeout, &m_remoteTimer, [this] { raiseRemote(); });
}

RunController::~RunController() = default;

PlaybackEngine::Random RunController::bannerDraws()
{
    const QByteArray bench = qgetenv("QLT_BENCH_BANNER");
    return [bench](int bound) {
        if (bench == "1")
            return 0;
        if (bench == "0")
            return bound - 1;
        return int(QRandomGenerator::global()->bounded(bound));
    };
}

QString RunController::keysNotice() const
{
    return m_services.keys.sessionNotice();
}

bool RunController::go(quint16 start, const Hotkeys &keys, QPoint mainCentre)
{
    if (m_phase != Phase::Idle)
        return false;
    m_phase = Phase::Running;
    m_binding->reached.reset();
    RunWindows &windows = m_services.windows;
    windows.clearBand();
    m_services.band.placeForRun(mainCentre, PlaybackEngine::OverlayHeight);
    windows.dressBand();
    if (m_source != m_nextSource) {
        m_source = m_nextSource;
        m_clock.setSource(m_source);
    }
    m_engine.Go(start);
    m_followed = false;
    m_clock.update();
    if (following()) {
        m_engine.followFrom(*m_binding, m_source->filmTime());
        m_followed = true;
    }
    if (m_source)
        qCInfo(lcRun, "%s %s at Go", qPrintable(m_source->name()), following() ? "followed" : "away");
    m_jumps = m_clock.jumps();
    m_lastFilm = m_engine.filmTime();
    m_shownPaused = false;
    windows.showFollowed(m_source ? m_source->name() : QString());
    windows.followPointer(true);
    m_cueTimer.start();
    m_remoteTimer.start();
    m_services.screen.hold();
    windows.showRun();
    m_services.keys.take(keys);
    return true;
}

void RunController::setFilmTimeSource(FilmTimeSource *source)
{
    // The engine's origin is a moment of the clock it reads: the clock
    // changes only between runs.
    m_nextSource = source;
}

void RunController::tick()
{
    if (m_phase != Phase::Running)
        return;
    followStep();
    m_engine.Timer1Timer(*m_binding);
    m_lastFilm = m_engine.filmTime();
}

void RunController::followStep()
{
    if (!m_source)
        return;
    const bool was = m_clock.following();
    m_clock.update();
    RunWindows &windows = m_services.windows;
    if (was != m_clock.following()) {
        qCInfo(lcRun, "%s %s", qPrintable(m_source->name()), m_clock.following() ? "followed" : "gone");
        windows.showFollowed(m_source->name());
        if (was) {
            windows.showNotice(QStringLiteral("%1 closed: own clock from %2")
                                   .arg(m_source->name(), FormatClockTime(m_lastFilm, m_engine.timeSeparator())));
        }
    }
    if (!m_clock.following()) {
        // On the own clock, which runs: the captions say so.
        if (std::exchange(m_shownPaused, false))
            windows.showPaused(false);
        return;
    }
    const bool paused = !m_source->playing();
    if (paused != m_shownPaused) {
        m_shownPaused = paused;
        windows.showPaused(paused);
        qCInfo(lcRun, "%s %s at %.3f s", qPrintable(m_source->name()), paused ? "paused" : "plays",
               m_source->filmTime() * MSecsPerDay / 1000);
    }
    if (!m_followed) {
        // Its first coming in a run that began on the own clock: the start
        // number and the nudges were for that clock, not this one.
        m_engine.followFrom(*m_binding, m_source->filmTime());
        m_followed = true;
    } else if (m_clock.jumps() != m_jumps) {
        m_engine.filmJumped(*m_binding, m_lastFilm);
    }
    m_jumps = m_clock.jumps();
}

void RunController::raiseRemote()
{
    if (m_services.windows.remoteVisible() && !m_menuOpen)
        m_services.windows.raiseRemote();
}

void RunController::PauseClockStep()
{
    if (m_phase == Phase::Running && following()) {
        m_source->playPause();
        return;
    }
    if (m_engine.PauseClick())
        m_cueTimer.start();
    else
        m_cueTimer.stop();
}

bool RunController::RunPaused() const
{
    // While following, the player's state: it changes when the player has made it.
    if (m_phase == Phase::Running && following())
        return m_shownPaused;
    return m_engine.run().paused();
}

QString RunController::SyncStep(SyncCommand command)
{
    // A player that can seek goes to the cue itself; the offset stays as the user set it.
    if ((command == SyncCommand::PreviousCue || command == SyncCommand::NextCue) && m_phase == Phase::Running
        && following() && m_source->canSeek()) {
        if (const std::optional<TTime> film = m_engine.cueJumpTarget(*m_binding, command)) {
            // The engine's film time is rate * (clock - origin), and the clock
            // the player's time on the base: the player's time for that film time.
            const RunState &run = m_engine.run();
            const TTime player = *film / run.rate + run.tm - FollowClock::Base;
            m_source->seekTo(qMax<TTime>(0, player));
            const QString notice = QStringLiteral("%1 to %2").arg(
                m_source->name(), FormatClockTime(qMax<TTime>(0, player), m_engine.timeSeparator()));
            qCDebug(lcRun, "sync: %s", qPrintable(notice));
            return notice;
        }
    }
    const QString notice = m_engine.syncCommand(*m_binding, command);
    qCDebug(lcRun, "sync: %s", qPrintable(notice));
    return notice;
}

QString RunController::RateStep(RatePreset preset)
{
    const QString notice = m_engine.setRate(*m_binding, preset);
    qCDebug(lcRun, "sync: %s", qPrintable(notice));
    return notice;
}

double RunController::RunRate() const
{
    // The rate the Rate menu would change: the second file's alone with the switch on.
    return m_engine.secondFileOnly() && m_engine.hasSecondFile() ? m_engine.secondRate() : m_engine.run().rate;
}

std::optional<bool> RunController::SecondFileOnly() const
{
    if (!m_engine.hasSecondFile())
        return std::nullopt;
    return m_engine.secondFileOnly();
}

void RunController::SetSecondFileOnly(bool on)
{
    m_engine.setSecondFileOnly(on);
    qCDebug(lcRun, "sync moves %s", on ? "the second file only" : "both files");
}

void RunController::StopCueTick()
{
    m_cueTimer.stop();
    m_remoteTimer.stop();
    // What Go took is given back once, however often the stop is asked for.
    if (m_phase == Phase::Running) {
        m_phase = Phase::Stopped;
        m_services.windows.followPointer(false);
        m_services.keys.release();
        m_services.screen.release();
    }
    m_engine.Stop();
}

void RunController::ReturnFromRun()
{
    if (m_phase == Phase::Running)
        StopCueTick();
    if (m_phase != Phase::Stopped)
        return;
    m_phase = Phase::Idle;
    if (onEnd)
        onEnd(RunEnd{m_binding->reached});
}
