#pragma once

#include <QMenu>

#include <functional>

// A context menu that reports its closing: Popup opens it, returns once it has
// been dismissed (an item chosen or not), and then calls OnHide with the menu.
class TRPopupMenu : public QMenu
{
public:
    explicit TRPopupMenu(QWidget *parent = nullptr) : QMenu(parent) {}

    std::function<void(QObject *sender)> OnHide;

    void Popup(int X, int Y);
};
