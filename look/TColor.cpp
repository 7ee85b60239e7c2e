/*
 * Converts between TColor, whose low byte is red, and QColor, and blends colours towards white.
 * Every conversion to QColor and every blend first goes through ColorToRGB, so system colours are
 * accepted there too.
 */
#include "look/TColor.h"

#include "look/SystemColours.h"

#include <QGuiApplication>
#include <QPalette>

TColor ColorToRGB(TColor color)
{
    if ((color & 0xFF000000) != 0xFF000000)
        return color & 0x00FFFFFF;
    const std::optional<QPalette::ColorRole> role = SystemColours::roleOf(color);
    if (!role)
        return clBlack;
    return fromQColor(QGuiApplication::palette().color(QPalette::Active, *role));
}

QColor toQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

TColor fromQColor(const QColor &color)
{
    return TColor(color.red()) | TColor(color.green()) << 8 | TColor(color.blue()) << 16;
}

namespace {

// v is a hundred times the result: 240 at 20 % gives 24300, so 243. On a remainder of 50 the even
// neighbour wins: 253 at 25 % gives 25350 and becomes 254, while 254 at 50 % gives 25450 and stays
// 254.
quint32 blendChannel(quint32 c, quint32 percent)
{
    const quint32 v = 100 * c + (255 - c) * percent;
    const quint32 q = v / 100;
    const quint32 r = v % 100;
    return (r > 50 || (r == 50 && q % 2 == 1)) ? q + 1 : q;
}

} // namespace

TColor BlendToWhite(TColor color, quint8 percent)
{
    const TColor rgb = ColorToRGB(color);
    // Above 100 a channel could pass 255 and spill into the next one.
    const quint32 p = qMin<quint32>(percent, 100);
    return blendChannel(rgb & 0xFF, p) | blendChannel((rgb >> 8) & 0xFF, p) << 8
        | blendChannel((rgb >> 16) & 0xFF, p) << 16;
}
