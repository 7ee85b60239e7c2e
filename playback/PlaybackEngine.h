#pragma once

#include "subtitles/TSubT.h"

#include <QByteArray>
#include <QChar>
#include <QString>

#include <functional>
#include <vector>

class Clock;
class PlaybackView;

// The state a run reads and writes. Each field lives with the window that owns it:
// the cue list with the main window, the clock with the remote panel's frame,
// the menu flag with the overlay's frame.
struct PlaybackState
{
    const std::vector<TSubT> &Subt1;
    const quint16 &Cnt1;
    TTime &tm;           // clock origin: the moment film time 0 lies at
    TTime &PsTm;         // moment of the pause; 0 while running
    quint16 &cur;        // index of the current cue; Cnt1 once the list has run out
    quint8 &ShowTime1;   // ticks with the pointer away while the remote shows
    const bool &IsMenuOpen;
    const QByteArray &sss0; // the stored banner texts
    const QByteArray &sss1;
};

// The decisions of Go, the 100 ms cue tick, pause and resume. It keeps no state
// of its own beyond what PlaybackState binds; film time is now - tm.
class PlaybackEngine
{
public:
    static constexpr int TickInterval = 100; // ms
    static constexpr double StartLead = 5e-6; // of a day: 0.432 s
    static constexpr int OverlayHeight = 222;
    static constexpr int BannerChance = 21;
    static constexpr int RemoteHideTicks = 10;

    // A draw from 0 to bound - 1.
    using Random = std::function<int(int bound)>;

    PlaybackEngine(PlaybackState state, const Clock &clock, Random random);

    // The home page named in the end-of-list notice.
    void setHomePage(const QString &address) { m_homePage = address; }
    void setTimeSeparator(QChar separator) { m_separator = separator; }

    // Sets the clock for start number n: 0 starts at film time 0, n starts
    // 0.432 s into cue n, and a number past the list starts at its end.
    void Go(quint16 n);

    // One tick of a running clock.
    void Timer1Timer(PlaybackView &view);

    // Pause when running, resume when paused; gives the new running state.
    bool PauseClick(bool running);

    TTime filmTime() const;
    QString EndOfListNotice() const;
    QString RunTitle(const QString &fileText) const;

    // Called with (cue index, due film time, film time shown) for every cue shown.
    void setCueLog(std::function<void(int, TTime, TTime)> log) { m_cueLog = std::move(log); }

private:
    void cueStep(PlaybackView &view);
    void remoteStep(PlaybackView &view);

    PlaybackState m_state;
    const Clock &m_clock;
    Random m_random;
    QString m_homePage;
    QChar m_separator = QLatin1Char(':');
    std::function<void(int, TTime, TTime)> m_cueLog;
};
