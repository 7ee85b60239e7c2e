// What following a video player costs the program over its own clock: the
// same cue tick, reading the own clock or a followed player's film time, in
// rounds side by side in one process, with the process's CPU time over each.
// Then how soon a seek, a pause and a play in mpv show through each (a seek
// through MPRIS as soon as mpv plays again from there, through the socket as
// soon as mpv says where it goes).
// Run by bench/follow_bench.sh, which starts mpv with its MPRIS script on a
// session bus of its own; the figures go to standard output.
//
//   bench_follow SECONDS_PER_PHASE ROUNDS MPV_SOCKET

#include "follow/FollowedFilmTime.h"
#include "follow/MprisFollower.h"
#include "follow/MpvFollower.h"
#include "follow/PlayerClock.h"
#include "playback/Clock.h"
#include "playback/PlaybackEngine.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The process's CPU time, as a share of one core, while the cue tick reads
// filmTime for the given seconds.
double phase(int seconds, const std::function<TTime()> &filmTime)
{
    volatile TTime sink = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(PlaybackEngine::TickInterval);
    QObject::connect(&tick, &QTimer::timeout, [&] { sink = sink + filmTime(); });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    QElapsedTimer wall;
    const double cpu = cpuSeconds();
    wall.start();
    tick.start();
    loop.exec();
    return (cpuSeconds() - cpu) / (double(wall.nsecsElapsed()) / 1e9);
}

// Waits, on the event loop, until done says so: the milliseconds it took, or
// -1 after limit ms.
double msUntil(const std::function<bool()> &done, int limit = 5000)
{
    QElapsedTimer wall;
    wall.start();
    while (!done()) {
        if (wall.elapsed() > limit)
            return -1;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
    }
    return double(wall.nsecsElapsed()) / 1e6;
}

// How soon a seek, a pause and a play given to mpv through a socket of the
// benchmark's own show in the film time a follower gives. The seeks go
// forward from from: the generated picture cannot go back, and mpv takes a
// while to make the frames up to where it goes.
void delays(const char *name, const QString &socket, const FollowedPlayer &player, int from)
{
    QLocalSocket control;
    control.connectToServer(socket);
    if (!control.waitForConnected(1000))
        return;
    const auto command = [&control](const QByteArray &json) {
        control.write("{\"command\":" + json + "}\n");
        control.flush();
    };
    const PlayerClock &clock = player.clock();
    std::vector<double> seeks;
    for (int to = from; to < from + 5 * 300; to += 300) {
        command("[\"seek\"," + QByteArray::number(to) + ",\"absolute\"]");
        seeks.push_back(msUntil([&] { return std::abs(double(clock.positionNow()) / 1e6 - to) < 0.5; }));
        msUntil([] { return false; }, 500); // played on a little
        control.readAll();
    }
    command("[\"set_property\",\"pause\",true]");
    const double pause = msUntil([&] { return clock.status() == PlayerStatus::Paused; });
    command("[\"set_property\",\"pause\",false]");
    const double play = msUntil([&] { return clock.status() == PlayerStatus::Playing; });
    std::printf("%-11s delay after a seek", name);
    for (const double ms : seeks)
        std::printf(" %.1f", ms);
    std::printf(" ms; a pause %.1f ms; a play %.1f ms\n", pause, play);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int seconds = args.size() > 1 ? args[1].toInt() : 10;
    const int rounds = args.size() > 2 ? args[2].toInt() : 3;
    const QString socket = args.size() > 3 ? args[3] : QString();
    MonotonicClock clock;

    // Settled first: the players found and followed once, so that the rounds
    // measure following, not the first look.
    std::map<std::string, double> total;
    std::map<std::string, int> present;
    // Rounds in which the MPRIS player was found where it did not say it went
    // (a stall of mpv's on a busy machine), and so polled 4 times a second.
    int unsaid = 0;
    for (int round = 0; round < rounds; ++round) {
        total["own clock"] += phase(seconds, [&] { return clock.now(); });
        {
            MprisFollower follower(QDBusConnection::sessionBus(), QStringLiteral("org.mpris.MediaPlayer2.mpv"), clock);
            FollowedFilmTime film(follower);
            QEventLoop settle;
            QTimer::singleShot(1000, &settle, &QEventLoop::quit);
            settle.exec();
            total["MPRIS"] += phase(seconds, [&] { return film.present() ? film.filmTime() : clock.now(); });
            present["MPRIS"] += follower.present();
            unsaid += follower.movesUnsaid();
        }
        if (!socket.isEmpty()) {
            MpvFollower follower(socket, clock);
            FollowedFilmTime film(follower);
            QEventLoop settle;
            QTimer::singleShot(1000, &settle, &QEventLoop::quit);
            settle.exec();
            total["mpv socket"] += phase(seconds, [&] { return film.present() ? film.filmTime() : clock.now(); });
            present["mpv socket"] += follower.present();
        }
    }
    const double own = total["own clock"] / rounds;
    std::printf("%d rounds of %d s per phase, cue tick every %d ms\n", rounds, seconds, PlaybackEngine::TickInterval);
    for (const auto &[name, sum] : total) {
        const double share = sum / rounds;
        std::printf("%-11s %7.4f %% of a core", name.c_str(), 100 * share);
        if (name != "own clock")
            std::printf("   +%.4f %% over the own clock (followed in %d of %d rounds)", 100 * (share - own),
                        present[name], rounds);
        std::printf("\n");
    }
    std::printf("MPRIS polled 4 times a second after a move it did not signal in %d of %d rounds\n", unsaid, rounds);
    if (!socket.isEmpty()) {
        {
            MprisFollower follower(QDBusConnection::sessionBus(), QStringLiteral("org.mpris.MediaPlayer2.mpv"), clock);
            msUntil([&] { return follower.present() && follower.clock().anchored(); });
            delays("MPRIS", socket, follower, 600);
        }
        MpvFollower follower(socket, clock);
        msUntil([&] { return follower.present() && follower.clock().anchored(); });
        delays("mpv socket", socket, follower, 2100);
    }
    return 0;
}
