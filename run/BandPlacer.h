#pragma once

#include <QPoint>

// Puts the band on a screen for a run.
class BandPlacer
{
public:
    virtual ~BandPlacer() = default;

    // Across the bottom of the screen that holds mainCentre, the main window's centre.
    virtual void placeForRun(QPoint mainCentre, int height) = 0;
};
