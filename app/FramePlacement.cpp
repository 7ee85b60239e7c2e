#include "app/FramePlacement.h"

#include <QTimer>
#include <QWidget>
#include <QWindow>

FramePlacement::FramePlacement(QWidget *window) : m_window(window), m_timer(new QTimer(window))
{
    m_timer->setInterval(50);
    QObject::connect(m_timer, &QTimer::timeout, window, [this] { settle(); });
}

QMargins FramePlacement::frameMargins() const
{
    // Asked of the native window: the widget keeps the frame it saw first,
    // which is none before the window manager has framed the window.
    const QWindow *window = m_window->windowHandle();
    return window ? window->frameMargins() : QMargins();
}

void FramePlacement::place(QPoint frameTopLeft)
{
    m_window->move(frameTopLeft);
    m_toPlace.reset();
    if (frameMargins().isNull()) {
        m_toPlace = frameTopLeft;
        m_checks = 0;
        m_timer->start();
    }
}

void FramePlacement::settle()
{
    const QMargins frame = frameMargins();
    // Without a window manager there is never a frame: stop asking after a while
    // (half a minute, for a window manager slowed by a busy machine).
    if (!m_toPlace || (frame.isNull() && ++m_checks < 600))
        return;
    const QPoint client = *m_toPlace + QPoint(frame.left(), frame.top());
    m_toPlace.reset();
    m_timer->stop();
    if (m_window->geometry().topLeft() != client)
        m_window->setGeometry(QRect(client, m_window->size()));
}

QPoint FramePlacement::frameTopLeft() const
{
    const QMargins frame = frameMargins();
    return m_toPlace ? *m_toPlace : m_window->geometry().topLeft() - QPoint(frame.left(), frame.top());
}
