#pragma once

#include <QIcon>
#include <QPixmap>

// The program's own pictures, drawn when first needed; they travel inside the
// executable, so it runs from any folder.
namespace Pictures {

// The 16 x 16 menu images by their index in the main window's image list.
QIcon menuImage(int index);

QIcon fontButton();
QIcon goButton(); // with its own disabled picture
QIcon exitButton();
QIcon okButton();

// The program's icon at every size the build drew from its SVG; also the
// window icon of every window.
QIcon programIcon();

QPixmap splash(); // 180 x 108
QPixmap about();  // 80 x 59
QPixmap newVersion(); // 48 x 48

} // namespace Pictures
