// Load throughput and peak memory of the SubRip reader.
//
// Writes a 65,535-cue file in code page 1251 (multi-line cues, tags, Cyrillic
// text), loads it with the program's reader for the Cyrillic charset, and prints
// MB/s, cues per second and the peak memory the load takes above the process's
// baseline. The MB/s that count are those of the CPU time the loading thread
// takes, which other processes on a busy machine sway far less than the wall
// clock; the wall-clock figures are printed beside them. The same cues in
// UTF-8 follow, where the whole file is validated before it is decoded: in
// Cyrillic, and spelled in Latin letters with a few accented ones. Then times
// one cue whose text is a single line of 4 and of 16 MB against the same bytes
// in short lines: the reader's time must follow the file's size, whatever the
// lines. Last, what the cue list holds once a load is over, for the full file
// and for files whose numbers jump: entries, spare room and memory. Run:
// build/bin/bench_load [repetitions] [throughput] (with "throughput", the load
// times alone, without the single long cue and the list's memory).

#include "Cp1251Subtitles.h"
#include "ProcessUsage.h"

#include "subtitles/SubtitleStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using Cp1251Subtitles::CueCount;
using ProcessUsage::resetPeak;
using ProcessUsage::statusKb;
using ProcessUsage::threadCpuSeconds;

// Bytes the allocator has handed out and not had back.
std::size_t bytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

} // namespace

// One cue whose text is megabytes of letters, in lines of lineLength characters
// (0: a single line).
bool writeLongCue(const QString &path, int megabytes, int lineLength)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write("1\n00:00:01,000 --> 00:00:02,000\n");
    QByteArray block;
    const qsizetype total = qsizetype(megabytes) << 20;
    for (qsizetype i = 0; block.size() < (1 << 20); ++i)
        block += (lineLength > 0 && i % (lineLength + 1) == lineLength) ? '\n' : char('a' + i % 26);
    for (qsizetype done = 0; done < total; done += block.size()) {
        if (file.write(block) != block.size())
            return false;
    }
    return file.write("\n") == 1;
}

// Median seconds of loading the file, over a few runs.
double medianLoad(const QString &path, int runs)
{
    std::vector<double> seconds;
    for (int r = 0; r < runs; ++r) {
        SubtitleStore store;
        QElapsedTimer timer;
        timer.start();
        store.LoadSubtitles(store.Cnt1, path);
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// Peak memory of one load above the process's baseline, as a multiple of the
// file's size; negative when the peak counter cannot be reset here.
double peakPerFileByte(const QString &path, quint8 charset)
{
    const long baselineKb = statusKb("VmRSS");
    if (!resetPeak())
        return -1;
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return charset; });
    store.LoadSubtitles(store.Cnt1, path);
    return (statusKb("VmHWM") - baselineKb) * 1024.0 / double(QFileInfo(path).size());
}

// The file's text written again in UTF-8, beside it: as it is, or with each
// Cyrillic letter spelled as a Latin one and "ё" as "é", like Western text with
// a few accented letters; the path, or empty on failure.
QString writeUtf8Copy(const QString &path, bool western)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QString();
    QStringDecoder cp1251("windows-1251");
    QString text = cp1251.decode(in.readAll());
    if (western) {
        for (QChar &c : text) {
            const char16_t u = c.unicode();
            if (u == u'ё')
                c = u'é';
            else if (u >= u'а' && u <= u'я')
                c = QChar(char16_t(u'a' + (u - u'а') % 26));
            else if (u >= u'А' && u <= u'Я')
                c = QChar(char16_t(u'A' + (u - u'А') % 26));
        }
    }
    const QByteArray utf8 = text.toUtf8();
    QFile out(path + (western ? QStringLiteral(".western.srt") : QStringLiteral(".utf8.srt")));
    if (!out.open(QIODevice::WriteOnly) || out.write(utf8) != utf8.size())
        return QString();
    return out.fileName();
}

// Sorted seconds of CPU time the loading thread takes for each of runs loads.
std::vector<double> loadCpuSeconds(const QString &path, quint8 charset, int runs)
{
    std::vector<double> cpuSeconds;
    for (int r = 0; r < runs; ++r) {
        SubtitleStore store;
        store.setFontCharsetSource([charset] { return charset; });
        const double cpuStart = threadCpuSeconds();
        store.LoadSubtitles(store.Cnt1, path);
        cpuSeconds.push_back(threadCpuSeconds() - cpuStart);
    }
    std::sort(cpuSeconds.begin(), cpuSeconds.end());
    return cpuSeconds;
}

void benchUtf8(const QString &path, int runs)
{
    for (const bool western : {false, true}) {
        const QString utf8 = writeUtf8Copy(path, western);
        if (utf8.isEmpty())
            return;
        const double megabytes = QFileInfo(utf8).size() / 1e6;
        const std::vector<double> cpu = loadCpuSeconds(utf8, 204, runs);
        std::printf("the same cues in UTF-8, %s (%.2f MB): %.1f MB/s median, %.1f MB/s best on one core\n",
                    western ? "in Latin letters" : "Cyrillic", megabytes,
                    megabytes / cpu[cpu.size() / 2], megabytes / cpu.front());
    }
}

