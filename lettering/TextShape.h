#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

// The pixels a drawn text covers, as a region, and the same widened by a disc:
// the dark rim that outlines the text and the shape of the see-through band.
// Both are built from the runs of covered pixels along each row, rows alike
// made one band of rectangles, so the work follows the picture's size and not
// the rim's area: widening by a rim of r costs a pass over 2r + 1 rows of runs
// for each row, where drawing the text at every offset within the disc would
// draw it some 3r^2 times.
class TextShape
{
public:
    // A pixel is covered when its alpha is at least half. The picture is an
    // ARGB32 premultiplied image whose top left pixel lies at origin.
    static QRegion covered(const QImage &picture, QPoint origin);

    // The covered pixels widened by a disc of the given radius (the points
    // dx, dy with dx^2 + dy^2 <= r^2 + r), only within clip.
    static QRegion widened(const QImage &picture, QPoint origin, int radius, const QRect &clip);

    // A region of square cells, factor pixels a side, in pixels.
    static QRegion enlarged(const QRegion &cells, int factor);

    // The region itself when it has at most maxRects rectangles; else a coarser
    // one that holds it, in no more: its rows taken together in bands of a few
    // pixels and gaps narrower than a band closed, the bands as thin as will do.
    static QRegion simplified(const QRegion &region, int maxRects);
};
