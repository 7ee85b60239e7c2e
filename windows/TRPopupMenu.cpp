#include "windows/TRPopupMenu.h"

void TRPopupMenu::Popup(int X, int Y)
{
    exec(QPoint(X, Y));
    if (OnHide)
        OnHide(this);
}
