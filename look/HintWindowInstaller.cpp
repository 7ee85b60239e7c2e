/*
 * Filters the whole application's events to show one shared hint window instead of the toolkit's
 * tooltips. A tooltip event measures the text, records the control as owner, activates the hint
 * and starts the hide timer. The timer, input, or the owner being left or hidden ends it through
 * cancelHint.
 */
#include "look/HintWindowInstaller.h"

#include "look/HintGeometry.h"
#include "look/THintWnd.h"

#include <QApplication>
#include <QHelpEvent>
#include <QScreen>

HintWindowInstaller::HintWindowInstaller() : m_hint(std::make_unique<THintWnd>())
{
    m_hide.setSingleShot(true);
    QObject::connect(&m_hide, &QTimer::timeout, this, &HintWindowInstaller::cancelHint);
    qApp->installEventFilter(this);
}

HintWindowInstaller::~HintWindowInstaller()
{
    qApp->removeEventFilter(this);
}

void HintWindowInstaller::setPlacementWindows(QWidget *mainWindow, QWidget *remotePanel)
{
    m_hint->setPlacementWindows(mainWindow, remotePanel);
}

void HintWindowInstaller::cancelHint()
{
    m_hide.stop();
    m_owner = nullptr;
    m_hint->hide();
}

bool HintWindowInstaller::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto *control = qobject_cast<QWidget *>(watched);
        if (!control || control->toolTip().isEmpty())
            break; // the toolkit offers it to the parent next
        const QString text = control->toolTip();
        // The same hint is already up: consuming the event keeps it where it is, without
        // restarting its timer.
        if (m_hint->isVisible() && m_owner == control && m_hint->text() == text)
            return true;
        const QPoint pointer = static_cast<QHelpEvent *>(event)->globalPos();
        const QScreen *screen = QGuiApplication::screenAt(pointer);
        const int maxWidth = screen ? screen->geometry().width() : 1024;
        // The rectangle has no height because only its width limits the text; the result grows to
        // the wrapped lines.
        const QSize textSize = m_hint->fontMetrics()
                                   .boundingRect(QRect(0, 0, maxWidth, 0), Qt::AlignLeft | Qt::TextWordWrap, text)
                                   .size();
        m_owner = control;
        // The timer started next runs 12 seconds for 50 characters, and starting it again replaces
        // the time left from an earlier hint.
        m_hint->ActivateHint(HintGeometry::proposed(pointer, textSize), text);
        // As long as the toolkit's own tooltips stay.
        m_hide.start(10000 + 40 * int(text.size()));
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        // Other widgets send these events too, and they must not end a hint that is not theirs.
        if (watched == m_owner)
            cancelHint();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // The event is passed on afterwards, so the click or key still reaches its control.
        if (m_hint->isVisible())
            cancelHint();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
