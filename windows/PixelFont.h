#pragma once

#include <QFont>
#include <QString>

// The windows are laid out in pixels, so their fonts are sized in pixels too.
inline QFont pixelFont(const QString &family, int pixels, bool bold = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The face the windows were designed in.
inline QFont tahoma(int pixels, bool bold = false)
{
    return pixelFont(QStringLiteral("Tahoma"), pixels, bold);
}
