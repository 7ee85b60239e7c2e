#pragma once

#include "playback/PlaybackView.h"
#include "playback/PointerCache.h"

#include <memory>

class QLineEdit;
class TForm1;
class TFormRC1;
class X11PointerMotion;
struct SubtitleFont;

// The main window's fields that a run reads and writes.
struct RunFields
{
    QLineEdit *startEdit = nullptr;        // follows the run's cue
    QLineEdit *fileEdit = nullptr;         // named in the run's title
    const SubtitleFont *previewFont = nullptr; // its style is added to each cue's
};

// Shows what the playback engine decides in the real windows.
class RunView : public PlaybackView
{
public:
    RunView(TForm1 *overlay, TFormRC1 *remote, const RunFields &fields);
    ~RunView() override;

    // While on (from Go to the run's end), the pointer is asked for only after
    // the window system reported a move; where it reports none, on every tick.
    void followPointer(bool on);

    QString subtitleText() const override;
    void setSubtitleText(const QString &text) override;
    void setSubtitleStyle(TFontStyles style) override;
    TFontStyles previewStyle() const override;
    QRect overlayGeometry() const override;
    bool overlayVisible() const override;
    void setOverlayWidth(int width) override;
    QString overlayTitle() const override;
    void setOverlayTitle(const QString &title) override;
    void raiseOverlay() override;
    int screenWidth() const override;
    bool bannerRunning() const override;
    void startBanner(const QString &text) override;
    bool remoteVisible() const override;
    void showRemote(bool show) override;
    void raiseRemote() override;
    void repaintRemoteInfo() override;
    void setStartText(const QString &text) override;
    QString fileText() const override;
    QPoint cursorPos() const override;

private:
    TForm1 *m_overlay;
    TFormRC1 *m_remote;
    RunFields m_fields;
    mutable PointerCache m_pointer; // asked from the const cursorPos()
    std::unique_ptr<X11PointerMotion> m_motion;
};
