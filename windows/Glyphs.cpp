#include "windows/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace Glyphs {

namespace {

QPixmap blank()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void disc(QPainter &p, const QColor &fill, const QColor &rim)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(rim, 1));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
}

} // namespace

QPixmap pause()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    disc(p, QColor(255, 140, 0), QColor(200, 90, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 4, 2, 8));
    p.drawRect(QRectF(9, 4, 2, 8));
    return pixmap;
}

QPixmap play()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    disc(p, QColor(30, 110, 230), QColor(20, 70, 170));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    QPainterPath triangle;
    triangle.moveTo(6, 4);
    triangle.lineTo(12, 8);
    triangle.lineTo(6, 12);
    triangle.closeSubpath();
    p.drawPath(triangle);
    return pixmap;
}

QPixmap close()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setPen(QColor(60, 60, 60));
    p.setBrush(Qt::white);
    p.drawRect(0, 3, 12, 11);
    p.fillRect(1, 4, 11, 2, QColor(40, 90, 200));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 20, 20), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 1), QPointF(15, 6));
    p.drawLine(QPointF(15, 1), QPointF(10, 6));
    return pixmap;
}

} // namespace Glyphs
