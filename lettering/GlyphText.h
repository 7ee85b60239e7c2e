#pragma once

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <QTransform>

#include <memory>

class QPainter;

// A label's text in large letters, laid out once and drawn from pictures of
// its letters kept between draws. Qt draws letters larger than 64 pixels from
// their outlines on every draw, some ten times the time of copying a picture:
// a band full of 72-point text took longer to draw than a cue tick allows.
//
// The text is shown as the labels show it: "&" hides itself and underlines the
// next character, "&&" is one "&", a line break starts a new line, each line is
// centred, and lines wider than the wrap width wrap at word boundaries.
class GlyphText
{
public:
    // Above this pixel size Qt draws letters from their outlines.
    static constexpr int LargestCachedByQt = 64;

    void setText(const QString &text, const QFont &font, int wrapWidth);
    // The size the lines need.
    QSize size() const { return m_size; }

    // Draws the lines from box's top, each centred in its width, in colour, at
    // the painter's scale (translation and scale only).
    void draw(QPainter &painter, const QRectF &box, const QColor &colour) const;

private:
    struct Letter
    {
        QImage picture; // in its colour
        QPoint offset;  // of its top left from the pen's place, in device pixels
    };
    const Letter &letter(const QRawFont &font, quint32 glyph, qreal scale, const QColor &colour) const;
    void drawDecorations(QPainter &painter, const QTransform &toDevice, const QGlyphRun &run, QPointF lineAt,
                         const QColor &colour) const;

    std::unique_ptr<QTextLayout> m_layout;
    QFont m_font;
    QSize m_size;
    mutable QHash<QString, Letter> m_letters;
    mutable qint64 m_letterPixels = 0;
};
