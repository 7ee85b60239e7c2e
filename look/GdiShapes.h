#pragma once

#include <QColor>
#include <QPoint>
#include <QRegion>
#include <QVector>

class QPainter;

// Pixel-exact shapes as the drawing rules give them: rectangles are left, top,
// right, bottom with right and bottom exclusive; nothing is antialiased.
namespace GdiShapes {

// Only the brush: every pixel of (l, t, r, b).
void fillRect(QPainter &p, int l, int t, int r, int b, const QColor &brush);

// A one-pixel outline in the pen just inside the bounds, the inside in the
// brush. Corner ellipse n x n; 0 gives square corners.
void outlinedRect(QPainter &p, int l, int t, int r, int b, const QColor &pen, const QColor &brush,
                  int n = 0);

// The outline of outlinedRect alone, with the inside left as it is.
void roundOutline(QPainter &p, int l, int t, int r, int b, int n, const QColor &pen);

// Every pixel from `from` towards `to`, leaving out `to` itself.
void lineTo(QPainter &p, QPoint from, QPoint to, const QColor &pen);

// How far row `row` of a w x h rectangle with an n x n corner ellipse starts
// in from each side: a corner pixel belongs to the shape when its centre lies
// within the ellipse.
int rowInset(int row, int h, int n);

// The pixels of a w x h rectangle at the origin with n x n rounded corners.
QRegion roundRectRegion(int w, int h, int n);

} // namespace GdiShapes
