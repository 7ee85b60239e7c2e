#pragma once

class QWidget;

// Keeping windows in the always-on-top band. Windows are created with
// Qt::WindowStaysOnTopHint; these re-assert their place, again and again, since
// another always-on-top window may have come above them.
namespace Topmost {

// Raises the window to the top of the band without moving, sizing or activating it.
void raise(QWidget *window);

// Brings the window to the foreground and gives it the input focus.
void setForeground(QWidget *window);

} // namespace Topmost
