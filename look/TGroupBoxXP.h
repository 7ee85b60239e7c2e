#pragma once

#include <QGroupBox>

class QStyleOptionFrame;

// A group box that paints its frame and caption through the active style,
// the caption 8 pixels in from the left (or the right, right to left) and the
// frame's top at half the caption's height.
class TGroupBoxXP : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

    // Whether the active style draws the group-box element; Qt's classic
    // "Windows" style stands for a desktop with visual styles off.
    bool stylesEnabled() const;

    // Where the caption goes, and the rectangle the frame is drawn in.
    QRect captionRect() const;
    QRect frameRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int styleFrameInset(const QStyleOptionFrame &frame) const;
};
