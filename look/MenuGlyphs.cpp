/*
 * Builds the 12 x 12 check and radio marks as two-colour bitmaps and paints bitmaps with parts
 * left see-through. DrawGlyphMask reads the shared GlyphMask, so that must be filled before the
 * call, while the other two functions work on the image they are handed.
 */
#include "look/MenuGlyphs.h"

#include <QPainter>

#include <array>

QImage CheckGlyph;
QImage RadioGlyph;
QImage GlyphMask;

namespace {

constexpr std::array<QPoint, 18> CheckPoints{{{2, 6}, {3, 7}, {4, 8}, {5, 9}, {6, 8}, {7, 7}, {3, 6}, {4, 7},
                                              {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4}, {10, 3}, {11, 2},
                                              {3, 5}, {4, 6}, {5, 7}}};
constexpr std::array<QPoint, 24> RadioPoints{{{3, 5}, {3, 6}, {4, 7}, {5, 8}, {6, 8}, {7, 7}, {8, 6}, {8, 5},
                                              {7, 4}, {6, 3}, {5, 3}, {4, 4}, {4, 5}, {4, 6}, {5, 7}, {6, 7},
                                              {7, 6}, {7, 5}, {6, 4}, {5, 4}, {5, 5}, {5, 6}, {6, 6}, {6, 5}}};

} // namespace

void BuildMarkGlyph(QImage &bitmap, bool radio)
{
    // One bit a pixel: the fill sets index 1, white, and the mark's points are set to index 0,
    // black.
    bitmap = QImage(12, 12, QImage::Format_Mono);
    bitmap.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    bitmap.fill(1);
    auto set = [&bitmap](const auto &points) {
        for (const QPoint &point : points)
            bitmap.setPixel(point, 0);
    };
    if (radio)
        set(RadioPoints);
    else
        set(CheckPoints);
}

void DrawGlyphMask(QPainter &canvas, TColor color, int x, int y)
{
    QImage paint(GlyphMask.size(), QImage::Format_ARGB32);
    paint.fill(Qt::transparent);
    const QRgb ink = toQColor(color).rgb();
    // Only pure black in the mask takes the colour; the rest stays transparent. An empty mask has
    // no rows and paints nothing.
    for (int row = 0; row < GlyphMask.height(); ++row)
        for (int col = 0; col < GlyphMask.width(); ++col)
            if (qGray(GlyphMask.pixel(col, row)) == 0)
                paint.setPixel(col, row, ink);
    canvas.drawImage(x, y, paint);
}

void DrawTransparent(QPainter &canvas, int x, int y, const QImage &bitmap)
{
    if (bitmap.isNull())
        return;
    QImage keyed = bitmap.convertToFormat(QImage::Format_ARGB32);
    // The bottom left pixel names the see-through colour, and every pixel equal to it is cleared
    // wherever it lies, inside the drawing too. The work is done on a converted copy, so the
    // caller's bitmap stays as it was.
    const QRgb key = keyed.pixel(0, keyed.height() - 1);
    for (int row = 0; row < keyed.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(keyed.scanLine(row));
        for (int col = 0; col < keyed.width(); ++col)
            if (line[col] == key)
                line[col] = 0;
    }
    canvas.drawImage(x, y, keyed);
}
