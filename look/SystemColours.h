#pragma once

#include "look/TColor.h"

#include <QColor>
#include <QPalette>

#include <optional>

// The system colour table: each system colour the program draws in, the palette
// role that holds it, and its value on the classic desktop. Start-up puts the
// values into the application palette (classicPalette), and the windows and the
// menu painter alike look a system colour up there (toQColor), so a window's
// face and the gutter the painter blends from the button face start from one
// colour, whatever the style's own palette says.
namespace SystemColours {

// The palette role that holds a system colour; nothing for a plain colour or a
// system colour the table does not hold.
std::optional<QPalette::ColorRole> roleOf(TColor color);

// The classic value of a system colour of the table; black for any other.
QColor classicValue(TColor color);

// base with every colour of the table at its classic value, and the window
// face (of dialogs, too) the button face, as on the classic desktop.
QPalette classicPalette(QPalette base);

inline QColor buttonFace() { return toQColor(clBtnFace); }
inline QColor light3D() { return toQColor(cl3DLight); }
inline QColor buttonHighlight() { return toQColor(clBtnHighlight); }
inline QColor buttonShadow() { return toQColor(clBtnShadow); }

} // namespace SystemColours
