// A run from Go to stop with no display: fake windows and services that write
// what they are asked into one log, a clock moved by hand, and the cue tick
// called as its timer would call it.

#include "../common/ManualClock.h"
#include "../playback/EngineRun.h"

#include "playback/FilmTimeSource.h"
#include "run/BandPlacer.h"
#include "run/RunController.h"
#include "playback/RatePreset.h"
#include "run/RunKeyHolder.h"
#include "run/RunWindows.h"
#include "desktop/ScreenKeeper.h"
#include "settings/Hotkeys.h"

#include <QTest>

#include <utility>

namespace {

// Fakes of the run's windows. What a row must see in order goes into the shared log; states that
// are asked for are kept in plain fields, and the rest answers with constants, so that a run needs
// no real window.
class LoggedWindows : public RunWindows
{
public:
    explicit LoggedWindows(QStringList &log) : m_log(log) {}

    void clearBand() override { m_log << "clear band"; }
    void dressBand() override { m_log << "dress band"; }
    void showRun() override
    {
        // The two flags feed overlayVisible and remoteVisible, so after a Go the controller reads
        // both windows as shown, as it would with real ones.
        overlayShown = remoteShown = true;
        m_log << "show run";
    }
    void followPointer(bool on) override { m_log << (on ? "follow pointer" : "stop following"); }
    // Kept rather than logged: the scripts ask for them.
    void showFollowed(const QString &name) override { followed = name; }
    void showNotice(const QString &t) override { notice = t; }
    void showPaused(bool paused) override { captionsPaused = paused; }

    QString subtitleText() const override { return text; }
    void setSubtitleText(const QString &t) override
    {
        // Only a change is logged. The same text set again on a later tick leaves no line, so the
        // expected logs do not depend on how many ticks a cue lasts. The field starts empty, so
        // clearing it before the first cue is silent too.
        if (t != text)
            m_log << (t.isEmpty() ? QStringLiteral("text cleared") : "text " + t);
        text = t;
    }
    void setSubtitleStyle(TFontStyles) override {}
    TFontStyles previewStyle() const override { return 0; }
    void setSecondText(const QString &t) override
    {
        // Same rule as for the first text: one line for a change, none for a repeat.
        if (t != second)
            m_log << (t.isEmpty() ? QStringLiteral("second cleared") : "second " + t);
        second = t;
    }
    void setSecondStyle(TFontStyles) override {}
    // A strip 222 high at the foot of a 1920 by 1080 screen: it starts at y 858, so the pointer
    // that cursorPos puts at y 10 is well outside it.
    QRect overlayGeometry() const override { return QRect(0, 1080 - 222, 1920, 222); }
    bool overlayVisible() const override { return overlayShown; }
    void setOverlayWidth(int) override {}
    QString overlayTitle() const override { return title; }
    void setOverlayTitle(const QString &t) override { title = t; }
    void raiseOverlay() override {}
    int screenWidth() const override { return 1920; }
    bool bannerRunning() const override { return false; }
    void startBanner(const QString &) override {}
    bool remoteVisible() const override { return remoteShown; }
    void showRemote(bool show) override { remoteShown = show; }
    void raiseRemote() override { ++remoteRaises; }
    void repaintRemoteInfo() override {}
    // The main window's field: the controller keeps the run's start number for the end.
    void setStartText(const QString &t) override { m_log << "start field " + t; }
    QString fileText() const override { return QStringLiteral("film.srt"); }
    QPoint cursorPos() const override { return QPoint(500, 10); } // away from the band

    // followed starts with a text no player has, so that an empty name in the log proves
    // showFollowed was called with one, and is not just the field's first value.
    QString text, title, second, followed = QStringLiteral("never said"), notice;
    bool captionsPaused = false;
    bool overlayShown = false, remoteShown = false;
    // Counted rather than logged: remotePanelKeptAboveTheBand compares the number, and the
    // scripts' logs stay free of raises.
    int remoteRaises = 0;

private:
    QStringList &m_log;
};

class LoggedScreen : public ScreenKeeper
{
public:
    explicit LoggedScreen(QStringList &log) : m_log(log) {}
    void hold() override { m_log << "hold screen"; }
    void release() override { m_log << "release screen"; }

private:
    QStringList &m_log;
};

// Keeps the keys it was handed, so a test can look into them after Go, and answers sessionNotice
// with whatever the test has put into notice.
class LoggedKeys : public RunKeyHolder
{
public:
    explicit LoggedKeys(QStringList &log) : m_log(log) {}
    void take(const Hotkeys &keys) override
    {
        taken = keys;
        m_log << "take keys";
    }
    void release() override { m_log << "release keys"; }
    QString sessionNotice() const override { return notice; }

