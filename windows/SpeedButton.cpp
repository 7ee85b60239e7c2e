/*
 * Paints a flat push button by hand: the enter and leave events keep a hover flag, and painting
 * reads it with the pressed state to choose the frame and offsets.
 */
#include "windows/SpeedButton.h"

#include "look/SystemColours.h"

#include <QPainter>

SpeedButton::SpeedButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
}

void SpeedButton::setGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
}

void SpeedButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void SpeedButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void SpeedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    // isDown() also frames a press made without the pointer, as by the caption's mnemonic;
    // swapping the edge colours makes it look sunken.
    if (m_hovered || isDown()) {
        const bool down = isDown();
        p.setPen(down ? SystemColours::buttonShadow() : SystemColours::buttonHighlight());
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(down ? SystemColours::buttonHighlight() : SystemColours::buttonShadow());
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
    }
    const int shift = isDown() ? 1 : 0;
    // With a glyph the caption starts at 11 + 16 + 7 = 34, without one at 11; pressed, both move a
    // pixel right and down.
    int x = GlyphLeft;
    if (!m_glyph.isNull()) {
        p.drawPixmap(x + shift, (height() - 16) / 2 + shift, m_glyph);
        x += 16 + CaptionSpacing;
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.setFont(font());
    p.drawText(QRect(x + shift, shift, width() - x, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text());
}
