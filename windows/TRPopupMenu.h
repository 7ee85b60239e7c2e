#pragma once

#include <QMenu>

#include <functional>

// A context menu that reports its closing: Popup opens it, returns once it has
// been dismissed (an item chosen or not), and then calls OnHide with the menu.
class SyncMenu;

class TRPopupMenu : public QMenu
{
public:
    explicit TRPopupMenu(QWidget *parent = nullptr) : QMenu(parent) {}

    std::function<void(QObject *sender)> OnHide;

    void Popup(int X, int Y);

    // The items of a run's context menu, which the overlay and the remote panel
    // share: pause, borders and close with their shortcuts, and two separators.
    void addRunItems(QAction *&pause, QAction *&separator1, QAction *&borders,
                     QAction *&separator2, QAction *&close);
    // The Sync submenu, right after the pause item.
    SyncMenu *Sync = nullptr;
    // The see-through item, checked while the band is see-through, before the given item.
    QAction *insertSeeThroughItem(QAction *before);
};
