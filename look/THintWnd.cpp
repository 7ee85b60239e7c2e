/*
 * Shows tooltip text in a rounded window of its own. ActivateHint works out the place, shapes the
 * window with a mask, stores the text and shows it; paintEvent then draws that text and the
 * outline over the automatically filled background. FRegion mirrors the mask in force, and
 * ReleaseRegion drops both together.
 */
#include "look/THintWnd.h"

#include "look/GdiShapes.h"
#include "look/HintGeometry.h"
#include "look/TColor.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

THintWnd::THintWnd() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    // A tooltip window without the thin border; the drop shadow stays allowed.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Mouse events pass through to the windows below, so the hint does not get in the way of the
    // control it describes.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(QToolTip::font());
    QPalette hint = palette();
    // Looked up once, when the window is made; the text and outline colours are converted at each
    // paint.
    hint.setColor(QPalette::Window, toQColor(clInfoBk));
    setPalette(hint);
    setAutoFillBackground(true);
}

THintWnd::~THintWnd()
{
    ReleaseRegion();
}

void THintWnd::setPlacementWindows(QWidget *mainWindow, QWidget *remotePanel)
{
    m_main = mainWindow;
    m_remote = remotePanel;
}

// Does nothing without a region, so repeated calls, including the destructor's, do no harm.
void THintWnd::ReleaseRegion()
{
    if (FRegion.isEmpty())
        return;
    clearMask();
    FRegion = QRegion();
}

void THintWnd::ActivateHint(const QRect &Rect, const QString &AHint)
{
    std::optional<QRect> remote;
    // Both pointers are QPointers and turn null when their window is destroyed; the hint is then
    // placed from Rect alone.
    if (m_main && !m_main->isVisible() && m_remote)
        remote = m_remote->frameGeometry();
    const QFontMetrics fm = fontMetrics();
    const QRect placed = HintGeometry::placed(Rect, remote, fm.horizontalAdvance(QStringLiteral(" ")),
                                              fm.horizontalAdvance(QStringLiteral("  ")));
    ReleaseRegion();
    // The region depends on the size alone, in the window's own coordinates, so the later move
    // onto the screen does not affect it.
    FRegion = GdiShapes::roundRectRegion(placed.width(), placed.height(), HintGeometry::CornerEllipse);
    if (!FRegion.isEmpty())
        setMask(FRegion);

    m_text = AHint;
    const QScreen *screen = QGuiApplication::screenAt(placed.topLeft());
    // No screen is found when the corner lies outside them all.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setGeometry(HintGeometry::shown(placed, screen->geometry()));
    show();
    raise();
    // A window that is already showing needs this to draw a new text when its geometry has not
    // changed.
    update();
}

void THintWnd::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(toQColor(clNavy));
    // "&" shows as itself; line breaks in the text start new lines.
    p.drawText(rect().adjusted(1, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_text);
    // One pixel inside the region's right and bottom edges, the growth strip left out.
    GdiShapes::roundOutline(p, 0, 0, width() - 1, height() - HintGeometry::BaseGrowth - 1,
                            HintGeometry::CornerEllipse, toQColor(clMaroon));
}
