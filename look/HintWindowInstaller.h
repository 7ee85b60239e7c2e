#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class THintWnd;
class QWidget;

// Makes every tooltip of the program a THintWnd: the application's one hint
// window, shown in place of the toolkit's tooltip for any widget with a hint.
class HintWindowInstaller : public QObject
{
public:
    HintWindowInstaller();
    ~HintWindowInstaller() override;

    void setPlacementWindows(QWidget *mainWindow, QWidget *remotePanel);
    THintWnd *hintWindow() const { return m_hint.get(); }

    // Hides the hint, as a click, a key or leaving the control does.
    void cancelHint();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<THintWnd> m_hint;
    QPointer<QWidget> m_owner; // the control whose hint shows
    QTimer m_hide;
};
