/*
 * Tests the title bar against each screen separately, so parts on two screens never add up.
 */
#include "settings/WindowPlacement.h"

#include <algorithm>

QPoint WindowPlacement::reachable(QPoint topLeft, QSize outer, const QList<QRect> &screens, QPoint centred)
{
    const QRect titleBar(topLeft, QSize(outer.width(), TitleBarHeight));
    // A window 20 wide, narrower than the grip, must show all 20.
    const int gripWidth = std::min(GripWidth, outer.width());
    const bool onAScreen = std::any_of(screens.begin(), screens.end(), [&](const QRect &screen) {
        const QRect part = screen.intersected(titleBar);
        return part.width() >= gripWidth && part.height() >= GripHeight;
    });
    return onAScreen ? topLeft : centred;
}
