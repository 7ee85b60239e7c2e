#pragma once

#include "run/BandPlacer.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

class QScreen;
class TForm1;

// The screens the band is placed on. Go puts the band on the screen that holds
// the main window's centre; while the band is shown, screens added, removed or
// resized keep it on a screen that exists.
class BandScreens : public QObject, public BandPlacer
{
public:
    explicit BandScreens(TForm1 *overlay);

    // Every screen's whole geometry, the primary first.
    static QList<QRect> geometries();
    // The screen that holds the centre of rect, or the nearest one.
    static QRect screenOf(const QRect &rect);

    // Places the band for a run and remembers where.
    void placeForRun(QPoint mainCentre, int height) override;

private:
    void watch(QScreen *screen);
    void screensChanged();

    TForm1 *m_overlay;
    QRect m_placed;
};
