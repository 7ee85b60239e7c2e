// Load throughput and peak memory of the SubRip reader.
//
// Writes a 65,535-cue file in code page 1251 (multi-line cues, tags, Cyrillic
// text), loads it with the program's reader for the Cyrillic charset, and prints
// MB/s, cues per second and the peak memory the load takes above the process's
// baseline. Run: build/bin/bench_load [repetitions]

#include "Cp1251Subtitles.h"

#include "subtitles/SubtitleStore.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Cp1251Subtitles::CueCount;

// Kilobytes of a field of /proc/self/status, such as "VmRSS" or "VmHWM".
long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == std::string(field) + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

} // namespace

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.srt"));
    if (!Cp1251Subtitles::write(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    const double megabytes = QFileInfo(path).size() / 1e6;

    // Peak memory of one load into an empty list, above what the process holds before it.
    const long baselineKb = statusKb("VmRSS");
    const bool peakReset = resetPeak();
    long peakKb = 0;
    {
        SubtitleStore store;
        store.setFontCharsetSource([] { return quint8(204); });
        if (!store.LoadSubtitles(store.Cnt1, path) || store.Cnt1 != CueCount) {
            std::fprintf(stderr, "load failed: %d cues\n", int(store.Cnt1));
            return 1;
        }
        peakKb = statusKb("VmHWM");
    }

    std::vector<double> seconds;
    for (int r = 0; r < repetitions; ++r) {
        SubtitleStore store;
        store.setFontCharsetSource([] { return quint8(204); });
        QElapsedTimer timer;
        timer.start();
        store.LoadSubtitles(store.Cnt1, path);
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    const double median = seconds[seconds.size() / 2];
    const double best = seconds.front();
    const double peakMb = (peakKb - baselineKb) / 1024.0 * 1.048576;

    std::printf("file: %d cues, %.2f MB (code page 1251)\n", CueCount, megabytes);
    std::printf("load: median %.1f ms, best %.1f ms over %d runs\n", median * 1e3, best * 1e3,
                repetitions);
    std::printf("throughput: %.1f MB/s median, %.1f MB/s best (target >= 80)\n", megabytes / median,
                megabytes / best);
    std::printf("cues per second: %.0f median\n", CueCount / median);
    if (peakReset)
        std::printf("peak memory above baseline: %.2f MB = %.2f x file size (target < 4)\n", peakMb,
                    peakMb / megabytes);
    else
        std::printf("peak memory: cannot reset the peak counter here\n");
    return 0;
}
