#pragma once

#include <QPixmap>

// The 16 x 16 pictures of the remote panel's buttons.
namespace Glyphs {

QPixmap pause(); // an orange disc with two white bars
QPixmap play();  // a blue disc with a white triangle pointing right
QPixmap close(); // a small window with a red cross at its top right

} // namespace Glyphs
