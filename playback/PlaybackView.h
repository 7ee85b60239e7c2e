#pragma once

#include "cues/TSubT.h"

#include <QPoint>
#include <QRect>
#include <QString>

// What the playback engine needs of the windows during a run: the overlay, the
// remote panel and the main window show what it decides through this.
class PlaybackView
{
public:
    virtual ~PlaybackView() = default;

    // The overlay's subtitle label: empty while waiting for a cue.
    virtual QString subtitleText() const = 0;
    virtual void setSubtitleText(const QString &text) = 0;
    virtual void setSubtitleStyle(TFontStyles style) = 0;
    // The style of the preview font, to which a cue's tags add.
    virtual TFontStyles previewStyle() const = 0;
    // The second file's text, above the subtitle label: empty while none of its
    // cues shows. Never written while there is no second file.
    virtual void setSecondText(const QString &text) = 0;
    virtual void setSecondStyle(TFontStyles style) = 0;

    // The overlay window: outer geometry on the screen, visibility, title.
    virtual QRect overlayGeometry() const = 0;
    virtual bool overlayVisible() const = 0;
    virtual void setOverlayWidth(int width) = 0;
    virtual QString overlayTitle() const = 0;
    virtual void setOverlayTitle(const QString &title) = 0;
    virtual void raiseOverlay() = 0;
    virtual int screenWidth() const = 0;

    // The banner: whether a pass runs, and starting one with a text.
    virtual bool bannerRunning() const = 0;
    virtual void startBanner(const QString &text) = 0;

    // The remote panel.
    virtual bool remoteVisible() const = 0;
    virtual void showRemote(bool show) = 0;
    virtual void raiseRemote() = 0;
    virtual void repaintRemoteInfo() = 0;

    // The main window's fields: the start number and the file path.
    virtual void setStartText(const QString &text) = 0;
    virtual QString fileText() const = 0;

    virtual QPoint cursorPos() const = 0;
};
