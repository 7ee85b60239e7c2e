/*
 * Fills the context menu of a run and shows it, waiting until it closes.
 */
#include "windows/TRPopupMenu.h"

#include "settings/BandKeys.h"
#include "windows/SyncMenu.h"

void TRPopupMenu::Popup(int X, int Y)
{
    exec(QPoint(X, Y));
    if (OnHide)
        OnHide(this);
}

// The caller's pointers are set here and mean nothing before the call; the menu owns the items.
void TRPopupMenu::addRunItems(QAction *&pause, QAction *&separator1, QAction *&borders,
                              QAction *&separator2, QAction *&close)
{
    pause = addAction(QStringLiteral("&Pause"));
    pause->setShortcut(QKeySequence(BandKeyCombination(BandKey::PausePlay)));
    Sync = new SyncMenu(this);
    addMenu(Sync);
    separator1 = addSeparator();
    borders = addAction(QStringLiteral("Show &borders"));
    borders->setShortcut(QKeySequence(BandKeyCombination(BandKey::Borders)));
    separator2 = addSeparator();
    close = addAction(QStringLiteral("&Close"));
    close->setShortcut(QKeySequence(BandKeyCombination(BandKey::Close)));
}

QAction *TRPopupMenu::insertSeeThroughItem(QAction *before)
{
    // insertAction does not take ownership, so the menu is made the parent and deletes the item.
    auto *item = new QAction(QStringLiteral("See-through"), this);
    item->setCheckable(true);
    insertAction(before, item);
    return item;
}
