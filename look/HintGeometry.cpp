/*
 * Computes a hint's rectangle in three stages, each fed by the one before: proposed from pointer
 * and text, placed beside the remote panel if there is one, then shown within the screen.
 */
#include "look/HintGeometry.h"

namespace HintGeometry {

QRect proposed(QPoint pointer, QSize textSize)
{
    return QRect(pointer + PointerOffset, textSize + QSize(6, 2));
}

QRect placed(const QRect &proposed, const std::optional<QRect> &remoteFrame, int spaceWidth,
             int twoSpacesWidth)
{
    int dx = 0;
    int dy = 0;
    // The hint's left edge lands 3 pixels past the frame: a frame at 100, 200 wide, gives 303. Its
    // height still follows the pointer, 10 pixels up.
    if (remoteFrame) {
        dx = remoteFrame->left() + remoteFrame->width() + 3 - proposed.left();
        dy = 10;
    }
    // Left, top, right, bottom with right and bottom exclusive, as the rules count.
    const int left = proposed.left() + dx;
    const int top = proposed.top() - dy;
    const int right = proposed.left() + proposed.width() + spaceWidth + dx;
    const int bottom = proposed.top() + proposed.height() + twoSpacesWidth - dy;
    return QRect(left, top, right - left, bottom - top);
}

QRect shown(const QRect &placed, const QRect &screen)
{
    // Left and top are corrected last, so a hint larger than the screen keeps its top left corner
    // visible.
    QRect r = placed.adjusted(0, 0, 0, BaseGrowth);
    if (r.right() > screen.right())
        r.moveRight(screen.right());
    if (r.bottom() > screen.bottom())
        r.moveBottom(screen.bottom());
    if (r.left() < screen.left())
        r.moveLeft(screen.left());
    if (r.top() < screen.top())
        r.moveTop(screen.top());
    return r;
}

} // namespace HintGeometry
