/*
 * Hosts the remote panel's frame in a small tool window and turns what the user does there into
 * calls on the overlay. The constructor connects the buttons, the menu items and the Sync
 * submenu's callbacks, and watches the background widgets through an event filter. The forwarding
 * handlers read m_overlay when they run, so the overlay may be set after construction, and until
 * then they do nothing. While the context menu is open, a flag on the overlay's frame is kept set.
 */
#include "windows/TFormRC1.h"

#include "look/TXPMenu.h"
#include "windows/BevelPanel.h"
#include "windows/SpeedButton.h"
#include "windows/SyncMenu.h"
#include "windows/TForm1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/TRPopupMenu.h"

#include <QAction>
#include <QContextMenuEvent>

TFormRC1::TFormRC1(const Clock &clock, QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Showing the panel must not take the keyboard from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips); // hints while another window is active
    setWindowTitle(QStringLiteral("Quorvaline"));

    FrameRC = new TFrameRC(clock, this);
    // ShowRemote shows and hides this window through Parent, and without it would do nothing.
    FrameRC->Parent = this;
    // Laid out 115 wide with the frame on the right; only the frame shows.
    setFixedSize(91, 117);
    FrameRC->move(0, 0);

    // The window gets the actions as well as the menu, so that their shortcuts work while the
    // panel is active and the menu is closed.
    addActions({FrameRC->MenuPause, FrameRC->MenuBorders, FrameRC->MenuClose});
    // The inner lambda drops the bool that clicked and triggered carry, so one handler without
    // arguments serves both a button and its menu item.
    auto onClick = [this](auto *sender, auto signal, void (TFormRC1::*handler)()) {
        QObject::connect(sender, signal, this, [this, handler] { (this->*handler)(); });
    };
    onClick(FrameRC->SpeedButtonPause, &QAbstractButton::clicked, &TFormRC1::FrameRCSpeedButtonPauseClick);
    onClick(FrameRC->MenuPause, &QAction::triggered, &TFormRC1::FrameRCSpeedButtonPauseClick);
    onClick(FrameRC->SpeedButtonBorders, &QAbstractButton::clicked,
            &TFormRC1::FrameRCSpeedButtonBordersClick);
    onClick(FrameRC->MenuBorders, &QAction::triggered, &TFormRC1::FrameRCSpeedButtonBordersClick);
    onClick(FrameRC->SpeedButtonClose, &QAbstractButton::clicked, &TFormRC1::FrameRCSpeedButtonCloseClick);
    onClick(FrameRC->MenuClose, &QAction::triggered, &TFormRC1::FrameRCSpeedButtonCloseClick);
    SyncMenu *sync = FrameRC->PopupMenu->Sync;
    addActions(sync->actions());
    sync->onCommand = [this](SyncCommand command) {
        if (m_overlay)
            m_overlay->FrameViewSyncClick(command);
    };
    sync->onRate = [this](RatePreset preset) {
        if (m_overlay)
            m_overlay->FrameViewRateClick(preset);
    };
    sync->onSecondFileOnly = [this](bool on) {
        if (m_overlay)
            m_overlay->FrameViewSecondFileOnlyClick(on);
    };
    // The overlay's own Sync menu answers, so both menus show the same state. The function is
    // tested before the call because calling an empty std::function throws.
    sync->secondFileOnly = [this] {
        return m_overlay && m_overlay->FrameView->PopupMenu->Sync->secondFileOnly
                   ? m_overlay->FrameView->PopupMenu->Sync->secondFileOnly()
                   : std::nullopt;
    };
    sync->currentRate = [this] {
        return m_overlay && m_overlay->FrameView->PopupMenu->Sync->currentRate
                   ? m_overlay->FrameView->PopupMenu->Sync->currentRate()
                   : 1.0;
    };
    onClick(FrameRC->MenuSeeThrough, &QAction::triggered, &TFormRC1::FrameRCMenuSeeThroughClick);
    QObject::connect(FrameRC->PopupMenu, &QMenu::aboutToShow, this, [this] { FrameRCPopupMenuPopup(); });
    // OnHide is called by Popup alone, so the menu must be opened that way for the flag set on
    // aboutToShow to be cleared again.
    FrameRC->PopupMenu->OnHide = [this](QObject *) { FrameRCPopupMenuHide(); };
    if (MenuPainter) // absent only where a test builds the window on its own
        MenuPainter->Add(FrameRC->PopupMenu, nullptr);
    FrameRC->PaintInfo->OnPaint = [this](QWidget *sender, QPainter &painter) {
        FrameRC->PaintInfoPaint(sender, painter);
    };

    // A press goes first to the child under the mouse, so each background widget is watched. The
    // buttons are left out and keep their clicks.
    for (QWidget *source : {static_cast<QWidget *>(this), static_cast<QWidget *>(FrameRC->PanelRemote),
                            static_cast<QWidget *>(FrameRC->PanelInfo),
                            static_cast<QWidget *>(FrameRC->PaintInfo),
                            static_cast<QWidget *>(FrameRC->PanelTool)})
        source->installEventFilter(this);
}

void TFormRC1::FrameRCSpeedButtonPauseClick()
{
    if (m_overlay)
        m_overlay->FrameViewPauseClick();
}

void TFormRC1::FrameRCMenuSeeThroughClick()
{
    if (m_overlay)
        m_overlay->FrameViewSeeThroughClick();
}

void TFormRC1::FrameRCSpeedButtonBordersClick()
{
    if (m_overlay)
        m_overlay->FrameViewMenuBordersClick();
}

void TFormRC1::FrameRCSpeedButtonCloseClick()
{
    if (m_overlay)
        m_overlay->FrameViewCloseClick();
}

void TFormRC1::FormDblClick()
{
    if (m_overlay)
        m_overlay->FormDblClick();
}

void TFormRC1::FrameRCPopupMenuPopup()
{
    if (m_overlay)
        m_overlay->FrameView->IsMenuOpen = true;
}

void TFormRC1::FrameRCPopupMenuHide()
{
    if (m_overlay)
        m_overlay->FrameView->IsMenuOpen = false;
}

void TFormRC1::FormMouseDown(Qt::MouseButton button)
{
    if (m_overlay)
        m_overlay->FormMouseDown(button);
}

void TFormRC1::contextMenuEvent(QContextMenuEvent *event)
{
    FrameRC->PopupMenu->Popup(event->globalPos().x(), event->globalPos().y());
}

bool TFormRC1::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the background drags the overlay; a double-click toggles its
    // border, except on the bevel rings.
    const bool ring = watched == FrameRC->PanelRemote || watched == FrameRC->PanelInfo;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        FormMouseDown(button);
        // Only the left press ends here; other buttons go on to their usual handling.
        return button == Qt::LeftButton;
    }
    case QEvent::MouseButtonDblClick:
        if (!ring)
            FormDblClick();
        // The rings swallow the double-click too: passed on, it could climb to this window, which
        // is no ring, and toggle the border after all.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
