// What the second file adds to the playback engine's 100 ms tick, with no
// windows: a first file of 65,535 cues (one a second, each half a second long)
// played alone, then with a second file of 65,535 cues a quarter of a second
// after each of the first's, as bench/playback_bench.sh plays them. The view
// records nothing; what is measured is the engine's own work: finding what
// shows, the title, the remote panel's checks. Prints the time per tick of
// each and the difference. Under valgrind --tool=callgrind the instruction
// counts of the two runs are repeatable where the times are not:
//   valgrind --tool=callgrind build/bin/bench_second_tick 1 alone
//   valgrind --tool=callgrind build/bin/bench_second_tick 1 second
// Run: build/bin/bench_second_tick [repetitions] [alone|second|both]

#include "playback/Clock.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlaybackView.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int CueCount = 65535;
constexpr double MsPerDay = 86400000.0;
// Ticks of 100 ms through the first hour of film: 3,600 cues of each file.
constexpr int Ticks = 36000;

class HandClock : public Clock
{
public:
    TTime now() const override { return ms / MsPerDay; }
    qint64 ms = 50'000'000;
};

// Takes what the engine says and keeps only the texts, as a window would.
class QuietView : public PlaybackView
{
public:
    QString subtitleText() const override { return text; }
    void setSubtitleText(const QString &t) override { text = t; }
    void setSubtitleStyle(TFontStyles) override {}
    TFontStyles previewStyle() const override { return 0; }
    void setSecondText(const QString &t) override { second = t; }
    void setSecondStyle(TFontStyles) override {}
    QRect overlayGeometry() const override { return {0, 858, 1920, 222}; }
    bool overlayVisible() const override { return true; }
    void setOverlayWidth(int) override {}
    QString overlayTitle() const override { return title; }
    void setOverlayTitle(const QString &t) override { title = t; }
    void raiseOverlay() override {}
    int screenWidth() const override { return 1920; }
    bool bannerRunning() const override { return true; }
    void startBanner(const QString &) override {}
    bool remoteVisible() const override { return false; }
    void showRemote(bool) override {}
    void raiseRemote() override {}
    void repaintRemoteInfo() override {}
    void setStartText(const QString &) override {}
    QString fileText() const override { return QStringLiteral("/films/bench.srt"); }
    QPoint cursorPos() const override { return {1800, 100}; }

    QString text, second, title;
};

std::vector<TSubT> cueList(int shiftMs, const char *words)
{
    std::vector<TSubT> list(CueCount);
    for (int i = 0; i < CueCount; ++i) {
        list[i].Text = list[i].TextOrig = QStringLiteral("%1 %2").arg(QLatin1String(words)).arg(i + 1);
        list[i].Show = ((i + 1) * 1000.0 + shiftMs) / MsPerDay;
        list[i].Hide = ((i + 1) * 1000.0 + shiftMs + 500) / MsPerDay;
    }
    return list;
}

// Nanoseconds per tick through the first hour, the second file as given.
double nsPerTick(const std::vector<TSubT> &first, const std::vector<TSubT> &second)
{
    HandClock clock;
    quint16 count = CueCount, secondCount = quint16(second.size());
    quint8 showTime = 0;
    bool menuOpen = false;
    const QByteArray banner("unused");
    PlaybackEngine engine({first, count, showTime, menuOpen, banner, banner}, clock, [](int bound) { return bound - 1; });
    engine.setSecondList(second, secondCount);
    QuietView view;
    engine.Go(1);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Ticks; ++i) {
        clock.ms += PlaybackEngine::TickInterval;
        engine.Timer1Timer(view);
    }
    return double(timer.nsecsElapsed()) / Ticks;
}

} // namespace

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const char *which = argc > 2 ? argv[2] : "both";
    const bool alone = std::strcmp(which, "second") != 0;
    const bool withSecond = std::strcmp(which, "alone") != 0;
    const std::vector<TSubT> first = cueList(0, "Cue number");
    const std::vector<TSubT> second = cueList(250, "Zweite Zeile");
    const std::vector<TSubT> none;
    double best[2] = {1e18, 1e18};
    for (int r = 0; r < repetitions; ++r) {
        if (alone)
            best[0] = std::min(best[0], nsPerTick(first, none));
        if (withSecond)
            best[1] = std::min(best[1], nsPerTick(first, second));
    }
    std::printf("engine tick, %d ticks through the first hour, best of %d:\n", Ticks, repetitions);
    if (alone)
        std::printf("  first file alone:           %8.0f ns a tick\n", best[0]);
    if (withSecond)
        std::printf("  with a 65,535-cue second:   %8.0f ns a tick\n", best[1]);
    if (alone && withSecond)
        std::printf("  the second file adds %.0f ns a tick (%+.1f %%)\n", best[1] - best[0],
                    100 * (best[1] - best[0]) / best[0]);
    return 0;
}
