/*
 * Holds one table that ties each system colour to a palette role and a classic value, and answers
 * lookups in it. classicPalette writes the values into the roles; ColorToRGB later finds the role
 * through roleOf and reads the palette there, so both directions depend on the same rows.
 */
#include "look/SystemColours.h"

namespace {

struct SystemColour
{
    TColor color;
    QPalette::ColorRole role;
    QRgb classic;
};

// The values of the classic desktop's colour scheme.
constexpr SystemColour Table[] = {
    {clWindowText, QPalette::WindowText, qRgb(0, 0, 0)},
    {clHighlight, QPalette::Highlight, qRgb(0, 120, 215)},
    {clHighlightText, QPalette::HighlightedText, qRgb(255, 255, 255)},
    {clBtnFace, QPalette::Button, qRgb(240, 240, 240)},
    {clBtnShadow, QPalette::Dark, qRgb(160, 160, 160)},
    {clBtnText, QPalette::ButtonText, qRgb(0, 0, 0)},
    {clBtnHighlight, QPalette::Light, qRgb(255, 255, 255)},
    {cl3DDkShadow, QPalette::Shadow, qRgb(105, 105, 105)},
    {cl3DLight, QPalette::Midlight, qRgb(227, 227, 227)},
    {clInfoText, QPalette::ToolTipText, qRgb(0, 0, 0)},
    {clInfoBk, QPalette::ToolTipBase, qRgb(255, 255, 225)},
};

// Compares the whole value, high byte included, so a plain colour matches no row.
const SystemColour *find(TColor color)
{
    for (const SystemColour &c : Table) {
        if (c.color == color)
            return &c;
    }
    return nullptr;
}

} // namespace

namespace SystemColours {

std::optional<QPalette::ColorRole> roleOf(TColor color)
{
    if (const SystemColour *c = find(color))
        return c->role;
    return std::nullopt;
}

QColor classicValue(TColor color)
{
    const SystemColour *c = find(color);
    return QColor(c ? c->classic : qRgb(0, 0, 0));
}

QPalette classicPalette(QPalette base)
{
    // Without a colour group, setColor sets the active, inactive and disabled groups alike.
    for (const SystemColour &c : Table)
        base.setColor(c.role, QColor(c.classic));
    // The button face already has its row under Button, and roleOf can name one role per colour,
    // so Window is set apart from the table.
    base.setColor(QPalette::Window, classicValue(clBtnFace));
    return base;
}

} // namespace SystemColours
