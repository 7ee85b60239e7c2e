#pragma once

#include "lettering/GlyphText.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <vector>

class QPainter;

// A transparent label that sizes itself to its text, draws only the characters,
// and treats "&" as the toolkit's labels do: a single "&" is hidden and underlines
// the next character, "&&" shows one "&". The cue separator LF CR is one line
// break, and each line is centred; given a wrap width, a line wider than that
// wraps at word boundaries. Outlined, each character gets a dark rim that keeps
// it readable over any picture.
//
// It draws only what its parent can show (and, for a label that moves sideways
// like the banner, a parent's width either side), so a text far larger than the
// window costs no more than one that fills it.
class MnemonicLabel : public QWidget
{
public:
    explicit MnemonicLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    void setTextColour(const QColor &colour);
    QColor textColour() const { return m_colour; }

    // Lines wider than width wrap at word boundaries; 0 leaves each line whole.
    void setWrapWidth(int width);
    int wrapWidth() const { return m_wrapWidth; }

    // The rim, in pixels, for a font of the given pixel size: about 2 at the
    // usual subtitle sizes, growing with the font, at least 1.
    static int outlineWidth(int fontPixelSize);
    static QColor outlineColour() { return Qt::black; }
    void setOutlined(bool outlined);
    bool outlined() const { return m_outlined; }
    // The rim around the text now; 0 when not outlined.
    int outline() const;

    // The pixels the text (with its rim) covers, in the label's coordinates; at
    // least those the parent shows.
    QRegion shownRegion() const;

    // What the label draws over area (label coordinates) on a transparent ground.
    QImage picture(const QRect &area) const;

    // The size the text needs; the label takes it whenever text or font change.
    QSize textSize() const;
    QSize sizeHint() const override { return textSize(); }

    // The text as drawn: LF CR and a lone CR become one line break.
    QString displayText() const;

    // Called when the text or font change the size the label needs.
    std::function<void()> onTextSizeChanged;
    // Called whenever what the label draws may have changed.
    std::function<void()> onShownChanged;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int textFlags() const;
    QString laidOutText() const;
    int lineWidth() const;
    // Large letters are laid out and drawn by GlyphText, smaller ones by Qt.
    bool largeLetters() const;
    const GlyphText &glyphs() const;
    QRect textBox() const;
    QRect visibleArea() const;
    void textSizeChanged();
    void drawnChanged();
    void makeDrawn() const;
    // The text in its colour (or in colour, when given) over area, a picture
    // pixel a cell of label pixels (the area then starts on a cell), else at the
    // given device ratio; the picture's offset is the area's top left. Drawn in
    // memory, when given, which the picture then shows.
    QImage drawText(const QRect &area, int cell, qreal ratio, std::vector<uchar> *memory = nullptr,
                    QColor colour = QColor()) const;
    // The rim over area. With text, also the text over at least the area, in
    // memory when given.
    QRegion rimShape(const QRect &area, QImage *text, std::vector<uchar> *memory) const;
    void paintDrawn(QPainter &painter, const QRegion &rim, const QImage &text) const;

    QString m_text;
    QColor m_colour = Qt::black;
    int m_wrapWidth = 0;
    // Laying text out is the costly part of drawing it, and the banner label
    // moves 25 times a second: keep the size and the drawn text until they change.
    mutable QSize m_size;
    mutable QString m_laidOut;
    mutable bool m_laidOutMade = false;
    mutable GlyphText m_glyphs;
    mutable bool m_glyphsMade = false;
    // What the parent shows of the label, and some: the text and its rim there.
    mutable QRect m_drawnArea;
    mutable bool m_drawnMade = false;
    mutable QImage m_textPicture; // shows m_pictureMemory
    mutable std::vector<uchar> m_pictureMemory;
    mutable QRegion m_rim;
    mutable QRegion m_region; // the text's own pixels, when not outlined
    mutable bool m_regionMade = false;
    bool m_outlined = false;
};
