#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>

// The window of every tooltip: borderless, rounded, navy text with a maroon
// outline. While the main window is hidden (a run), the hint sits beside the
// remote panel, whose buttons are then the ones that show hints.
class THintWnd : public QWidget
{
public:
    THintWnd();
    ~THintWnd() override;

    // The main window, whose visibility decides the placement, and the remote panel.
    void setPlacementWindows(QWidget *mainWindow, QWidget *remotePanel);

    // Places, shapes and shows the window for the rectangle proposed for AHint.
    void ActivateHint(const QRect &Rect, const QString &AHint);
    void ReleaseRegion();

    QString text() const { return m_text; }
    // The rounded region the window has now; empty when none.
    const QRegion &region() const { return FRegion; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRegion FRegion;
    QString m_text;
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_remote;
};
