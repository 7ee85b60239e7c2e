/*
 * Draws rectangles, rounded shapes and lines as whole pixels through fillRect on the painter. The
 * rounded shapes all take their corners from rowInset, so fill, outline and region agree on which
 * pixels belong to the shape.
 */
#include "look/GdiShapes.h"

#include <QPainter>

#include <cmath>

namespace GdiShapes {

void fillRect(QPainter &p, int l, int t, int r, int b, const QColor &brush)
{
    if (r > l && b > t)
        p.fillRect(QRect(l, t, r - l, b - t), brush);
}

// Takes the distance from the nearer of the top and bottom edges, so both ends mirror each other.
// For n = 8 the rows from an edge start 2, 1, 0 and 0 pixels in; for n = 5 only the edge row is
// inset, by 1.
int rowInset(int row, int h, int n)
{
    if (n <= 1)
        return 0;
    const int fromEdge = qMin(row, h - 1 - row);
    const double a = n / 2.0;
    if (fromEdge >= a)
        return 0;
    const double dy = a - (fromEdge + 0.5);
    const double dx = std::sqrt(qMax(0.0, a * a - dy * dy));
    return qMax(0, int(std::ceil(a - dx - 0.5)));
}

namespace {

bool inside(int x, int y, int w, int h, int n)
{
    if (y < 0 || y >= h)
        return false;
    const int inset = rowInset(y, h, n);
    return x >= inset && x < w - inset;
}

} // namespace

void roundOutline(QPainter &p, int l, int t, int r, int b, int n, const QColor &pen)
{
    const int w = r - l;
    const int h = b - t;
    for (int y = 0; y < h; ++y) {
        const int inset = rowInset(y, h, n);
        for (int x = inset; x < w - inset; ++x) {
            // A pixel is on the outline when one of its four direct neighbours lies outside the
            // shape.
            if (!inside(x - 1, y, w, h, n) || !inside(x + 1, y, w, h, n) || !inside(x, y - 1, w, h, n)
                || !inside(x, y + 1, w, h, n))
                p.fillRect(QRect(l + x, t + y, 1, 1), pen);
        }
    }
}

void outlinedRect(QPainter &p, int l, int t, int r, int b, const QColor &pen, const QColor &brush, int n)
{
    const int h = b - t;
    for (int y = 0; y < h; ++y) {
        const int inset = rowInset(y, h, n);
        fillRect(p, l + inset, t + y, r - inset, t + y + 1, brush);
    }
    // Drawn last, because the brush has also covered the edge pixels.
    roundOutline(p, l, t, r, b, n, pen);
}

void lineTo(QPainter &p, QPoint from, QPoint to, const QColor &pen)
{
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const int steps = qMax(std::abs(dx), std::abs(dy));
    // Equal points give no steps, so nothing is drawn or divided by zero. From (0, 0) to (4, 2)
    // the pixels are (0, 0), (1, 1), (2, 1) and (3, 2).
    for (int i = 0; i < steps; ++i) {
        const int x = from.x() + int(std::lround(double(i) * dx / steps));
        const int y = from.y() + int(std::lround(double(i) * dy / steps));
        p.fillRect(QRect(x, y, 1, 1), pen);
    }
}

QRegion roundRectRegion(int w, int h, int n)
{
    QRegion region;
    for (int y = 0; y < h; ++y) {
        const int inset = rowInset(y, h, n);
        if (w - 2 * inset > 0)
            region += QRect(inset, y, w - 2 * inset, 1);
    }
    return region;
}

} // namespace GdiShapes
