#pragma once

#include <QWidget>

class Clock;
class TForm1;
class TFrameRC;

// The remote panel: a small frameless always-on-top window beside the overlay.
// It decides nothing; its commands go to the overlay.
class TFormRC1 : public QWidget
{
public:
    explicit TFormRC1(const Clock &clock, QWidget *parent = nullptr);

    void setOverlay(TForm1 *overlay) { m_overlay = overlay; }

    TFrameRC *FrameRC;

    void FrameRCSpeedButtonPauseClick();
    void FrameRCSpeedButtonBordersClick();
    void FrameRCSpeedButtonCloseClick();
    void FrameRCMenuSeeThroughClick();
    void FormDblClick();
    void FrameRCPopupMenuPopup();
    void FrameRCPopupMenuHide();
    void FormMouseDown(Qt::MouseButton button);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TForm1 *m_overlay = nullptr;
};
