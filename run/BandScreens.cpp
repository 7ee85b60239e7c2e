/*
 * Finds the screen for the band and moves the band when the screens change. Each lookup builds a
 * new BandPlacement from the current screen geometries, so no screen list is kept that could go
 * stale. A run's placement is remembered in m_placed, and screensChanged hands it over together
 * with the band's present geometry to get the new one.
 */
#include "run/BandScreens.h"

#include "playback/BandPlacement.h"
#include "windows/TForm1.h"

#include <QGuiApplication>
#include <QScreen>

BandScreens::BandScreens(TForm1 *overlay) : m_overlay(overlay)
{
    // Screens already there send no screenAdded, so they are watched from here.
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watch(screen);
        screensChanged();
    });
    // Sent while the screen still counts among screens(): look once it has gone.
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, this,
                     [this] { QMetaObject::invokeMethod(this, [this] { screensChanged(); }, Qt::QueuedConnection); });
}

void BandScreens::watch(QScreen *screen)
{
    QObject::connect(screen, &QScreen::geometryChanged, this, &BandScreens::screensChanged);
}

QList<QRect> BandScreens::geometries()
{
    QList<QRect> result;
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (primary)
        result.append(primary->geometry());
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (screen != primary)
            result.append(screen->geometry());
    }
    return result;
}

QRect BandScreens::screenOf(const QRect &rect)
{
    const BandPlacement placement(geometries());
    return placement.screen(placement.screenAt(rect.center()));
}

void BandScreens::placeForRun(QPoint mainCentre, int height)
{
    m_placed = BandPlacement(geometries()).forRun(mainCentre, height);
    if (m_placed.isValid())
        m_overlay->setOuterGeometry(m_placed);
}

void BandScreens::screensChanged()
{
    if (!m_overlay->isVisible())
        return;
    const QRect band = m_overlay->outerGeometry();
    const QRect after = BandPlacement(geometries()).afterScreensChanged(band, m_placed);
    if (after == band)
        return;
    // A band still where it was last put takes its remembered place along; one moved or resized
    // since leaves m_placed as it was.
    if (band == m_placed)
        m_placed = after;
    m_overlay->setOuterGeometry(after);
}