    Hotkeys taken;
    QString notice;

private:
    QStringList &m_log;
};

// Keeps the centre and height of the last placing; the log only tells when it was placed.
class LoggedBand : public BandPlacer
{
public:
    explicit LoggedBand(QStringList &log) : m_log(log) {}
    void placeForRun(QPoint mainCentre, int h) override
    {
        centre = mainCentre;
        height = h;
        m_log << "place band";
    }

    QPoint centre;
    int height = 0;

private:
    QStringList &m_log;
};

// A video player's film time as a run follows it: moved by the rig's waits
// while it plays, and by the script's seeks.
class LoggedPlayer : public FilmTimeSource
{
public:
    explicit LoggedPlayer(QStringList &log) : m_log(log) {}

    bool present() const override { return here; }
    // A TTime is a fraction of a day, so the milliseconds are divided by a day's worth of them.
    // The cast keeps the division from dropping the fraction.
    TTime filmTime() const override { return double(ms) / MSecsPerDay; }
    // Grows by one with each "player at" step, while ordinary playing leaves it alone. That is how
    // a seek differs from time that simply ran on.
    quint64 jumps() const override { return seeks; }
    bool playing() const override { return plays; }
    QString name() const override { return QStringLiteral("Fake Player"); }
    // Only logged: plays stays as it was, as does ms after seekTo. A script that wants the player
    // to obey says so with its own "player" step.
    void playPause() override { m_log << "player play/pause"; }
    bool canSeek() const override { return seekable; }
    // Back from a fraction of a day to whole milliseconds, rounded, so that a tiny floating-point
    // error cannot turn 10432 into 10431 in the log.
    void seekTo(TTime film) override { m_log << "player seek to " + QString::number(qRound64(film * MSecsPerDay)); }

    bool seekable = false;
    bool here = true;
    bool plays = false;
    qint64 ms = 0;
    quint64 seeks = 0;

private:
    QStringList &m_log;
};

// A run's controller with three cues: "one" from 5 s to 7 s, "two" from 8 s to
// 9 s, "three" from 10 s to 11 s. Go at cue n starts 0.432 s into it.
struct Rig
{
    explicit Rig(std::vector<TSubT> secondCues = {})
        : second(std::move(secondCues)), secondCount(quint16(second.size()))
    {
        // Done before any Go. With no cues passed in, the list is empty, and the controller then
        // reports that there is no second-file switch.
        run.engine().setSecondList(second, secondCount);
        // Each end is both kept and logged: ends lets scenarios() count finished runs, and the log
        // line shows where in the order the report came and whether it carried a start number.
        run.onEnd = [this](const RunEnd &end) {
            ends << end;
            log << (end.startNumber ? "end at " + QString::number(*end.startNumber)
                                    : QStringLiteral("end, start as typed"));
        };
    }

