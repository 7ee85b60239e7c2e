/*
 * Paints the program's icons and pictures in code, except for the program icon, which is read from
 * PNG resources. Small helpers compose the 16 x 16 button pictures from shapes, colours and a
 * letter, and the menu and button functions wrap them in icons that put off the painting until
 * first use. The larger pictures are painted anew at each call. Nothing is cached here between
 * calls.
 */
#include "windows/Pictures.h"

#include "windows/DrawnIconEngine.h"

#include "windows/Glyphs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

namespace Pictures {

namespace {

using Glyphs::drawn;

// A face of the given colours, with its outline darker than its fill.
void face(QPainter &p, const QColor &fill)
{
    // The pen and brush stay set for the shape the caller draws next. darker(140) divides the
    // brightness by 1.4, so a green of value 160 gets an outline of about 114.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(140));
    p.setBrush(fill);
}

// White text centred in rect, in the default face at a pixel size.
void whiteText(QPainter &p, const QRect &rect, int pixels, bool bold, const QString &text)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(rect, Qt::AlignCenter, text);
}

QPixmap letter(const QString &text, const QColor &fill, bool round)
{
    return drawn([&](QPainter &p) {
        face(p, fill);
        if (round)
            p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
        else
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        whiteText(p, QRect(0, 0, 16, 16), 11, true, text);
    });
}

// Outlined rectangles in one pen and brush.
QPixmap blocks(const QColor &pen, const QColor &brush, std::initializer_list<QRect> rects,
               const std::function<void(QPainter &)> &more = {})
{
    return drawn([&](QPainter &p) {
        p.setPen(pen);
        p.setBrush(brush);
        for (const QRect &rect : rects)
            p.drawRect(rect);
        // An empty function would throw when called, hence the test. The extra drawing starts with
        // the same pen and brush, so the door's knob changes only the brush and keeps the brown
        // outline.
        if (more)
            more(p);
    });
}

QPixmap folder()
{
    // With a one-pixel pen, drawRect reaches one pixel beyond the rectangle's size: the tab covers
    // rows 2 to 4 and the body rows 4 to 14, so they share the line at row 4.
    return blocks(QColor(170, 120, 20), QColor(250, 200, 70), {QRect(1, 4, 14, 10), QRect(1, 2, 6, 2)});
}

QPixmap triangle(const QColor &fill)
{
    return drawn([&](QPainter &p) {
        face(p, fill);
        p.drawPath(Glyphs::triangle({3, 2}, {14, 8}, {3, 14}));
    });
}

QPixmap door()
{
    return blocks(QColor(90, 60, 30), QColor(170, 110, 60), {QRect(3, 1, 9, 14)}, [](QPainter &p) {
        p.setBrush(QColor(250, 220, 80));
        p.drawEllipse(QPoint(10, 8), 1, 1);
    });
}

// An icon drawn at its first use (see DrawnIconEngine).
template<typename Draw>
QIcon drawnLater(Draw draw)
{
    // The icon takes ownership of the engine and deletes it.
    return QIcon(new DrawnIconEngine(draw));
}

} // namespace

QIcon menuImage(int index)
{
    // Indexes without a picture, such as 4 and 6, give a null icon. fontButton() and exitButton()
    // borrow entries 2 and 1, so renumbering here changes those buttons too.
    switch (index) {
    case 0: return drawnLater([] { return QIcon(letter(QStringLiteral("i"), QColor(40, 110, 210), true)); });
    case 1: return drawnLater([] { return QIcon(door()); });
    case 2: return drawnLater([] { return QIcon(letter(QStringLiteral("A"), QColor(120, 60, 170), false)); });
    case 3: return drawnLater([] { return QIcon(folder()); });
    case 5: return drawnLater([] { return QIcon(letter(QStringLiteral("?"), QColor(30, 140, 70), true)); });
    case 7: return drawnLater([] { return QIcon(triangle(QColor(30, 160, 60))); });
    default: return QIcon();
    }
}

QIcon fontButton()
{
    return menuImage(2);
}

QIcon goButton()
{
    return drawnLater([] {
        QIcon icon(triangle(QColor(30, 160, 60)));
        // Without a picture of its own for the disabled state, Qt would derive one from the green
        // triangle.
        icon.addPixmap(triangle(QColor(160, 160, 160)), QIcon::Disabled);
        return icon;
    });
}

QIcon exitButton()
{
    return menuImage(1);
}

QIcon okButton()
{
    return drawnLater([] { return QIcon(letter(QStringLiteral("\u2713"), QColor(30, 160, 60), true)); });
}

QPixmap splash()
{
    QPixmap pixmap(180, 108);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, 0, 108);
    sky.setColorAt(0, QColor(20, 30, 70));
    sky.setColorAt(1, QColor(70, 20, 90));
    // A new pixmap's contents are undefined, so this fill has to cover all of it before anything
    // else is drawn.
    p.fillRect(pixmap.rect(), sky);
    // The strip is left bare: the version and "loading" labels stand on it.
    p.fillRect(QRect(0, 66, 180, 30), Qt::black);
    whiteText(p, QRect(8, 50, 170, 14), 9, false, QStringLiteral("subtitles on top"));
    // The title sets its font and pen after whiteText(), which leaves its own small font and white
    // pen on the painter.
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
    // With a file for each size, Qt can pick a close match instead of scaling one picture. Both %1
    // marks take the same number, as in 16x16.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/com.quorvaline.QuorvalineLite.png").arg(size));
    return icon;
}

QPixmap about()
{
    return drawn([](QPainter &p) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The 64-pixel icon is shrunk to 56, hence the smooth scaling, and centred across: 12 + 56
        // + 12 = 80.
        p.drawPixmap(QRect(12, 1, 56, 56), programIcon().pixmap(64));
    }, 80, 59);
}

QPixmap newVersion()
{
    // A globe: the answer comes from the maker's web server, whatever it says.
    return drawn([](QPainter &p) {
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient's centre lies up and to the left of the globe's centre at (24, 24), which
        // makes the disc look lit from there. The farthest rim point is 10 + 21 = 31 away, within
        // the radius of 34.
        QRadialGradient blue(QPointF(18, 16), 34);
        blue.setColorAt(0, QColor(120, 185, 245));
        blue.setColorAt(1, QColor(20, 80, 170));
        p.setPen(QPen(QColor(15, 60, 130), 1.5));
        p.setBrush(blue);
        p.drawEllipse(QRectF(3, 3, 42, 42));
        p.setPen(QPen(QColor(255, 255, 255, 200), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(15, 3, 18, 42));
        p.drawLine(QPointF(24, 3.5), QPointF(24, 44.5));
        p.drawLine(QPointF(3.5, 24), QPointF(44.5, 24));
        // The two parallels lie 10 above and below the centre, where a circle of radius 21 is
        // about 18.5 wide to each side; ending 17 from the middle keeps them inside the rim.
        p.drawLine(QPointF(7, 14), QPointF(41, 14));
        p.drawLine(QPointF(7, 34), QPointF(41, 34));
    }, 48, 48);
}

} // namespace Pictures
