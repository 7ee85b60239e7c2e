/*
 * Fills the shared glyph images and creates the painter on construction; destruction empties the
 * images, deletes the painter and nulls its pointer.
 */
#include "look/MenuPainterUnit.h"

#include "look/MenuGlyphs.h"
#include "look/TXPMenu.h"

MenuPainterUnit::MenuPainterUnit()
{
    BuildMarkGlyph(CheckGlyph, false);
    BuildMarkGlyph(RadioGlyph, true);
    // A placeholder until the first silhouette, which replaces it with an image of its own size.
    GlyphMask = QImage(1, 1, QImage::Format_Mono);
    MenuPainter = new TXPMenu;
}

MenuPainterUnit::~MenuPainterUnit()
{
    GlyphMask = QImage();
    CheckGlyph = QImage();
    RadioGlyph = QImage();
    delete MenuPainter;
    MenuPainter = nullptr;
}