    // The steps of a script, apart by "; ".
    void play(const QString &script)
    {
        // Steps run in order against one rig, so the state left by one step is what the next one
        // meets. Steps starting with a word and an argument are matched on words[0], the fixed
        // phrases on the whole step.
        for (const QString &step : script.split(QStringLiteral("; "))) {
            const QStringList words = step.split(u' ');
            if (words[0] == QStringLiteral("go")) {
                // A refused Go is noted here by the script itself. The fakes log nothing for it,
                // which is how a row can tell that the refusal touched neither windows nor keys.
                if (!run.go(quint16(words[1].toUInt()), keys, QPoint(300, 200)))
                    log << "go refused";
            } else if (words[0] == QStringLiteral("wait")) {
                wait(words[1].toInt());
            } else if (step == QStringLiteral("pause") || step == QStringLiteral("resume")) {
                // Both words make the same call, which toggles. "resume" in a script is only right
                // after a "pause"; on a running clock it would pause it.
                run.PauseClockStep();
            } else if (step == QStringLiteral("next cue")) {
                // The notice is dropped here; "next cue, said" makes the same call and logs it.
                // The same goes for "sync later" and "later".
                run.SyncStep(SyncCommand::NextCue);
            } else if (step == QStringLiteral("later")) {
                // The step is carried out before its notice is appended, so any text it changes
                // stands ahead of the notice in the log.
                log << "notice " + run.SyncStep(SyncCommand::LaterLarge);
            } else if (step == QStringLiteral("sync here")) {
                log << "notice " + run.SyncStep(SyncCommand::SyncHere);
            } else if (step == QStringLiteral("second file only") || step == QStringLiteral("both files")) {
                run.SetSecondFileOnly(step == QStringLiteral("second file only"));
            } else if (words[0] == QStringLiteral("rate") && words.size() > 1) {
                // Preset names contain spaces, so the words after the first are joined again:
                // "rate 25 -> 24" looks for "25 -> 24". A name that fits no preset adds no line,
                // and the row then fails on the missing notice.
                const QString name = words.mid(1).join(u' ');
                for (RatePreset preset : AllRatePresets) {
                    if (RatePresetName(preset) == name)
                        log << "notice " + run.RateStep(preset);
                }
            } else if (step == QStringLiteral("rate?")) {
                log << "rate " + QString::number(run.RunRate(), 'f', 4);
            } else if (step == QStringLiteral("switch?")) {
                const std::optional<bool> on = run.SecondFileOnly();
                // Three answers, not two: an empty optional means that there is no second file to
                // switch, which is not the same as a switch that is off.
                log << (!on ? "no switch" : *on ? "switch on" : "switch off");
            } else if (step == QStringLiteral("next cue, said")) {
                log << "notice " + run.SyncStep(SyncCommand::NextCue);
            } else if (step == QStringLiteral("previous cue, said")) {
                log << "notice " + run.SyncStep(SyncCommand::PreviousCue);
            } else if (step == QStringLiteral("ticking?")) {
                log << (run.cueTimer().isActive() ? "ticking" : "not ticking");
            } else if (step == QStringLiteral("stop")) {
                // As the band stops a run: a paused one resumed first, the tick
                // stopped, the text cleared, then the return.
                if (run.RunPaused())
                    run.PauseClockStep();
                run.StopCueTick();
                // Set straight in the fake, past setSubtitleText, so a stop while a cue is showing
                // leaves no "text cleared" in the log.
                windows.text.clear();
                run.ReturnFromRun();
            } else if (step == QStringLiteral("stop tick")) {
                run.StopCueTick();
            } else if (step == QStringLiteral("return")) {
                run.ReturnFromRun();
            } else if (step == QStringLiteral("follow")) {
                // Takes effect at the next Go. The row "following from the next Go" sets it during
                // a run, and that run stays on its own clock.
                run.setFilmTimeSource(&player);
            } else if (step == QStringLiteral("own clock")) {
                run.setFilmTimeSource(nullptr);
            } else if (words[0] == QStringLiteral("player")) {
                // Cuts off "player " with its space, seven characters, and leaves "plays", "gone"
                // or "at 7500".
                const QString what = step.mid(7);
                if (what == QStringLiteral("seekable")) {
                    player.seekable = true;
                } else if (what == QStringLiteral("plays") || what == QStringLiteral("pauses")) {
                    player.plays = what == QStringLiteral("plays");
                } else if (what == QStringLiteral("gone") || what == QStringLiteral("back")) {
                    player.here = what == QStringLiteral("back");
                } else if (words[1] == QStringLiteral("at")) {
                    // A seek is a new time together with a higher count. Setting ms alone would
                    // look like a player that had merely played on.
                    player.ms = words[2].toLongLong();
                    ++player.seeks;
                } else {
                    // A mistyped step fails the test and ends the script, so it cannot pass for a
                    // step that had no effect.
                    QFAIL(qPrintable("no such step: " + step));
                }
            } else if (words[0] == QStringLiteral("separator")) {
                run.engine().setTimeSeparator(words[1].at(0));
            } else if (step == QStringLiteral("sync later")) {
                run.SyncStep(SyncCommand::LaterLarge);
            } else if (step == QStringLiteral("paused?")) {
                log << (run.RunPaused() ? "paused" : "running");
            } else if (step == QStringLiteral("notice?")) {
                // Reading the notice empties it, so the next "notice?" shows only what was said in
                // between.
                log << "notice " + std::exchange(windows.notice, QString());
            } else if (step == QStringLiteral("captions?")) {
                // The caption names what a press would do, not the present state: "play" stands
                // there while the run is paused.
                log << (windows.captionsPaused ? "captions: play" : "captions: pause");
            } else if (step == QStringLiteral("remote?")) {
                log << "remote: " + windows.followed;
            } else if (step == QStringLiteral("following?")) {
                log << (run.following() ? "following" : "own clock");
            } else if (step == QStringLiteral("film?")) {
                // The engine's film time with any nudge taken in, in whole milliseconds. While
                // following it may differ from the player's own time.
                log << "film " + QString::number(qRound64(run.engine().filmTime() * MSecsPerDay));
            } else {
                QFAIL(qPrintable("no such step: " + step));
            }
        }
    }
    // The clock moved on, with a tick at every interval while the tick's timer runs.
    void wait(int ms)
    {
        // A wait is a whole number of ticks, rounded up. Exact results such as film 600 after
        // "player at 500; wait 100" hold only while TickInterval divides the waits used.
        for (int t = 0; t < ms; t += PlaybackEngine::TickInterval) {
            // Time moves before the tick, so each tick sees the new time. The clock also moves
            // while the run is paused, as a real one would; only the tick is held back.
            clock.ms += PlaybackEngine::TickInterval;
            // A player that is gone or paused keeps its time, and the run's own clock is the only
            // one left moving.
            if (player.here && player.plays)
                player.ms += PlaybackEngine::TickInterval;
            // The timer is asked afresh on every round, since a tick may stop it. The script calls
            // tick() itself because play() turns no event loop that would fire the timer.
            if (run.cueTimer().isActive())
                run.tick();
        }
    }

