/*
 * Draws button pictures in code rather than loading them. drawn() supplies a transparent pixmap
 * and a painter to a callback and returns the result; pause and play reach it through sign, which
 * lays the disc first, while close uses it directly.
 */
#include "windows/Glyphs.h"

#include <QPainter>

namespace Glyphs {

namespace {

// A disc of the button's colour with a white sign on it.
QPixmap sign(const QColor &fill, const QColor &rim, const std::function<void(QPainter &)> &draw)
{
    return drawn([&](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(rim, 1));
        p.setBrush(fill);
        // The pen reaches half a pixel beyond the outline, so the rim spans 0 to 16 and is not cut
        // off in a picture 16 pixels wide.
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        // The callback inherits no pen and a white brush, so its shapes get exactly the size they
        // name.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        draw(p);
    });
}

} // namespace

QPixmap drawn(const std::function<void(QPainter &)> &draw, int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    draw(p);
    p.end();
    return pixmap;
}

QPainterPath triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    return path;
}

QPixmap pause()
{
    return sign(QColor(255, 140, 0), QColor(200, 90, 0), [](QPainter &p) {
        p.drawRect(QRectF(5, 4, 2, 8));
        p.drawRect(QRectF(9, 4, 2, 8));
    });
}

QPixmap play()
{
    return sign(QColor(30, 110, 230), QColor(20, 70, 170),
                [](QPainter &p) { p.drawPath(triangle({6, 4}, {12, 8}, {6, 12})); });
}

QPixmap close()
{
    return drawn([](QPainter &p) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        p.drawRect(0, 3, 12, 11);
        // The outline covers columns 0 to 12; the strip fills 1 to 11, just inside it.
        p.fillRect(1, 4, 11, 2, QColor(40, 90, 200));
        // Switched on only now: the box keeps sharp edges and the slanted strokes become smooth.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(220, 20, 20), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 1), QPointF(15, 6));
        p.drawLine(QPointF(15, 1), QPointF(10, 6));
    });
}

} // namespace Glyphs
