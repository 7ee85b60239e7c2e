#pragma once

#include <QProxyStyle>

class QAction;
class QStyleOptionMenuItem;
class TXPMenu;
struct TMenuItemView;

// Hands a hooked menu's measure and draw requests to its painter: drop-down
// items through CE_MenuItem and CT_MenuItem, menu-bar entries through
// CE_MenuBarItem; everything else is the application style's.
class MenuStyle : public QProxyStyle
{
public:
    explicit MenuStyle(TXPMenu &painter);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;

    // The painter's view of the item an option describes.
    static TMenuItemView itemView(const QStyleOptionMenuItem &option, const QAction *action, const QWidget *menu,
                                  bool barEntry);

    // The side of the images of a menu's image list.
    static constexpr int ImageSize = 16;
    // A menu-bar entry's rectangle takes in the four columns of its open tab's shadow.
    static constexpr int BarShadowColumns = 4;
    // Room at the right of an item that opens a submenu, for its arrow.
    static constexpr int SubmenuArrowRoom = 16;

private:
    TXPMenu &m_painter;
};
