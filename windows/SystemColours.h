#pragma once

#include <QColor>

// The system colours the windows are drawn in, as the classic desktop defines them.
namespace SystemColours {

inline QColor buttonFace() { return QColor(240, 240, 240); }
inline QColor light3D() { return QColor(227, 227, 227); }
inline QColor buttonHighlight() { return QColor(255, 255, 255); }
inline QColor buttonShadow() { return QColor(160, 160, 160); }
inline QColor darkShadow() { return QColor(105, 105, 105); }

} // namespace SystemColours

// A colour from a 0x00BBGGRR value.
inline QColor colourFromBgr(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
