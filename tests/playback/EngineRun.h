#pragma once

// A run of the playback engine for tests: the fields its owners hold, fake
// windows that record what they are told, and a clock moved by hand.

#include "../common/ManualClock.h"
#include "playback/Banner.h"
#include "playback/PlaybackEngine.h"
#include "playback/PlaybackView.h"
#include "playback/PointerCache.h"

#include <deque>

class FakeView : public PlaybackView
{
public:
    QString subtitleText() const override { return text; }
    void setSubtitleText(const QString &t) override { text = t; }
    void setSubtitleStyle(TFontStyles s) override { style = s; }
    TFontStyles previewStyle() const override { return preview; }
    void setSecondText(const QString &t) override
    {
        second = t;
        ++secondSets;
    }
    void setSecondStyle(TFontStyles s) override { secondStyle = s; }
    QRect overlayGeometry() const override { return overlay; }
    bool overlayVisible() const override { return overlayShown; }
    void setOverlayWidth(int w) override { overlay.setWidth(w); }
    QString overlayTitle() const override { return title; }
    void setOverlayTitle(const QString &t) override
    {
        title = t;
        ++titleSets;
    }
    void raiseOverlay() override { ++overlayRaises; }
    int screenWidth() const override { return 1920; }
    bool bannerRunning() const override { return banner; }
    void startBanner(const QString &t) override { banner = true; bannerText = t; ++bannersStarted; }
    bool remoteVisible() const override { return remoteShown; }
    void showRemote(bool show) override { remoteShown = show; }
    void raiseRemote() override { ++remoteRaises; }
    void repaintRemoteInfo() override { ++infoPaints; }
    void setStartText(const QString &t) override { startText = t; }
    QString fileText() const override { return QStringLiteral("film.srt"); }
    // Through the pointer cache when one is given, as the real windows ask.
    QPoint cursorPos() const override
    {
        if (!pointer)
            return cursor;
        return pointer->position([this] {
            ++pointerAsks;
            return cursor;
        });
    }

    QString text, title, startText, bannerText, second;
    TFontStyles style = 0, preview = 0, secondStyle = 0;
    int secondSets = 0;
    QRect overlay{0, 1080 - 222, 1920, 222};
    bool overlayShown = true, banner = false, remoteShown = true;
    int overlayRaises = 0, remoteRaises = 0, infoPaints = 0, bannersStarted = 0, titleSets = 0;
    QPoint cursor{500, 10}; // away from the overlay
    PointerCache *pointer = nullptr;
    mutable int pointerAsks = 0;
};

inline TSubT cue(qint64 showMs, qint64 hideMs, const QString &text, TFontStyles style = 0)
{
    TSubT c;
    c.Text = c.TextOrig = text;
    c.Show = showMs / MSecsPerDay;
    c.Hide = hideMs / MSecsPerDay;
    c.Style = style;
    return c;
}

// A banner text as the program stores it: every byte raised by the offset.
inline QByteArray storedBannerText(QByteArrayView text)
{
    QByteArray stored;
    for (const char c : text)
        stored += char(quint8(quint8(c) + BannerTextOffset));
    return stored;
}

// A run: the state as its owners hold it, the engine, and a clock to move.
struct Run
{
    explicit Run(std::vector<TSubT> cues, std::vector<TSubT> secondCues = {})
        : list(std::move(cues)), count(quint16(list.size())), secondList(std::move(secondCues)),
          secondCount(quint16(secondList.size())),
          engine({list, count, ShowTime1, IsMenuOpen, sss0, sss1}, clock,
                 [this](int bound) {
                     if (draws.empty())
                         return bound - 1; // never a banner unless asked for
                     const int d = draws.front();
                     draws.pop_front();
                     return d;
                 })
    {
        engine.setHomePage(QStringLiteral("https://example.org/"));
        engine.setSecondList(secondList, secondCount);
        engine.setCueLog([this](int index, TTime, TTime) { shown.push_back(index); });
    }

    // Advances the clock one interval and runs one tick, as Timer1 does.
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock.ms += PlaybackEngine::TickInterval;
            engine.Timer1Timer(view);
        }
    }
    // Ticks until the text changes; the number of ticks it took.
    int ticksUntilTextChanges(int limit = 10000)
    {
        const QString before = view.text;
        for (int i = 1; i <= limit; ++i) {
            tick();
            if (view.text != before)
                return i;
        }
        return -1;
    }

    const RunState &state() const { return engine.run(); }

    std::vector<TSubT> list;
    quint16 count;
    std::vector<TSubT> secondList; // the second file's; empty for none
    quint16 secondCount;
    quint8 ShowTime1 = 0;
    bool IsMenuOpen = false;
    QByteArray sss0 = storedBannerText("first banner"), sss1 = storedBannerText("second banner");
    std::deque<int> draws;
    std::vector<int> shown;
    ManualClock clock;
    FakeView view;
    PlaybackEngine engine;
};

inline std::vector<TSubT> threeCues()
{
    return {cue(5000, 7000, QStringLiteral("one")), cue(8000, 9000, QStringLiteral("two"), fsItalic),
            cue(10000, 11000, QStringLiteral("three"))};
}

// An entry no cue filled, as the reader leaves it for a number the file skipped.
inline TSubT hole()
{
    TSubT h;
    h.Hole = true;
    return h;
}

// Cue 2 missing: 1 at 1-2 s, 3 at 3-4 s.
inline std::vector<TSubT> gapOfOne()
{
    return {cue(1000, 2000, QStringLiteral("one")), hole(), cue(3000, 4000, QStringLiteral("three"))};
}

// Numbering that starts at 5: holes 1 to 4, then 5 at 1-2 s and 6 at 3-4 s.
inline std::vector<TSubT> fromFive()
{
    std::vector<TSubT> list(4, hole());
    list.push_back(cue(1000, 2000, QStringLiteral("five")));
    list.push_back(cue(3000, 4000, QStringLiteral("six")));
    return list;
}

// A closing advert numbered 9999 after cue 1216: cue i at 10i to 10i + 2 s,
// 8,782 holes, then 9999 at 12,170 to 12,180 s.
inline std::vector<TSubT> closingAdvert()
{
    std::vector<TSubT> list;
    for (int i = 1; i <= 1216; ++i)
        list.push_back(cue(i * 10000, i * 10000 + 2000, QStringLiteral("cue %1").arg(i)));
    list.resize(9998, hole());
    list.push_back(cue(12170000, 12180000, QStringLiteral("advert")));
    return list;
}
