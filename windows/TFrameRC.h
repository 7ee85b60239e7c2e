#pragma once

#include "subtitles/TSubT.h"

#include <QChar>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>

class BevelPanel;
class Clock;
class QAction;
class SpeedButton;
class TRPopupMenu;

// The information area: a paint box that leaves its drawing to a handler.
class PaintBox : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void(QWidget *sender, QPainter &painter)> OnPaint;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The remote panel's content: three flat buttons, the information area, the
// context menu, and the playback clock state that the engine writes.
class TFrameRC : public QWidget
{
public:
    explicit TFrameRC(const Clock &clock, QWidget *parent = nullptr);

    BevelPanel *PanelRemote;
    BevelPanel *PanelInfo;
    PaintBox *PaintInfo;
    BevelPanel *PanelTool;
    SpeedButton *SpeedButtonPause;
    SpeedButton *SpeedButtonClose;
    SpeedButton *SpeedButtonBorders;
    QPixmap Image2; // the pause picture
    QPixmap Image1; // the play picture
    TRPopupMenu *PopupMenu;
    QAction *MenuPause;
    QAction *N4;
    QAction *MenuBorders;
    QAction *MenuSeeThrough;
    QAction *N6;
    QAction *MenuClose;
    TTime tm = 0;
    TTime PsTm = 0;
    quint16 cur = 0;
    QWidget *Parent = nullptr; // the window that hosts the frame

    void ShowRemote(bool mode);
    void PaintInfoPaint(QWidget *sender, QPainter &painter);
    // The cue tick's repaint of the information area. What it shows changes once a
    // second at most, so it is drawn again only when its texts have changed.
    void RefreshInfo();
    void PauseClick();

    void setTimeSeparator(QChar separator) { m_separator = separator; }

    static QColor numberColour() { return QColor(206, 67, 0); }

private:
    QStringList infoTexts() const;

    const Clock &m_clock;
    QStringList m_drawnTexts;
    QChar m_separator = QLatin1Char(':');
};
