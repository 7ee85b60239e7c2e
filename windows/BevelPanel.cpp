/*
 * Paints a frame of up to two one-pixel rings with a border between them, working inward from the
 * widget's edge. setBevels stores the frame and reserves its width as contents margins, which
 * keeps a layout's children off it. The setters only record values and ask for a repaint;
 * paintEvent does the drawing.
 */
#include "windows/BevelPanel.h"

#include "look/SystemColours.h"

#include <QPainter>

namespace {

// Light from the top left makes a ring look raised, and swapped colours make it look lowered. The
// bottom and right lines come last and so own the corners they share with the others.
void drawBevel(QPainter &p, QRect r, BevelPanel::Bevel bevel)
{
    if (bevel == BevelPanel::Bevel::None)
        return;
    const bool raised = bevel == BevelPanel::Bevel::Raised;
    const QColor topLeft = raised ? SystemColours::buttonHighlight() : SystemColours::buttonShadow();
    const QColor bottomRight = raised ? SystemColours::buttonShadow() : SystemColours::buttonHighlight();
    p.setPen(topLeft);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(bottomRight);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
}

} // namespace

BevelPanel::BevelPanel(QWidget *parent) : QWidget(parent) {}

void BevelPanel::setBevels(Bevel outer, Bevel inner, int borderWidth)
{
    m_outer = outer;
    m_inner = inner;
    m_borderWidth = borderWidth;
    const int w = frameWidth();
    setContentsMargins(w, w, w, w);
    update();
}

void BevelPanel::setColour(const QColor &colour)
{
    m_colour = colour;
    update();
}

int BevelPanel::frameWidth() const
{
    // Two visible bevels around a border of 2 give 1 + 2 + 1 = 4.
    return (m_outer != Bevel::None ? 1 : 0) + m_borderWidth + (m_inner != Bevel::None ? 1 : 0);
}

void BevelPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_colour.isValid())
        p.fillRect(rect(), m_colour);
    QRect r = rect();
    drawBevel(p, r, m_outer);
    // Only a visible outer ring takes up a pixel, in step with frameWidth.
    if (m_outer != Bevel::None)
        r.adjust(1, 1, -1, -1);
    r.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    drawBevel(p, r, m_inner);
}
