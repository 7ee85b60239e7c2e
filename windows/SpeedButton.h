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
    void setGlyphMargins(int fromLeft, int toCaption);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap m_glyph;
    int m_margin = 11;
    int m_spacing = 7;
    bool m_hovered = false;
};