    std::vector<TSubT> list = threeCues();
    quint16 count = quint16(list.size());
    // Must stay declared before secondCount: members are initialised in this order, and the
    // constructor takes the count from this vector after the cues were moved into it.
    std::vector<TSubT> second;
    quint16 secondCount;
    quint8 showTime = 0;
    // The controller sees later changes to this field: remotePanelKeptAboveTheBand sets it after
    // the rig is built.
    bool menuOpen = false;
    QByteArray sss0 = "never shown", sss1 = "never shown"; // no banner is drawn below
    ManualClock clock;
    // Declared ahead of the fakes, which hold a reference to it, so that it is destroyed after
    // them.
    QStringList log;
    LoggedPlayer player{log};
    LoggedWindows windows{log};
    LoggedScreen screen{log};
    LoggedKeys keysHolder{log};
    LoggedBand band{log};
    Hotkeys keys = Hotkeys::defaults();
    // Comes after the lists, the clock and the fakes it is built from, so they exist before the
    // controller and outlive it.
    RunController run{PlaybackState{list, count, showTime, menuOpen, sss0, sss1}, clock,
                      [](int bound) { return bound - 1; }, // never a banner
                      RunServices{windows, screen, keysHolder, band}};
    QList<RunEnd> ends;
};

// What the fakes log for a Go, in order: the band is cleared, placed and dressed before anything
// is shown, and the keys are taken last. A cue already due at Go comes between "dress band" and
// "follow pointer", so rows with one spell out the list.
const QStringList Go{"clear band", "place band", "dress band", "follow pointer", "hold screen", "show run",
                     "take keys"};
// What a run gives back at its end, logged before onEnd reports it.
const QStringList Stopped{"stop following", "release keys", "release screen"};

} // namespace

// Qt Test runs the private slots as tests and feeds each from the slot of the same name with
// _data. Every script gets a new Rig, so no row depends on another.
class TestRunController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scenarios_data();
    void scenarios();
    void followNoticesTellTimeAsTheUser_data();
    void followNoticesTellTimeAsTheUser();
    void secondFileScenarios_data();
    void secondFileScenarios();
    void goPlacesTheBandAndTakesTheKeys();
    void cueTickIsPrecise();
    void remotePanelKeptAboveTheBand_data();
    void remotePanelKeptAboveTheBand();
    void keysNoticeIsTheSessions();
};

