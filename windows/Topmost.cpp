/*
 * Restacks widgets through Qt, ignoring null; raise also skips hidden windows, while setForeground
 * does not.
 */
#include "windows/Topmost.h"

#include <QWidget>

namespace Topmost {

void raise(QWidget *window)
{
    if (window && window->isVisible())
        window->raise();
}

void setForeground(QWidget *window)
{
    if (!window)
        return;
    window->raise();
    window->activateWindow();
}

} // namespace Topmost
