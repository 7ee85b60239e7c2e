#include "windows/TRPopupMenu.h"

#include "windows/SyncMenu.h"

void TRPopupMenu::Popup(int X, int Y)
{
    exec(QPoint(X, Y));
    if (OnHide)
        OnHide(this);
}

void TRPopupMenu::addRunItems(QAction *&pause, QAction *&separator1, QAction *&borders,
                              QAction *&separator2, QAction *&close)
{
    pause = addAction(QStringLiteral("&Pause"));
    pause->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Sync = new SyncMenu(this);
    addMenu(Sync);
    separator1 = addSeparator();
    borders = addAction(QStringLiteral("Show &borders"));
    borders->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    separator2 = addSeparator();
    close = addAction(QStringLiteral("&Close"));
    close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
}

QAction *TRPopupMenu::insertSeeThroughItem(QAction *before)
{
    auto *item = new QAction(QStringLiteral("See-through"), this);
    item->setCheckable(true);
    insertAction(before, item);
    return item;
}