void benchLongLines(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("long.srt"));
    double oneLine[2] = {0, 0};
    const int sizes[2] = {4, 16};
    for (int i = 0; i < 2; ++i) {
        if (!writeLongCue(path, sizes[i], 0))
            return;
        oneLine[i] = medianLoad(path, 3);
    }
    const double onePeak[2] = {peakPerFileByte(path, 1), peakPerFileByte(path, 204)};
    if (!writeLongCue(path, 16, 79))
        return;
    const double shortLines = medianLoad(path, 3);
    const double shortPeak = peakPerFileByte(path, 1);
    std::printf("one line: 4 MB %.1f ms, 16 MB %.1f ms (x%.2f for 4x the size; linear is 4)\n",
                oneLine[0] * 1e3, oneLine[1] * 1e3, oneLine[1] / oneLine[0]);
    std::printf("16 MB in lines of 80: %.1f ms; one line takes %.2f x as long (target ~1)\n",
                shortLines * 1e3, oneLine[1] / shortLines);
    std::printf("peak memory of a 16 MB cue as x file size: one line %.2f (charset 1), %.2f "
                "(charset 204), lines of 80 %.2f (target <= 8)\n",
                onePeak[0], onePeak[1], shortPeak);
}

// A file of cues with the given numbers, each with a time line and one line of text.
bool writeNumbered(const QString &path, const std::vector<int> &numbers)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray bytes;
    for (const int k : numbers)
        bytes += QByteArray::number(k) + "\n00:00:01,000 --> 00:00:02,000\ncue " + QByteArray::number(k) + "\n\n";
    return file.write(bytes) == bytes.size();
}

// What the cue list holds once a load is over: its entries, the entries it has
// room for, and memory above the baseline, held with the list alive and at the peak.
void benchHeldList(const QTemporaryDir &dir, const QString &fullFile)
{
    struct Case
    {
        const char *name;
        std::vector<int> numbers; // empty: the benchmark's full file
    };
    std::vector<Case> cases;
    cases.push_back({"65,535 cues in code page 1251", {}});
    std::vector<int> numbers;
    for (int k = 1; k <= 1025; ++k)
        numbers.push_back(k);
    cases.push_back({"1,025 cues", numbers});
    cases.push_back({"cues 1 to 3, then 60000 and 60001", {1, 2, 3, 60000, 60001}});
    numbers.clear();
    for (int k = 1; k <= 1216; ++k)
        numbers.push_back(k);
    numbers.insert(numbers.end(), {9999, 10000});
    cases.push_back({"cues 1 to 1216, then 9999 and 10000 (holes)", numbers});
    std::printf("the cue list after a load (an entry is %zu bytes):\n", sizeof(TSubT));
    for (const Case &c : cases) {
        QString path = fullFile;
        if (!c.numbers.empty()) {
            path = dir.filePath(QStringLiteral("numbered.srt"));
            if (!writeNumbered(path, c.numbers))
                return;
        }
        // Memory the earlier loads freed goes back to the system first, so that
        // the resident size shows this load's peak.
        malloc_trim(0);
        const long baselineKb = statusKb("VmRSS");
        const std::size_t baselineInUse = bytesInUse();
        const bool peakReset = resetPeak();
        SubtitleStore store;
        store.setFontCharsetSource([] { return quint8(204); });
        store.LoadSubtitles(store.Cnt1, path);
        const double heldMb = double(bytesInUse() - baselineInUse) / 1e6;
        const long peakKb = statusKb("VmHWM") - baselineKb;
        const std::size_t spare = store.Subt1.capacity() - store.Subt1.size();
        std::printf("  %s: %zu entries, room for %zu (%.2f MB spare); %.2f MB held",
                    c.name, store.Subt1.size(), store.Subt1.capacity(),
                    double(spare * sizeof(TSubT)) / 1e6, heldMb);
        if (peakReset)
            std::printf(", peak %.2f MB", peakKb * 1024 / 1e6);
        std::printf(" above the baseline\n");
    }
}

int main(int argc, char **argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bool throughputOnly = argc > 2 && std::strcmp(argv[2], "throughput") == 0;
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
    std::vector<double> cpuSeconds;
    for (int r = 0; r < repetitions; ++r) {
        SubtitleStore store;
        store.setFontCharsetSource([] { return quint8(204); });
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuSeconds();
        store.LoadSubtitles(store.Cnt1, path);
        cpuSeconds.push_back(threadCpuSeconds() - cpuStart);
        seconds.push_back(timer.nsecsElapsed() / 1e9);
    }
    std::sort(seconds.begin(), seconds.end());
    std::sort(cpuSeconds.begin(), cpuSeconds.end());
    const double median = seconds[seconds.size() / 2];
    const double best = seconds.front();
    const double cpuMedian = cpuSeconds[cpuSeconds.size() / 2];
    const double cpuBest = cpuSeconds.front();
    const double peakMb = (peakKb - baselineKb) / 1024.0 * 1.048576;

    std::printf("file: %d cues, %.2f MB (code page 1251)\n", CueCount, megabytes);
    std::printf("load CPU time: median %.1f ms, best %.1f ms over %d runs\n", cpuMedian * 1e3,
                cpuBest * 1e3, repetitions);
    std::printf("throughput on one core: %.1f MB/s median, %.1f MB/s best (target >= 300)\n",
                megabytes / cpuMedian, megabytes / cpuBest);
    std::printf("load wall-clock time: median %.1f ms, best %.1f ms (%.1f MB/s median)\n",
                median * 1e3, best * 1e3, megabytes / median);
    std::printf("cues per second of CPU time: %.0f median\n", CueCount / cpuMedian);
    if (peakReset)
        std::printf("peak memory above baseline: %.2f MB = %.2f x file size (target <= 3.75)\n",
                    peakMb, peakMb / megabytes);
    else
        std::printf("peak memory: cannot reset the peak counter here\n");
    benchUtf8(path, repetitions);
    if (!throughputOnly) {
        benchLongLines(dir);
        benchHeldList(dir, path);
    }
    return 0;
}
