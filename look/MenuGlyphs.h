#pragma once

#include "look/TColor.h"

#include <QImage>

class QPainter;

// The bitmaps that every menu painter draws with: made once at start-up, freed
// at exit. The two marks are 12 x 12, white with the mark's pixels black;
// GlyphMask receives the silhouette of one image at a time.
extern QImage CheckGlyph;
extern QImage RadioGlyph;
extern QImage GlyphMask;

// A 12 x 12 monochrome mark: the dot (Radio) or the tick.
void BuildMarkGlyph(QImage &bitmap, bool radio);

// Paints every black pixel of GlyphMask in `color` at (x, y) and leaves the
// canvas as it is under the white ones.
void DrawGlyphMask(QPainter &canvas, TColor color, int x, int y);

// Draws the bitmap with the colour of its bottom-left pixel keyed out.
void DrawTransparent(QPainter &canvas, int x, int y, const QImage &bitmap);
