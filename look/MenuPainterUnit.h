#pragma once

// The menu painter's lifetime: the mark glyphs, the silhouette bitmap and the
// program's one MenuPainter, made once at start-up and freed, in that order,
// at exit. Windows made while it lives attach their menus to MenuPainter.
class MenuPainterUnit
{
public:
    MenuPainterUnit();
    ~MenuPainterUnit();
    MenuPainterUnit(const MenuPainterUnit &) = delete;
    MenuPainterUnit &operator=(const MenuPainterUnit &) = delete;
};