void TestRunController::scenarios_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");

    QTest::newRow("go, then stop at once") << "go 1; stop" << Go + Stopped + QStringList{"end, start as typed"};
    // Go 1 starts at 5432 ms. After 100 ms cue "one" is up, at 7032 it is over, and at 8032 cue
    // "two" is on.
    QTest::newRow("ticks show cues as the clock moves")
        << "go 1; wait 100; wait 1500; wait 1000"
        << Go + QStringList{"text one", "text cleared", "text two"};
    // 5432 + 1600 = 7032, past the end of cue "one" at 7000, so the end carries its number. In the
    // row above no cue was finished and the start field is left as typed.
    QTest::newRow("a cue passed, then stop")
        << "go 1; wait 1600; stop" << Go + QStringList{"text one", "text cleared"} + Stopped + QStringList{"end at 1"};
    // 10432 + 700 = 11132, past the last cue. The notice is taken from an engine of its own, so
    // the row does not repeat its wording.
    QTest::newRow("the list run out") << "go 3; wait 700; stop"
                                      << Go + QStringList{"text three", "text cleared"}
                                             + QStringList{"text " + Rig().run.engine().EndOfListNotice()} + Stopped
                                             + QStringList{"end at 3"};
    // The 3000 ms spent paused do not count: the run goes on from 5432 and shows "one". Had they
    // counted, it would be at 8532, in cue "two".
    QTest::newRow("pause stops the tick, resume starts it again")
        << "go 1; pause; ticking?; wait 3000; resume; ticking?; wait 100"
        << Go + QStringList{"not ticking", "ticking", "text one"};
    QTest::newRow("stop while paused") << "go 1; wait 100; pause; stop; ticking?"
                                       << Go + QStringList{"text one"} + Stopped
                                              + QStringList{"end, start as typed", "not ticking"};
    // The jump leaves cue "one" behind, so it counts as passed although its 7 s were never reached
    // by waiting.
    QTest::newRow("a jump moves the start number") << "go 1; wait 100; next cue; stop"
                                                   << Go + QStringList{"text one", "text cleared", "text two"}
                                                          + Stopped + QStringList{"end at 1"};
    QTest::newRow("go twice: the second refused while the run is on")
        << "go 2; go 1; stop; go 3; stop"
        << Go + QStringList{"go refused"} + Stopped + QStringList{"end, start as typed"} + Go + Stopped
               + QStringList{"end, start as typed"};
    // Each half of a stop may be asked for again. The second return finds no run, so nothing is
    // released twice and onEnd is called once.
    QTest::newRow("stop asked twice: given back once")
        << "go 1; stop tick; stop tick; return; return" << Go + Stopped + QStringList{"end, start as typed"};
    QTest::newRow("a return without a stop stops first") << "go 1; return" << Go + Stopped + QStringList{"end, start as typed"};
    QTest::newRow("stop with no run") << "stop; ticking?" << QStringList{"not ticking"};

    // Following a video player.
    QTest::newRow("following: the player's time, not the start number")
        << "follow; player at 7500; player plays; go 1; following?; film?; wait 600; film?"
        << Go + QStringList{"following", "film 7500", "text two", "film 8100"};
    // Paused at 4900, the film stands however far the clock moves; 200 ms of playing then bring it
    // to 5100, into cue "one".
    QTest::newRow("following: a paused player's time stands")
        << "follow; player at 4900; go 1; wait 1000; film?; player plays; wait 200"
        << Go + QStringList{"film 4900", "text one"};
    // The request goes to the player, and the run's own tick must go on, or the run would not
    // notice when the player starts.
    QTest::newRow("following: Pause/Play plays and pauses the player, the run goes on")
        << "follow; player at 4900; go 1; pause; ticking?; paused?"
        << Go + QStringList{"player play/pause", "ticking", "running"};
    // 4900 + 200 = 5100 shows "one"; 500 + 100 = 600 lies before every cue, so the text goes; 8050
    // + 100 = 8150 is in "two".
    QTest::newRow("following: a seek back clears the cue, a seek on shows the one there")
        << "follow; player at 4900; player plays; go 1; wait 200; player at 500; wait 100; film?; "
           "player at 8050; wait 100"
        << Go + QStringList{"text one", "text cleared", "film 600", "text two"};
    // One second later means the film time falls behind the player's by 1000: 4500 gives 3500.
    // After 1600 ms of playing the player is at 6100 and the film at 5100, where "one" begins to
    // show.
    QTest::newRow("following: nudges on top of the player's time")
        << "follow; player at 4500; player plays; go 1; sync later; film?; wait 1000; film?; wait 600"
        << Go + QStringList{"film 3500", "film 4500", "text one"};
    // The player is lost at 5100 and the own clock takes over from there, so 2000 ms on it is at
    // 7100 and "one" is over. Once the player is back, its 8050 counts again, not the own clock's
    // time.
    QTest::newRow("following: the player gone, the run goes on on its own clock, then follows again")
        << "follow; player at 4900; player plays; go 1; wait 200; player pauses; player gone; wait 100; "
           "following?; wait 2000; film?; player at 8050; player back; wait 100; following?"
        << Go + QStringList{"text one", "own clock", "text cleared", "film 7100", "text two", "following"};
    // With no player to ask, Pause/Play acts on the run's own clock: the tick stops and nothing is
    // sent to the player.
    QTest::newRow("following: Pause/Play while the player is gone pauses the run")
        << "follow; player at 4900; go 1; player gone; wait 100; pause; paused?; ticking?"
        << Go + QStringList{"paused", "not ticking"};
    // Without a player the start number counts, so Go 2 begins in cue "two". At the player's first
    // coming its time wins, and cue "one" shows at exactly 5000, its first moment.
    QTest::newRow("following: Go while the player is away, then its first coming")
        << "follow; player gone; go 2; following?; wait 100; player at 5000; player back; wait 100; film?"
        << Go + QStringList{"own clock", "text two", "text cleared", "text one", "film 5000"};
    // At 8050 cue "two" is due during Go itself, so its text is set before the band is shown. The
    // end number comes from the player's place, where cue 1 was already passed.
    QTest::newRow("following: the start number from where the player was")
        << "follow; player at 8050; player plays; go 1; wait 100; stop"
        << QStringList{"clear band", "place band", "dress band", "text two", "follow pointer", "hold screen", "show run",
                       "take keys"}
               + Stopped + QStringList{"end at 1"};
    QTest::newRow("following: the stop does not play a paused player")
        << "follow; player at 4900; go 1; stop" << Go + Stopped + QStringList{"end, start as typed"};
    QTest::newRow("following from the next Go: the run on goes on its own clock")
        << "go 1; follow; player at 100; wait 100; following?; stop; player at 7500; go 1; following?"
        << Go + QStringList{"text one", "own clock"} + Stopped + QStringList{"end, start as typed"} + Go
               + QStringList{"following"};
    QTest::newRow("following: the remote panel names the player, the own clock none")
        << "follow; player at 4900; go 1; remote?; stop; own clock; go 1; remote?"
        << Go + QStringList{"remote: Fake Player"} + Stopped + QStringList{"end, start as typed"} + Go
               + QStringList{"remote: "};
    // 5100 + 1000 = 6100, told in whole seconds as 00:00:06. The remote panel keeps the player's
    // name while it is away, and its return brings no notice.
    QTest::newRow("following: the player gone says so in the band, from the time reached")
        << "follow; player at 5100; player plays; go 1; wait 1000; notice?; player gone; wait 100; notice?; "
           "remote?; player back; wait 100; notice?"
        << QStringList{"clear band", "place band", "dress band", "text one", "follow pointer", "hold screen",
                       "show run", "take keys", "notice ", "notice Fake Player closed: own clock from 00:00:06",
                       "remote: Fake Player", "notice "};
    // The run takes its paused state from the player, but its tick goes on meanwhile; otherwise
    // the player's next play would go unseen.
    QTest::newRow("following: the captions follow the player's own pause and play")
        << "follow; player at 4900; player plays; go 1; wait 100; captions?; paused?; player pauses; wait 100; "
           "captions?; paused?; player plays; wait 100; captions?; paused?"
        << Go + QStringList{"text one", "captions: pause", "running", "captions: play", "paused", "captions: pause",
                            "running"};
    // Losing a paused player sets the run going on its own clock, so the caption has to change
    // from play to pause.
    QTest::newRow("following: a paused player gone, the own clock runs and the captions say so")
        << "follow; player at 4900; go 1; wait 100; captions?; player gone; wait 100; captions?; paused?"
        << Go + QStringList{"captions: play", "captions: pause", "running"};
    // Cue "two" shows from 8 s; the next, "three", is sent to at 10.432 s.
    // With the subtitles 1 s later, cue "two" is waited for again, and the
    // player goes to 9.432 s for it: the offset stays on top of the player's time.
    const QStringList GoAtTwo{"clear band", "place band", "dress band", "text two", "follow pointer", "hold screen",
                              "show run", "take keys"};
    // film? still gives 8500 after the first seek, because the fake only logs it. After the nudge
    // the film is at 7500, between the cues, so the previous one is "one": 5432 + 1000 = 6432 in
    // the player's time.
    QTest::newRow("following: next and previous cue seek a player that can seek, the offset stays")
        << "follow; player seekable; player at 8500; player plays; go 1; next cue, said; film?; "
           "sync later; next cue, said; previous cue, said"
        << GoAtTwo + QStringList{"player seek to 10432", "notice Fake Player to 00:00:10", "film 8500",
                                 "text cleared", "player seek to 9432", "notice Fake Player to 00:00:09",
                                 "player seek to 6432", "notice Fake Player to 00:00:06"};
    // From 8500 to 10432 the offset has to move by 1.932 s, shown as -1.9 s. The player's own time
    // is left alone.
    QTest::newRow("following: a player that cannot seek: next cue moves the offset")
        << "follow; player at 8500; player plays; go 1; next cue, said; film?"
        << GoAtTwo + QStringList{"text cleared", "text three", "notice Subtitles -1.9 s   Rate x1.0000 (1:1)",
                                 "film 10432"};
    QTest::newRow("the own clock again") << "follow; go 1; stop; own clock; player at 100; go 1; wait 100; following?"
                                         << Go + Stopped + QStringList{"end, start as typed"} + Go
                                                + QStringList{"text one", "own clock"};
}

