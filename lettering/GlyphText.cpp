/*
 * Splits a label into lines once and then draws it as often as needed from stored letter pictures.
 * setText strips the "&" marks and builds the layout and size that draw reads, so draw does
 * nothing until setText has run. Under an even scale, draw works in device pixels: it skips lines
 * outside the picture, takes each glyph from letter, and has drawDecorations add the bars. Under
 * other transforms Qt draws the lines itself. The pictures outlive a change of text, since their
 * key holds nothing about the text.
 */
#include "lettering/GlyphText.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Letters larger than this are drawn from their outlines each time, as Qt
// draws them: few of them fit on a screen, and their pictures would be large.
constexpr int LargestKeptLetter = 512;
// The pictures kept, in pixels (four bytes each); past that they are dropped
// and drawn again as needed.
constexpr qint64 KeptPixels = 8 * 1024 * 1024;
// The width of a line that never wraps.
constexpr qreal Unbounded = 1.0e6;

} // namespace

void GlyphText::setText(const QString &text, const QFont &font, int wrapWidth)
{
    // A single "&" goes and underlines what follows it; "&&" is one "&".
    QString plain;
    plain.reserve(text.size());
    QList<QTextLayout::FormatRange> underlined;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        // "S&ave && go" becomes "Save & go" with an underline of length 1 at position 1, counted
        // in the stripped text. A lone "&" at the very end is dropped.
        if (c == u'&') {
            if (++i == text.size())
                break;
            c = text.at(i);
            if (c != u'&') {
                QTextLayout::FormatRange range;
                range.start = int(plain.size());
                range.length = 1;
                range.format.setFontUnderline(true);
                underlined << range;
            }
        }
        // QTextLayout breaks a line at the line separator character, not at a plain newline.
        plain += c == u'\n' ? QChar(QChar::LineSeparator) : c;
    }
    m_font = font;
    m_layout = std::make_unique<QTextLayout>(plain, font);
    QTextOption option;
    option.setWrapMode(wrapWidth > 0 ? QTextOption::WordWrap : QTextOption::NoWrap);
    // Absolute left keeps right-to-left text at x = 0 too; aligned right in an unwrapped line, it
    // would sit at the far end of the unbounded width.
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute); // each line is centred when drawn
    m_layout->setTextOption(option);
    m_layout->setFormats(underlined);
    const qreal leading = std::max(0.0, QFontMetricsF(font).leading());
    qreal y = 0;
    qreal width = 0;
    m_layout->beginLayout();
    for (int n = 0;; ++n) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : Unbounded);
        if (n > 0)
            y += leading;
        // With a height of 20.4 and a leading of 1.5, the second line starts at 22 rather than
        // 21.9. Leading goes only between lines, so none is counted above the first or below the
        // last.
        y = std::ceil(y); // lines on whole pixels
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    m_layout->endLayout();
    m_size = QSize(int(std::ceil(width)), int(std::ceil(y)));
}

void GlyphText::draw(QPainter &painter, const QRectF &box, const QColor &colour) const
{
    if (!m_layout)
        return;
    const QTransform toDevice = painter.worldTransform();
    // Stored letters are upright and scaled by one factor, so rotation, shear or unequal scales
    // cannot use them.
    const bool plainScale = toDevice.type() <= QTransform::TxScale && qFuzzyCompare(toDevice.m11(), toDevice.m22());
    const qreal scale = toDevice.m11();
    painter.save();
    // From here positions go through toDevice by hand, so that letter pictures are copied pixel
    // for pixel and not scaled a second time. The restore at the end brings the caller's transform
    // back.
    if (plainScale)
        painter.resetTransform();
    painter.setPen(colour);
    // Only the lines that reach the picture: a cue taller than the screen has
    // many that do not.
    const QRectF picture = painter.device() ? QRectF(0, 0, painter.device()->width(), painter.device()->height())
                                            : QRectF();
    for (int i = 0; i < m_layout->lineCount(); ++i) {
        const QTextLine line = m_layout->lineAt(i);
        const QPointF lineAt(box.left() + (box.width() - line.naturalTextWidth()) / 2, box.top());
        const QRectF lineBox(lineAt + line.position(), QSizeF(line.naturalTextWidth(), line.height()));
        // Letters reach a little beyond their line: a line's height either side.
        if (plainScale && !picture.isEmpty()
            && !toDevice.mapRect(lineBox.adjusted(-line.height(), -line.height(), line.height(), line.height()))
                    .intersects(picture))
            continue;
        if (!plainScale) {
            line.draw(&painter, lineAt);
            continue;
        }
        for (const QGlyphRun &run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            // The limit applies to the size on the device: a 300-pixel font is kept at scale 1,
            // but at scale 2 it makes 600 and is drawn from outlines.
            const bool kept = font.pixelSize() * scale <= LargestKeptLetter;
            for (qsizetype k = 0; k < glyphs.size(); ++k) {
                const QPointF pen = toDevice.map(lineAt + positions[k]);
                if (kept) {
                    // Use the reference before the next call to letter, which may clear or
                    // rearrange the hash it points into.
                    const Letter &shape = letter(font, glyphs[k], scale, colour);
                    if (!shape.picture.isNull())
                        painter.drawImage(QPoint(qRound(pen.x()), qRound(pen.y())) + shape.offset, shape.picture);
                } else {
                    painter.setRenderHint(QPainter::Antialiasing);
                    const QPainterPath path = font.pathForGlyph(glyphs[k]);
                    painter.fillPath(QTransform(scale, 0, 0, scale, pen.x(), pen.y()).map(path), colour);
                }
            }
            // Glyph outlines hold no underline, so the bars are drawn apart, run by run; a
            // character with its own underline format comes in its own run.
            drawDecorations(painter, toDevice, run, lineAt, colour);
        }
    }
    painter.restore();
}

