/*
 * Puts three separate forms behind the one PlaybackView interface, so that the code driving a run
 * can query and change them without knowing their types. The forms are only declared here, which
 * keeps their headers out of every file that includes this one.
 */
#pragma once

#include "playback/PlaybackView.h"

class TForm1;
class TFormMain;
class TFormRC1;

// Shows what the playback engine decides in the real windows.
class RunView : public PlaybackView
{
public:
    // Keeps the pointers as they are given and takes no ownership, so the three forms must outlive
    // this object.
    RunView(TFormMain *main, TForm1 *overlay, TFormRC1 *remote)
        : m_main(main), m_overlay(overlay), m_remote(remote)
    {
    }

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
    TFormMain *m_main;
    TForm1 *m_overlay;
    TFormRC1 *m_remote;
};