void TestRunController::scenarios()
{
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    Rig rig;
    rig.play(script);
    QCOMPARE(rig.log, log);
    // Whatever happened, the run is over only once it is reported.
    QCOMPARE(rig.run.inRun(), rig.log.count(QStringLiteral("hold screen")) > rig.ends.size());
}

void TestRunController::followNoticesTellTimeAsTheUser_data()
{
    // The separator the main window hands the engine from the user's locale,
    // as in the run title and the start field.
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("closed");
    QTest::addColumn<QString>("seek");

    // The notices give whole seconds: the player is lost at 6100, hence 06, and the next cue from
    // 8600 is "three" at 10432, hence 10.
    QTest::newRow("colon") << ":" << "Fake Player closed: own clock from 00:00:06" << "Fake Player to 00:00:10";
    QTest::newRow("dot") << "." << "Fake Player closed: own clock from 00.00.06" << "Fake Player to 00.00.10";
    QTest::newRow("a letter") << "h" << "Fake Player closed: own clock from 00h00h06" << "Fake Player to 00h00h10";
}

void TestRunController::followNoticesTellTimeAsTheUser()
{
    QFETCH(QString, separator);
    QFETCH(QString, closed);
    QFETCH(QString, seek);
    Rig rig;
    rig.play("separator " + separator
             + "; follow; player seekable; player at 5100; player plays; go 1; wait 1000; player gone; wait 100; "
               "notice?; player at 8500; player back; wait 100; next cue, said");
    // Looks for the one line among the others, since the row is about the separator and not the
    // order. On failure the whole log is printed.
    QVERIFY2(rig.log.contains("notice " + closed), qPrintable(rig.log.join(u'|')));
    QVERIFY2(rig.log.contains("notice " + seek), qPrintable(rig.log.join(u'|')));
}

