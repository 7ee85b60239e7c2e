#pragma once

#include "playback/PointerCache.h"
#include "run/RunWindows.h"

#include <QFont>

#include <functional>
#include <memory>

class MnemonicLabel;
class QLabel;
class QLineEdit;
class QWidget;
class TForm1;
class TFormRC1;
class X11PointerMotion;
struct SecondFileSettings;
struct SubtitleFont;

// The main window and the fields of it that a run reads and writes.
struct RunFields
{
    QWidget *mainWindow = nullptr;         // hidden during a run
    QLineEdit *startEdit = nullptr;        // where setStartText writes
    QLineEdit *fileEdit = nullptr;         // named in the run's title
    const SubtitleFont *previewFont = nullptr; // its style is added to each cue's
    const QWidget *previewPanel = nullptr; // its background is the band's
    const QLabel *previewLabel = nullptr;  // its text colour is the band's
    std::function<QFont()> bandFont;       // the preview's font, for the band's texts
    const SecondFileSettings *secondFile = nullptr; // the second text's size and colour
};

// Shows what the playback engine decides in the real windows.
class RunView : public RunWindows
{
public:
    RunView(TForm1 *overlay, TFormRC1 *remote, const RunFields &fields);
    ~RunView() override;

    void clearBand() override;
    void dressBand() override;
    void showRun() override;
    // Where the window system reports no moves, the pointer is asked for on every tick.
    void followPointer(bool on) override;
    void showFollowed(const QString &name) override;
    void showNotice(const QString &text) override;
    void showPaused(bool paused) override;

    QString subtitleText() const override;
    void setSubtitleText(const QString &text) override;
    void setSubtitleStyle(TFontStyles style) override;
    TFontStyles previewStyle() const override;
    void setSecondText(const QString &text) override;
    void setSecondStyle(TFontStyles style) override;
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
    static void styleLabel(MnemonicLabel *label, TFontStyles style);

    TForm1 *m_overlay;
    TFormRC1 *m_remote;
    RunFields m_fields;
    mutable PointerCache m_pointer; // asked from the const cursorPos()
    std::unique_ptr<X11PointerMotion> m_motion;
};
