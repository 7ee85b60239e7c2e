// Reading WebVTT and ASS beside SubRip, and the readers' worst cases.
//
// Writes the benchmarks' 65,535 cues (code page 1251, one to three lines, some
// in italics) as SubRip, then the same cues as an ASS script and as WebVTT, and
// loads each with the program's reader for the Cyrillic charset: the CPU time
// the loading thread takes (median and best of the runs), each format's time
// over SubRip's (target <= 1.5) and the peak memory of a load above the
// process's baseline as a multiple of the file's size (target <= 4).
//
// With "worst", inputs made to slow a reader down, each at two sizes: a single
// line of 4 and of 16 MB (plain, of "<" or "{" without an end, of "<rt>" without
// "</rt>", of "&", of "{y:" without "}", of commas), and 25,000 and 100,000
// events that all overlap. A reader that follows its input's size takes about 4
// times as long for 4 times the input; the peak memory is printed beside.
//
// Run: build/bin/bench_formats [RUNS] [worst]; also bench_formats write FOLDER
// (the three files), bench_formats load FILE [TIMES] (for a profiler) and
// bench_formats peak FILE (one load's peak memory as a multiple of the file).

#include "Cp1251Subtitles.h"
#include "ProcessUsage.h"

#include "subtitles/SubtitleStore.h"

#include <QByteArrayList>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using ProcessUsage::resetPeak;
using ProcessUsage::statusKb;
using ProcessUsage::threadCpuSeconds;

struct Load
{
    bool accepted = false;
    int count = 0;
    double cpuSeconds = 0;
    double peakPerFileByte = -1; // negative: the peak counter cannot be reset here
};

Load load(const QString &path, quint8 charset, bool measurePeak)
{
    const long baselineKb = statusKb("VmRSS");
    const bool reset = measurePeak && resetPeak();
    Load result;
    SubtitleStore store;
    store.setFontCharsetSource([charset] { return charset; });
    const double start = threadCpuSeconds();
    result.accepted = store.LoadSubtitles(store.Cnt1, path);
    result.cpuSeconds = threadCpuSeconds() - start;
    result.count = store.Cnt1;
    if (reset)
        result.peakPerFileByte = (statusKb("VmHWM") - baselineKb) * 1024.0 / double(QFileInfo(path).size());
    return result;
}

// Sorted CPU seconds of runs loads.
std::vector<double> cpuSeconds(const QString &path, int runs)
{
    std::vector<double> seconds;
    for (int r = 0; r < runs; ++r)
        seconds.push_back(load(path, 204, false).cpuSeconds);
    std::sort(seconds.begin(), seconds.end());
    return seconds;
}

// The SubRip file's cues: times in milliseconds and text lines, as bytes.
struct Cue
{
    int show = 0;
    int hide = 0;
    QByteArrayList lines;
};

int milliseconds(const QByteArray &time)
{
    // hh:mm:ss,mmm
    return ((time.mid(0, 2).toInt() * 60 + time.mid(3, 2).toInt()) * 60 + time.mid(6, 2).toInt()) * 1000
           + time.mid(9, 3).toInt();
}

std::vector<Cue> readCues(const QString &srtPath)
{
    QFile file(srtPath);
    std::vector<Cue> cues;
    if (!file.open(QIODevice::ReadOnly))
        return cues;
    const QByteArrayList lines = file.readAll().split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype arrow = line.indexOf("-->");
        if (arrow < 0)
            continue;
        Cue cue;
        cue.show = milliseconds(line.left(arrow).trimmed());
        cue.hide = milliseconds(line.mid(arrow + 3).trimmed());
        for (++i; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i)
            cue.lines << lines[i].trimmed();
        cues.push_back(cue);
    }
    return cues;
}

QByteArray assTime(int ms)
{
    return QByteArray::number(ms / 3600000) + ':' + QByteArray::number(ms / 60000 % 60).rightJustified(2, '0')
           + ':' + QByteArray::number(ms / 1000 % 60).rightJustified(2, '0') + '.'
           + QByteArray::number(ms % 1000 / 10).rightJustified(2, '0');
}

