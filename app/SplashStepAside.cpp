#include "app/SplashStepAside.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace {

bool isDialog(const QWidget &window)
{
    return window.isWindow()
        && (qobject_cast<const QDialog *>(&window) || window.windowType() == Qt::Dialog
            || window.windowType() == Qt::Sheet);
}

} // namespace

SplashStepAside::SplashStepAside(QWidget *splash) : QObject(splash), m_splash(splash)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool SplashStepAside::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes before the window reaches the screen, so the box is
    // never drawn under the splash, not even for a moment.
    if (event->type() == QEvent::Show && watched != m_splash && watched->isWidgetType()
        && m_splash->isVisible() && isDialog(*static_cast<QWidget *>(watched)))
        m_splash->hide();
    return false;
}