void TestRunController::secondFileScenarios_data()
{
    QTest::addColumn<bool>("secondFile"); // "eins" 5-7 s, "zwei" 8-9 s, "drei" 10-11 s beside "three"
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");

    // The first file's text is set before the second's, so even on the same tick the two lines
    // have a fixed order.
    const QStringList both{"text one", "second eins"};
    QTest::newRow("both texts on the same tick, and both go on the same tick")
        << true << "go 1; wait 100; wait 1500" << Go + both + QStringList{"text cleared", "second cleared"};
    // At 5532 a nudge of one second puts both files at 4532, before their first cues, so both
    // texts go.
    QTest::newRow("a nudge moves both; the notice says so")
        << true << "go 1; wait 100; later"
        << Go + both + QStringList{"text cleared", "second cleared", "notice Both files: Subtitles +1.0 s   Rate x1.0000 (1:1)"};
    QTest::newRow("second file only: the first stays")
        << true << "go 1; wait 100; second file only; switch?; later"
        << Go + both + QStringList{"switch on", "second cleared", "notice Second file only: +1.0 s against the first"};
    // The second file falls back to 4532 and reaches 5532 after the wait, so "eins" returns. The
    // first is then at 6532, still within "one", and logs nothing.
    QTest::newRow("second file only, then its cue a second later")
        << true << "go 1; wait 100; second file only; later; wait 1000"
        << Go + both + QStringList{"second cleared", "notice Second file only: +1.0 s against the first", "second eins"};
    QTest::newRow("back to both: a nudge moves both again")
        << true << "go 1; wait 100; second file only; both files; switch?; later"
        << Go + both
               + QStringList{"switch off", "text cleared", "second cleared",
                             "notice Both files: Subtitles +1.0 s   Rate x1.0000 (1:1)"};
    // Asking for the switch without a second file changes nothing: the nudge moves the first file,
    // and the notice has no "Both files" in front.
    QTest::newRow("no second file: no switch, and the notice as ever")
        << false << "go 1; wait 100; switch?; second file only; later"
        << Go + QStringList{"text one", "no switch", "text cleared", "notice Subtitles +1.0 s   Rate x1.0000 (1:1)"};
    // 24 / 25 = 0.96. RunRate answers for whatever the switch points at, so with both files chosen
    // again it gives the first file's untouched rate.
    QTest::newRow("second file only: a rate moves the second alone, and the menu checks its rate")
        << true << "go 1; wait 100; second file only; rate 25 -> 24; rate?; both files; rate?"
        << Go + both
               + QStringList{"notice Second file only: 0.0 s against the first   Rate x0.9600 (25 -> 24)",
                             "rate 0.9600", "rate 1.0000"};
    // Set with the switch off, the rate went to both files, so turning the switch on afterwards
    // still reads 0.9600.
    QTest::newRow("a rate with the switch off moves both")
        << true << "go 1; wait 100; rate 25 -> 24; rate?; second file only; rate?"
        << Go + both
               + QStringList{"notice Both files: Subtitles 0.0 s   Rate x0.9600 (25 -> 24)", "rate 0.9600",
                             "rate 0.9600"};
    // From 5532 to 8432 is 2900 ms, hence -2.9 s. The second file moves by the same amount and
    // lands in "zwei".
    QTest::newRow("second file only: next cue still goes to the first file's next cue, both moving")
        << true << "go 1; wait 100; second file only; next cue, said"
        << Go + both
               + QStringList{"text cleared", "text two", "second zwei",
                             "notice Both files: Subtitles -2.9 s   Rate x1.0000 (1:1)"};
    QTest::newRow("the switch is kept for the next run")
        << true << "go 1; second file only; stop; go 1; switch?"
        << Go + Stopped + QStringList{"end, start as typed"} + Go + QStringList{"switch on"};
}

