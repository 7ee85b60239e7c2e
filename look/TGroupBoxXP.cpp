/*
 * Paints a group box in two steps: the style's frame with the caption's rectangle cut out, then
 * the caption into the gap. captionRect is the base of the geometry: frameRect takes its top from
 * the caption's height, and paintEvent uses the same rectangle for the cut and for the text. When
 * the style is Qt's "windows", QGroupBox does the painting.
 */
#include "look/TGroupBoxXP.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

bool TGroupBoxXP::stylesEnabled() const
{
    return style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) != 0;
}

QRect TGroupBoxXP::captionRect() const
{
    const QFontMetrics fm(font());
    // The height stays even without a title, so the frame's top does not depend on there being
    // one; the zero width cuts no gap.
    if (title().isEmpty())
        return QRect(0, 0, 0, fm.height());
    const QSize extent(fm.horizontalAdvance(title()), fm.height());
    QRect c(QPoint(0, 0), extent);
    // Right to left, a caption 50 wide in a box 200 wide starts at 142 and ends 8 short of the
    // right edge.
    if (layoutDirection() == Qt::RightToLeft)
        c.translate(width() - 8 - extent.width(), 0);
    else
        c.translate(8, 0);
    return c;
}

QRect TGroupBoxXP::frameRect() const
{
    QRect f = rect();
    f.setTop(captionRect().height() / 2);
    return f;
}

int TGroupBoxXP::styleFrameInset(const QStyleOptionFrame &frame) const
{
    // Some styles (Fusion) set the frame below the top of the rectangle they
    // are given, to leave room for a caption of their own placing; that inset
    // is measured on a probe and taken back.
    QImage probe(frame.rect.size(), QImage::Format_ARGB32_Premultiplied);
    // On a transparent ground the first row with any alpha is where the style's frame begins. If
    // nothing was drawn, the inset is 0.
    probe.fill(Qt::transparent);
    QStyleOptionFrame atOrigin = frame;
    atOrigin.rect.moveTo(0, 0);
    {
        QPainter p(&probe);
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &atOrigin, &p, this);
    }
    for (int y = 0; y < probe.height(); ++y)
        for (int x = 0; x < probe.width(); ++x)
            if (qAlpha(probe.pixel(x, y)) != 0)
                return y;
    return 0;
}

void TGroupBoxXP::paintEvent(QPaintEvent *event)
{
    if (!stylesEnabled()) {
        QGroupBox::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setFont(font());
    const QRect caption = captionRect();

    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = frameRect();
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.features = QStyleOptionFrame::None;
    // With the frame due at 8 and a measured inset of 5, the style is handed a top of 3 and its
    // line comes out at 8.
    frame.rect.setTop(frame.rect.top() - styleFrameInset(frame));
    p.setClipRegion(QRegion(rect()) - QRegion(caption));
    style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &p, this);
    // The caption lies wholly in the area cut from the clip, so it would not show with clipping
    // still on.
    p.setClipping(false);

    if (!title().isEmpty())
        style()->drawItemText(&p, caption, Qt::AlignLeft | Qt::AlignTop, palette(), isEnabled(), title(),
                              QPalette::WindowText);
}
