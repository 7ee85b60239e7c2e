#pragma once

#include "playback/BannerMotion.h"
#include "playback/RatePreset.h"
#include "playback/SyncCommand.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <memory>

class NativeBanner;
class WindowShape;
class QTimer;
class RunOwner;
class TFormRC1;
class TFrameView;

// The overlay: the band in which the viewer reads the subtitles during a run. It
// owns the commands of a run (pause, borders, close, drag), the stop sequence and
// the banner pass; the cue tick writes the text and the title into it.
class TForm1 : public QWidget
{
public:
    static constexpr int BorderWidth = 10;
    // Pixels of exactly this colour are see-through and let the pointer through.
    static QColor colourKey() { return QColor(255, 128, 255); }

    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // The remote panel, created after the overlay, and the owner of the run.
    void setPeers(TFormRC1 *remote, RunOwner *owner);

    TFrameView *FrameView = nullptr;
    QTimer *TimerRek = nullptr;
    BannerMotion Banner; // FTimerCnt and FTimerPau

    void FormShow();
    void FormDblClick();
    void FormMouseDown(Qt::MouseButton button);
    void OverlayMoved();
    void PanelTextResize();
    void FrameViewPopupMenuPopup();
    void FrameViewPauseClick();
    void FrameViewMenuBordersClick() { FormDblClick(); }
    void FrameViewCloseClick() { close(); }
    // The Sync menu's commands, also reached from the remote panel and the run keys.
    void FrameViewSyncClick(SyncCommand command);
    void FrameViewRateClick(RatePreset preset);
    // The Sync menu's "Second file only", from either menu.
    void FrameViewSecondFileOnlyClick(bool on);
    void FrameViewSeeThroughClick() { setSeeThrough(!m_seeThrough); }
    void FormCloseQuery();
    void TimerRekTimer();

    // True while the overlay follows the pointer by hand (no window manager to move it).
    bool draggingByHand() const { return m_dragging; }

    // Border style: none, or a sizeable tool window with a small caption.
    bool bordersShown() const { return m_bordersShown; }

    // See-through: no background, only the outlined text (and banner) over what
    // lies below. The window is shaped to the text, so clicks beside the text
    // reach the window below.
    void setSeeThrough(bool on);
    bool seeThrough() const { return m_seeThrough; }
    // Where the pointer can stand inside the band yet over another program's
    // window, so that nothing tells this program when it leaves: the window's
    // rectangle while see-through, else nothing.
    QRect seeThroughArea() const { return m_seeThrough && isVisible() ? frameGeometry() : QRect(); }
    // How often the window's shape has changed: it changes only with what is shown.
    int shapeChanges() const { return m_shapeChanges; }
    // The most rectangles the shape has. Each change of the shape makes the X
    // server paint what it uncovers below, each of those rectangles clipped
    // against each of the shape's: the server's work grows with the square of
    // their number. Beyond this, the shape is coarser than the outlined text
    // (see TextShape::simplified), which shows as a little more dark around it.
    static constexpr int MaxShapeRects = 1500;
    // The rectangles of the shape now (0 when unshaped).
    int shapeRects() const { return m_shapedWindow != 0 ? int(m_shape.rectCount()) : int(mask().rectCount()); }

    void setBackgroundColour(const QColor &colour);
    QColor backgroundColour() const { return m_background; }

    // A notice in the banner strip for a while: the offset and rate after a
    // sync command, or what the user must know about the run keys.
    static constexpr int NoticeTime = 2000; // ms
    void showNotice(const QString &text, int ms = NoticeTime);

    // The outer rectangle the window is meant to have; kept across border toggles.
    // A cue that needs more height than the band has during a run makes the
    // window taller, upward, its bottom where it is, and never above its
    // screen's top; this rectangle stays the band as placed, without that growth.
    QRect outerGeometry() const;
    void setOuterGeometry(const QRect &outer);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void writeBorderCaption(const QString &caption);
    void applyWindowFlags();
    void applyColourKey();
    void applyPendingGeometry();
    // Places the band with the window reaching at least windowGrowth above it.
    void placeBand(const QRect &band, int windowGrowth);
    int growthFor(const QRect &band) const;
    void fitToCue();
    void layOutFrame();
    void shapeDue();
    void applyShape();
    WindowShape *windowShape();
    void unshape();
    void placeNativeBanner();

    QTimer *m_noticeTimer;
    TFormRC1 *m_remote = nullptr;
    RunOwner *m_owner = nullptr;
    bool m_bordersShown = false;
    QColor m_background;
    QRect m_pendingOuter;  // to restore once the window manager has framed the window
    static constexpr int FrameCheckInterval = 25; // ms
    static constexpr int MaxFrameChecks = 200;
    int m_frameChecks = 0;
    QRect m_placedOuter; // where the program last put the window, until the user moves it
    int m_growth = 0; // both rectangles above and the window's own include it
    int m_cueGrowth = 0; // how far the band as shown reaches above the band as placed
    QPoint m_dragOffset;   // pointer to window corner while dragging by hand
    bool m_dragging = false;
    bool m_seeThrough = false;
    bool m_shapeDue = false;
    int m_shapeChanges = 0;
    // On an X server the shape goes to the server directly: see WindowShape.
    std::unique_ptr<WindowShape> m_windowShape;
    bool m_windowShapeTried = false;
    QRegion m_shape;
    quint32 m_shapedWindow = 0; // the native window the shape was set on
    // On an X server the banner is a window of its own that the server moves.
    std::unique_ptr<NativeBanner> m_nativeBanner;
    bool m_nativeBannerTried = false;
    QImage m_bannerPicture;
    bool m_bannerPictureDue = true;
};
