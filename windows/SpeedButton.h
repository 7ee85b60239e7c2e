#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A flat button with a 16 x 16 glyph and a caption: the glyph stands a fixed
// distance from the left edge and the caption a fixed distance after it. It shows
// a frame only while the pointer is over it, and a hand-shaped pointer.
class SpeedButton : public QAbstractButton
{
public:
    explicit SpeedButton(QWidget *parent = nullptr);

    void setGlyph(const QPixmap &glyph);
    QPixmap glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    static constexpr int GlyphLeft = 11;    // from the left edge
    static constexpr int CaptionSpacing = 7; // from the glyph to the caption

    QPixmap m_glyph;
    bool m_hovered = false;
};