void TestRunController::secondFileScenarios()
{
    QFETCH(bool, secondFile);
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    Rig rig(secondFile ? std::vector<TSubT>{cue(5000, 7000, QStringLiteral("eins")), cue(8000, 9000, QStringLiteral("zwei")),
                                            cue(10000, 11000, QStringLiteral("drei"))}
                       : std::vector<TSubT>{});
    rig.play(script);
    QCOMPARE(rig.log, log);
}

void TestRunController::goPlacesTheBandAndTakesTheKeys()
{
    Rig rig;
    rig.keys = Hotkeys::defaults();
    // One key is left without a chord, to show that the holder gets the user's keys as they are
    // and no default is put back.
    rig.keys.keys[std::size_t(RunKey::Close)].chord.reset();
    QVERIFY(rig.run.go(2, rig.keys, QPoint(2500, 400)));
    QCOMPARE(rig.band.centre, QPoint(2500, 400));
    QCOMPARE(rig.band.height, PlaybackEngine::OverlayHeight);
    QVERIFY(!rig.keysHolder.taken[RunKey::Close].chord);
    const std::optional<KeyChord> pause = rig.keysHolder.taken[RunKey::PlayPause].chord;
    // Ends the test here if the chord is missing, before the lines below look into it.
    QVERIFY(pause);
    QCOMPARE(pause->key, Hotkeys::defaults()[RunKey::PlayPause].chord->key);
    QCOMPARE(pause->modifiers, Hotkeys::defaults()[RunKey::PlayPause].chord->modifiers);
    QVERIFY(rig.run.engine().run().active);
    // cur is one less than the number given to Go: 2 gives 1.
    QCOMPARE(rig.run.engine().run().cur, quint16(1));
    // The timer that keeps the remote panel on top lives with the run: on after Go, off again
    // after the stop below.
    QVERIFY(rig.run.remoteTimer().isActive());
    rig.play(QStringLiteral("stop"));
    QVERIFY(!rig.run.engine().run().active);
    QVERIFY(!rig.run.remoteTimer().isActive());
}

void TestRunController::cueTickIsPrecise()
{
    Rig rig;
    QCOMPARE(rig.run.cueTimer().interval(), PlaybackEngine::TickInterval);
    // Ticks are not stretched by timer coalescing.
    QCOMPARE(rig.run.cueTimer().timerType(), Qt::PreciseTimer);
    QCOMPARE(rig.run.remoteTimer().interval(), 3000);
}

void TestRunController::remotePanelKeptAboveTheBand_data()
{
    QTest::addColumn<bool>("remoteShown");
    QTest::addColumn<bool>("menuOpen");
    QTest::addColumn<int>("raises");

    // One call to raiseRemote, with no run begun: the row gives the number of raises that reach
    // the window.
    QTest::newRow("shown") << true << false << 1;
    QTest::newRow("hidden") << false << false << 0;
    QTest::newRow("a menu open: left where it is") << true << true << 0;
}

void TestRunController::remotePanelKeptAboveTheBand()
{
    QFETCH(bool, remoteShown);
    QFETCH(bool, menuOpen);
    QFETCH(int, raises);
    Rig rig;
    // Set by hand, since no Go has called showRun here and the panel would count as hidden.
    rig.windows.remoteShown = remoteShown;
    rig.menuOpen = menuOpen;
    rig.run.raiseRemote();
    QCOMPARE(rig.windows.remoteRaises, raises);
}

void TestRunController::keysNoticeIsTheSessions()
{
    Rig rig;
    // Empty first, then the holder's text: the notice is asked for at each call and not kept from
    // when the controller was built.
    QCOMPARE(rig.run.keysNotice(), QString());
    rig.keysHolder.notice = QStringLiteral("The run keys work only in the band.");
    QCOMPARE(rig.run.keysNotice(), rig.keysHolder.notice);
}

// Makes an application without a GUI, enough for the timers and in keeping with a test that has no
// display. The .moc below is needed because the Q_OBJECT class stands in a source file.
QTEST_GUILESS_MAIN(TestRunController)
#include "tst_runcontroller.moc"