void GlyphText::drawDecorations(QPainter &painter, const QTransform &toDevice, const QGlyphRun &run,
                                QPointF lineAt, const QColor &colour) const
{
    if (!run.underline() && !run.strikeOut() && !run.overline())
        return;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty())
        return;
    const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
    // Starting from the opposite extremes lets the first glyph set both ends, and the bar spans
    // the run in whatever order its glyphs come.
    qreal left = std::numeric_limits<qreal>::max();
    qreal right = std::numeric_limits<qreal>::lowest();
    for (qsizetype k = 0; k < glyphs.size(); ++k) {
        left = std::min(left, positions[k].x());
        right = std::max(right, positions[k].x() + advances.value(k).x());
    }
    const QFontMetricsF metrics(m_font);
    const qreal thickness = std::max(1.0, metrics.lineWidth());
    const qreal baseline = positions.first().y();
    // Offsets count downwards from the baseline. The font gives the strike-out and overline
    // positions as distances above it, hence their minus signs below.
    const auto bar = [&](qreal below) {
        const QRectF line(lineAt + QPointF(left, baseline + below), QSizeF(right - left, thickness));
        painter.fillRect(toDevice.mapRect(line), colour);
    };
    if (run.underline())
        bar(metrics.underlinePos());
    if (run.strikeOut())
        bar(-metrics.strikeOutPos());
    if (run.overline())
        bar(-metrics.overlinePos());
}

// The key names what the picture depends on: face, size, glyph, scale and colour. A change in one
// of them makes a new picture beside the old one.
const GlyphText::Letter &GlyphText::letter(const QRawFont &font, quint32 glyph, qreal scale,
                                           const QColor &colour) const
{
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                            .arg(font.familyName(), font.styleName())
                            .arg(font.pixelSize())
                            .arg(glyph)
                            .arg(scale)
                            .arg(colour.rgba());
    const auto found = m_letters.constFind(key);
    if (found != m_letters.constEnd())
        return *found;
    // Tested before adding, so the total may pass the limit by the last letter added. Everything
    // goes at once, and the count must return to zero with it.
    if (m_letterPixels > KeptPixels) {
        m_letters.clear();
        m_letterPixels = 0;
    }
    Letter shape;
    const QPainterPath path = QTransform::fromScale(scale, scale).map(font.pathForGlyph(glyph));
    if (!path.isEmpty()) {
        // Rounded outwards, with a pixel more on each side for the antialiased edge.
        const QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
        shape.picture = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        shape.picture.fill(Qt::transparent);
        QPainter painter(&shape.picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // Moves the outline's corner to the picture's 0, 0; the offset undoes this when drawing.
        // Bounds starting at (2, -40) put the picture 2 right of the pen and 40 above it.
        painter.translate(-bounds.topLeft());
        painter.fillPath(path, colour);
        shape.offset = bounds.topLeft();
        m_letterPixels += qint64(bounds.width()) * bounds.height();
    }
    // A glyph without an outline, such as a space, is stored with a null picture too, so it is
    // looked up next time and draw skips it.
    return *m_letters.insert(key, shape);
}
