// How long a cue tick takes on the see-through band: the new cue's text laid
// out and drawn, and the window shaped to it, up to the moment the X server has
// done what the tick asked of it (a round trip ends each tick). A long two-line
// cue, alternating with another, at several font sizes (points at 96 dpi, as the
// settings file gives them). Prints the first tick and the median and worst of
// the rest, in milliseconds of the wall clock, the median of this process's CPU
// time a tick (the server's is not in it), and the rectangles of the shape and
// the window's height after the first tick. Then the same with a short cue
// between the long ones, which at large sizes needs fewer lines. On a busy
// machine the wall clock counts the time others take; the CPU time does not.
// Run it on the display the program uses, under Xvfb:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/bench_reshape [TICKS] [SIZE...]

#include "windows/MnemonicLabel.h"
#include "windows/TForm1.h"
#include "windows/TFrameView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

const QString Cues[] = {
    QStringLiteral("When the long night finally ended, the travellers gathered what was left of their "
                   "things and walked down to the harbour, where the ferry was already waiting\n\r"
                   "and the captain, who had seen a great many travellers in his time, shouted that "
                   "the tide would not wait for anybody, not even for them."),
    QStringLiteral("Nobody on the quay could remember a winter as cold as this one, and the old men "
                   "who sat by the harbour wall every morning said it would only get worse\n\r"
                   "before the ice on the river broke and the boats could go out again to the "
                   "islands beyond the lighthouse and the long sandbanks."),
};

double cpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Waits until the X server has handled every request sent so far.
void serverDone()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection())
        std::free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {22, 72, 400, 1000};

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TForm1 overlay;
    const QRect band(screen.left(), screen.bottom() + 1 - 222, screen.width(), 222);
    overlay.setOuterGeometry(band);
    overlay.FrameView->setSubtitleBottomAligned(true);
    overlay.setBackgroundColour(Qt::black);
    overlay.setSeeThrough(true);
    overlay.show();
    QCoreApplication::processEvents();
    MnemonicLabel *label = overlay.FrameView->LabelSubt;
    label->setTextColour(Qt::white);

    std::printf("see-through reshape on a %dx%d screen (%s), %d ticks a size\n", screen.width(),
                screen.height(), qPrintable(QGuiApplication::platformName()), ticks);
    // Two long cues in turn: the band keeps its height. A long cue and a short
    // one in turn: at large sizes the band grows and shrinks on every tick.
    const QString Short = QStringLiteral("Yes.");
    for (const bool shortBetween : {false, true}) {
        std::printf("%s\n", shortBetween ? "a long cue and a short one in turn" : "two long cues in turn");
        std::printf("%6s %10s %10s %10s %14s %8s %12s\n", "size", "first ms", "median ms", "worst ms",
                    "median CPU ms", "rects", "window height");
        for (const int size : sizes) {
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(std::max(1, (size * 96 + 36) / 72));
            label->setText(QString());
            label->setFont(font);
            overlay.setOuterGeometry(band); // as Go places it
            QCoreApplication::processEvents();
            serverDone();
            std::vector<double> rest, cpu;
            double first = 0;
            int rects = 0, height = 0;
            for (int i = 0; i < ticks; ++i) {
                QElapsedTimer timer;
                timer.start();
                const double cpuBefore = cpuMs();
                label->setText(i % 2 == 0 ? Cues[0] : shortBetween ? Short : Cues[1]);
                // The shape follows once text, size and layout have settled: on
                // the events the tick leaves behind, the paint among them.
                QCoreApplication::processEvents();
                serverDone();
                const double ms = double(timer.nsecsElapsed()) / 1e6;
                cpu.push_back(cpuMs() - cpuBefore);
                if (i == 0) {
                    first = ms;
                    rects = overlay.shapeRects();
                    height = overlay.frameGeometry().height();
                } else {
                    rest.push_back(ms);
                }
            }
            const double worst = rest.empty() ? first : *std::max_element(rest.begin(), rest.end());
            std::printf("%6d %10.1f %10.1f %10.1f %14.1f %8d %12d\n", size, first, median(rest), worst, median(cpu),
                        rects, height);
            std::fflush(stdout);
        }
    }
    return 0;
}
