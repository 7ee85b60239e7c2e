#pragma once

#include <QPainterPath>
#include <QPixmap>

#include <functional>

class QPainter;

// The 16 x 16 pictures of the remote panel's buttons.
namespace Glyphs {

QPixmap pause(); // an orange disc with two white bars
QPixmap play();  // a blue disc with a white triangle pointing right
QPixmap close(); // a small window with a red cross at its top right

// What the program's pictures are drawn with: a transparent picture of the
// given size (16 x 16 by default) painted by draw, and a closed triangle.
QPixmap drawn(const std::function<void(QPainter &)> &draw, int width = 16, int height = 16);
QPainterPath triangle(QPointF a, QPointF b, QPointF c);

} // namespace Glyphs