QByteArray vttTime(int ms)
{
    return QByteArray::number(ms / 3600000).rightJustified(2, '0') + ':'
           + QByteArray::number(ms / 60000 % 60).rightJustified(2, '0') + ':'
           + QByteArray::number(ms / 1000 % 60).rightJustified(2, '0') + '.'
           + QByteArray::number(ms % 1000).rightJustified(3, '0');
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The cues as an ASS script, as a subtitle editor saves it: CR LF, a style
// section, italics as override tags, lines joined by \N.
QByteArray assScript(const std::vector<Cue> &cues)
{
    QByteArray out = "[Script Info]\r\nScriptType: v4.00+\r\nWrapStyle: 0\r\nPlayResX: 1920\r\nPlayResY: 1080\r\n\r\n"
                     "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
                     "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                     "Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\r\n"
                     "Style: Default,Tahoma,60,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,"
                     "1,2,1,2,20,20,30,204\r\n\r\n[Events]\r\nFormat: Layer, Start, End, Style, Name, MarginL, "
                     "MarginR, MarginV, Effect, Text\r\n";
    for (const Cue &cue : cues) {
        QByteArrayList lines;
        for (QByteArray line : cue.lines)
            lines << line.replace("<i>", "{\\i1}").replace("</i>", "{\\i0}");
        out += "Dialogue: 0," + assTime(cue.show) + ',' + assTime(cue.hide) + ",Default,,0,0,0,,"
               + lines.join("\\N") + "\r\n";
    }
    return out;
}

QByteArray webVtt(const std::vector<Cue> &cues)
{
    QByteArray out = "WEBVTT\r\n\r\n";
    for (const Cue &cue : cues)
        out += vttTime(cue.show) + " --> " + vttTime(cue.hide) + "\r\n" + cue.lines.join("\r\n") + "\r\n\r\n";
    return out;
}

// The three files in folder; false when they cannot be written.
bool writeFiles(const QString &folder)
{
    const QString srt = folder + QStringLiteral("/bench.srt");
    if (!Cp1251Subtitles::write(srt))
        return false;
    const std::vector<Cue> cues = readCues(srt);
    return writeBytes(folder + QStringLiteral("/bench.ass"), assScript(cues))
           && writeBytes(folder + QStringLiteral("/bench.vtt"), webVtt(cues));
}

// The peak memory of one load as a multiple of the file, from a process of its
// own: what earlier loads left in this one's heap would hide it.
double peakInFreshProcess(const QString &program, const QString &path)
{
    QProcess process;
    process.start(program, {QStringLiteral("peak"), path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return -1;
    return process.readAllStandardOutput().trimmed().toDouble();
}

void compareWithSubRip(const QString &program, const QTemporaryDir &dir, int runs)
{
    if (!writeFiles(dir.path())) {
        std::fprintf(stderr, "cannot write the files in %s\n", qPrintable(dir.path()));
        return;
    }
    const QString srt = dir.filePath(QStringLiteral("bench.srt"));
    const QString ass = dir.filePath(QStringLiteral("bench.ass"));
    const QString vtt = dir.filePath(QStringLiteral("bench.vtt"));
    double subRipMedian = 0;
    for (const QString &path : {srt, ass, vtt}) {
        Load first = load(path, 204, false);
        first.peakPerFileByte = peakInFreshProcess(program, path);
        const std::vector<double> seconds = cpuSeconds(path, runs);
        const double median = seconds[seconds.size() / 2];
        if (path == srt)
            subRipMedian = median;
        std::printf("%-9s %5.2f MB, %d entries: CPU median %6.1f ms, best %6.1f ms", qPrintable(QFileInfo(path).fileName()),
                    QFileInfo(path).size() / 1e6, first.count, median * 1e3, seconds.front() * 1e3);
        if (path != srt)
            std::printf(", x%.2f SubRip's (target <= 1.5)", median / subRipMedian);
        if (first.peakPerFileByte >= 0)
            std::printf("; peak memory %.2f x the file%s", first.peakPerFileByte,
                        path == srt ? "" : " (target <= 4)");
        std::printf("\n");
    }
}

struct WorstCase
{
    const char *name;
    // The file for a size: the megabytes of a line, or thousands of events.
    std::function<QByteArray(int)> bytes;
    int sizes[2];
    const char *unit;
};

QByteArray repeated(const QByteArray &piece, int megabytes)
{
    return piece.repeated((qsizetype(megabytes) << 20) / piece.size());
}

const QByteArray VttCue = "WEBVTT\n\n00:00.000 --> 00:01.000\n";
const QByteArray AssEvent = "[Script Info]\n[Events]\nDialogue: 0,0:00:00.00,0:00:01.00,Default,,0,0,0,,";

// thousands * 1000 events that all overlap: each starts a millisecond after
// the one before and ends a millisecond before it.
QByteArray overlapping(int thousands, char format)
{
    QByteArray out = format == 'v' ? "WEBVTT\n\n" : format == 'a' ? "[Script Info]\n[Events]\n" : "";
    const int count = thousands * 1000;
    for (int i = 0; i < count; ++i) {
        const int show = i;
        const int hide = 2 * count + 10 - i;
        const QByteArray text = "event " + QByteArray::number(i);
        if (format == 'v')
            out += vttTime(show) + " --> " + vttTime(hide) + "\n" + text + "\n\n";
        else if (format == 'a')
            out += "Dialogue: 0," + assTime(show * 10) + ',' + assTime(hide * 10) + ",Default,,0,0,0,," + text + "\n";
        else
            out += '{' + QByteArray::number(show) + "}{" + QByteArray::number(hide) + '}' + text + "\n";
    }
    return out;
}

void worstCases(const QString &program, const QTemporaryDir &dir)
{
    const std::vector<WorstCase> cases = {
        {"WebVTT, a plain line", [](int mb) { return VttCue + repeated("a", mb) + "\n"; }, {4, 16}, "MB"},
        {"WebVTT, '<' without '>'", [](int mb) { return VttCue + repeated("<", mb) + "\n"; }, {4, 16}, "MB"},
        {"WebVTT, '<rt>' without '</rt>'", [](int mb) { return VttCue + repeated("<rt>x", mb) + "\n"; }, {4, 16}, "MB"},
        {"WebVTT, '&'", [](int mb) { return VttCue + repeated("&#x", mb) + "\n"; }, {4, 16}, "MB"},
        {"ASS, a plain line", [](int mb) { return AssEvent + repeated("a", mb) + "\n"; }, {4, 16}, "MB"},
        {"ASS, '{' without '}'", [](int mb) { return AssEvent + repeated("{", mb) + "\n"; }, {4, 16}, "MB"},
        {"ASS, one block of tags", [](int mb) { return AssEvent + "{" + repeated("\\i1\\p1", mb) + "}x\n"; }, {4, 16}, "MB"},
        {"ASS, commas", [](int mb) { return AssEvent + repeated(",", mb) + "\n"; }, {4, 16}, "MB"},
        {"ASS, a Format line of commas",
         [](int mb) { return "[Script Info]\n[Events]\nFormat: " + repeated(",", mb) + "\n"; }, {4, 16}, "MB"},
        {"MicroDVD, '{y:' without '}'", [](int mb) { return "{1}{2}" + repeated("{y:", mb) + "\n"; }, {4, 16}, "MB"},
        {"MicroDVD, '|'", [](int mb) { return "{1}{2}" + repeated("|a", mb) + "\n"; }, {4, 16}, "MB"},
        {"SubRip, a plain line (for scale)",
         [](int mb) { return "1\n00:00:00,000 --> 00:00:01,000\n" + repeated("a", mb) + "\n"; }, {4, 16}, "MB"},
        {"WebVTT, overlapping events", [](int k) { return overlapping(k, 'v'); }, {25, 100}, "thousand"},
        {"ASS, overlapping events", [](int k) { return overlapping(k, 'a'); }, {25, 100}, "thousand"},
        {"MicroDVD, overlapping events", [](int k) { return overlapping(k, 'm'); }, {25, 100}, "thousand"},
    };
    const QString path = dir.filePath(QStringLiteral("worst"));
    for (const WorstCase &worst : cases) {
        double seconds[2] = {0, 0};
        Load loads[2];
        for (int i = 0; i < 2; ++i) {
            if (!writeBytes(path, worst.bytes(worst.sizes[i])))
                return;
            loads[i] = load(path, 1, false);
            loads[i].peakPerFileByte = peakInFreshProcess(program, path);
            std::vector<double> runs = {loads[i].cpuSeconds, load(path, 1, false).cpuSeconds,
                                        load(path, 1, false).cpuSeconds};
            std::sort(runs.begin(), runs.end());
            seconds[i] = runs[1];
        }
        std::printf("%-34s %3d %s %7.1f ms, %3d %s %7.1f ms: x%.2f (linear 4); %d entries; peak %.1f x the file\n",
                    worst.name, worst.sizes[0], worst.unit, seconds[0] * 1e3, worst.sizes[1], worst.unit,
                    seconds[1] * 1e3, seconds[1] / seconds[0], loads[1].count, loads[1].peakPerFileByte);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // For a process of its own, and for profilers: the peak of one load, the
    // files written into a folder, a file loaded over and over.
    if (argc == 3 && std::strcmp(argv[1], "peak") == 0) {
        std::printf("%.3f\n", load(QFile::decodeName(argv[2]), 204, true).peakPerFileByte);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "write") == 0)
        return writeFiles(QFile::decodeName(argv[2])) ? 0 : 1;
    if (argc >= 3 && std::strcmp(argv[1], "load") == 0) {
        const int times = argc > 3 ? std::max(1, std::atoi(argv[3])) : 1;
        for (int i = 0; i < times; ++i)
            load(QFile::decodeName(argv[2]), 204, false);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const bool worst = argc > 2 && std::strcmp(argv[2], "worst") == 0;
    QTemporaryDir dir;
    if (worst)
        worstCases(QFile::decodeName(argv[0]), dir);
    else
        compareWithSubRip(QFile::decodeName(argv[0]), dir, runs);
    return 0;
}
