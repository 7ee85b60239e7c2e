#pragma once

#include "cues/TSubT.h"

#include <QChar>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <functional>

class BevelPanel;
class Clock;
struct RunState;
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
// context menu. The information area shows the run's state, which the playback
// engine owns.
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
    QWidget *Parent = nullptr; // the window that hosts the frame

    void ShowRemote(bool mode);
    void PaintInfoPaint(QWidget *sender, QPainter &painter);
    // The cue tick's repaint of the information area. What it shows changes once a
    // second at most, so it is drawn again only when its texts have changed.
    void RefreshInfo();
    // The pause button and item: the play picture and "&Play" while paused.
    void PauseClick(bool paused);

    void setTimeSeparator(QChar separator) { m_separator = separator; }
    // Whom the run follows, in the information area in place of its caption;
    // empty for the own clock.
    void setFollowed(const QString &name);
    QString followed() const { return m_followed; }
    // The run whose cue number and film time the information area shows.
    void setRunState(const RunState *run) { m_run = run; }

    static QColor numberColour() { return QColor(206, 67, 0); }

private:
    QStringList infoTexts() const;

    const Clock &m_clock;
    const RunState *m_run = nullptr;
    QStringList m_drawnTexts;
    QChar m_separator = QLatin1Char(':');
    QString m_followed;
};
