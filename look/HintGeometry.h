#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

// Where a hint goes and how large it is, apart from any window.
namespace HintGeometry {

// Below and right of the pointer, as the toolkit's own tooltips sit.
constexpr QPoint PointerOffset{2, 16};
// The rounded corners of the hint's region and of its outline.
constexpr int CornerEllipse = 5;
// The base activation makes the window this much taller; the region hides it.
constexpr int BaseGrowth = 4;

// The rectangle proposed for a hint whose text measures textSize: the text
// with 6 pixels across and 2 down, at the pointer's offset.
QRect proposed(QPoint pointer, QSize textSize);

// Steps 1 and 3 of the activation. remoteFrame is the remote panel's outer
// rectangle while the main window is hidden, absent while it is visible.
QRect placed(const QRect &proposed, const std::optional<QRect> &remoteFrame, int spaceWidth,
             int twoSpacesWidth);

// The base activation: BaseGrowth taller, then moved to lie within the screen.
QRect shown(const QRect &placed, const QRect &screen);

} // namespace HintGeometry
