#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where the main window goes at start-up: at the recorded place, unless the
// user could not reach its title bar there (a monitor since unplugged, a
// coordinate far off every screen); then centred.
class WindowPlacement
{
public:
    // The strip along the top of the window's frame that the user drags.
    static constexpr int TitleBarHeight = 20;
    // The least of the title bar that must lie on one screen to be grabbed.
    static constexpr int GripWidth = 32;
    static constexpr int GripHeight = 10;

    // topLeft and outer: the frame's corner and size; screens: every screen's
    // rectangle on the desktop.
    static QPoint reachable(QPoint topLeft, QSize outer, const QList<QRect> &screens, QPoint centred);
};
