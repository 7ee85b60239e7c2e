/*
 * Supplies the program's small pictures, drawn with QPainter when asked for; only the program icon
 * is read from image files, in the Qt resources. The menu and the buttons take their pictures from
 * the same few drawing helpers, so a command looks alike in both places. Nothing is cached: each
 * call draws or loads anew. Pixmaps need a running QGuiApplication, so none of this may be called
 * before one exists.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace Pictures {

namespace {

QPixmap canvas(int w, int h)
{
    QPixmap pixmap(w, h);
    // A new pixmap's contents are undefined, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap letter(const QString &text, const QColor &fill, bool round)
{
    QPixmap pixmap = canvas(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(140));
    p.setBrush(fill);
    if (round)
        p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    else
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, text);
    return pixmap;
}

QPixmap folder()
{
    QPixmap pixmap = canvas(16, 16);
    QPainter p(&pixmap);
    p.setPen(QColor(170, 120, 20));
    p.setBrush(QColor(250, 200, 70));
    p.drawRect(1, 4, 14, 10);
    // Without antialiasing the outline reaches one pixel past the given size: this tab covers rows
    // 2 to 4, and its lower edge falls on the top edge of the body, at row 4.
    p.drawRect(1, 2, 6, 2);
    return pixmap;
}

QPixmap triangle(const QColor &fill)
{
    QPixmap pixmap = canvas(16, 16);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(3, 2);
    path.lineTo(14, 8);
    path.lineTo(3, 14);
    path.closeSubpath();
    p.setPen(fill.darker(140));
    p.setBrush(fill);
    p.drawPath(path);
    return pixmap;
}

QPixmap door()
{
    QPixmap pixmap = canvas(16, 16);
    QPainter p(&pixmap);
    p.setPen(QColor(90, 60, 30));
    p.setBrush(QColor(170, 110, 60));
    p.drawRect(3, 1, 9, 14);
    p.setBrush(QColor(250, 220, 80));
    p.drawEllipse(QPoint(10, 8), 1, 1);
    return pixmap;
}

} // namespace

QIcon menuImage(int index)
{
    switch (index) {
    case 0: return QIcon(letter(QStringLiteral("i"), QColor(40, 110, 210), true));
    case 1: return QIcon(door());
    case 2: return QIcon(letter(QStringLiteral("A"), QColor(120, 60, 170), false));
    case 3: return QIcon(folder());
    case 5: return QIcon(letter(QStringLiteral("?"), QColor(30, 140, 70), true));
    case 7: return QIcon(triangle(QColor(30, 160, 60)));
    // An unlisted number, such as 4 or 6, gives a null icon, not an error.
    default: return QIcon();
    }
}

QIcon fontButton()
{
    return menuImage(2);
}

QIcon goButton()
{
    QIcon icon(triangle(QColor(30, 160, 60)));
    // With its own grey triangle the disabled button does not depend on the style's way of greying
    // the green one.
    icon.addPixmap(triangle(QColor(160, 160, 160)), QIcon::Disabled);
    return icon;
}

QIcon exitButton()
{
    return menuImage(1);
}

QIcon okButton()
{
    return QIcon(letter(QStringLiteral("\u2713"), QColor(30, 160, 60), true));
}

QPixmap splash()
{
    QPixmap pixmap(180, 108);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, 0, 108);
    sky.setColorAt(0, QColor(20, 30, 70));
    sky.setColorAt(1, QColor(70, 20, 90));
    // Covers the whole pixmap, which was not cleared, so it must come before the band and the
    // texts.
    p.fillRect(pixmap.rect(), sky);
    p.fillRect(QRect(0, 66, 180, 30), Qt::black);
    p.setPen(Qt::white);
    QFont font;
    font.setPixelSize(9);
    p.setFont(font);
    p.drawText(QRect(0, 66, 180, 30), Qt::AlignCenter, QStringLiteral("subtitles on top"));
    QFont title;
    title.setPixelSize(20);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(255, 206, 106));
    p.drawText(QRect(8, 22, 170, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvaline"));
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    // The single arg call fills both %1 marks, so 16 gives 16x16. QIcon then picks the nearest of
    // the six sizes for each use.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/com.quorvaline.QuorvalineLite.png").arg(size));
    return icon;
}

QPixmap about()
{
    QPixmap pixmap = canvas(80, 59);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Scaled down from 64 to 56 and centred across: 12 + 56 + 12 = 80.
    p.drawPixmap(QRect(12, 1, 56, 56), programIcon().pixmap(64));
    return pixmap;
}

} // namespace Pictures
