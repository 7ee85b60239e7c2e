#pragma once

#include "look/TColor.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class MenuStyle;
class QAction;
class QPainter;
class QWidget;

// What the painter needs to know of one menu item; the menu style reads it off
// the toolkit's menu and action.
struct TMenuItemView
{
    QString Caption;  // as stored, "&" included; "-" for a separator
    QString ShortCut; // the shortcut's display text, empty without one
    bool BarEntry = false; // a top-level entry of a menu bar
    bool Enabled = true;
    bool Checked = false;
    bool RadioItem = false;
    std::optional<QSize> ImageList; // the size of the item's image list, when it has one
    QImage Image; // the item's image in that list; null for ImageIndex -1

    bool isSeparator() const { return Caption == QLatin1String("-"); }
    bool hasImageIndex() const { return ImageList && !Image.isNull(); }
};

// The owner-draw state; only selected, disabled, default and hot are consulted.
enum TOwnerDrawStateFlag : unsigned {
    odSelected = 0x1,
    odDisabled = 0x4,
    odChecked = 0x8,
    odDefault = 0x20,
    odHotLight = 0x40,
};
using TOwnerDrawState = unsigned;

// A font with the colour it is drawn in.
struct TFont
{
    QFont Font;
    TColor Color = clWindowText;
};

// Draws every menu of the program in one flat, light look: a tinted gutter with
// the images and check marks, pale items, an outlined highlight, faded images
// that are lifted when selected, and menu-bar entries as tabs with a shadow.
class TXPMenu
{
public:
    TXPMenu();
    ~TXPMenu();
    TXPMenu(const TXPMenu &) = delete;
    TXPMenu &operator=(const TXPMenu &) = delete;

    // Hooks every item below Menu (a QMenuBar or QMenu) and turns on its owner
    // drawing, or hooks Item and the items below it. Either may be null.
    void Add(QWidget *Menu, QAction *Item);

    // Whether the action's draw or measure request comes to this painter.
    bool drawsItem(const QAction *item) const;
    bool measuresItem(const QAction *item) const;

    void MeasureItem(const TMenuItemView &Sender, int &Width, int &Height) const;
    void AdvancedDrawItem(const TMenuItemView &Sender, QPainter &ACanvas, const QRect &ARect,
                          TOwnerDrawState State) const;

    // The image drawn at (0, 0) over white into ABmp at the list's size; into a
    // monochrome bitmap, the image's silhouette.
    static void GetBmpFromImgList(QImage &ABmp, QSize AImgList, const QImage &image);

    void DrawFadedImage(QPainter &Canvas, QSize ImageList, const QImage &image, int X, int Y) const;
    void DrawBarItemHighlight(QPainter &Canvas, const QRect &Rect, bool Open) const;

    TColor MenuColor() const { return FMenuColor; }
    void setMenuColor(TColor value) { FMenuColor = value; }
    TColor GutterColor() const { return FGutterColor; }
    void setGutterColor(TColor value) { FGutterColor = value; }
    TColor SelectedColor() const { return FSelectedColor; }
    void setSelectedColor(TColor value);
    const TFont &Font() const { return FFont; }
    void setFont(const TFont &value) { FFont = value; }
    int MinHeight() const { return FMinHeight; }
    void setMinHeight(int value) { FMinHeight = qMax(value, 18); }
    int MinWidth() const { return FMinWidth; }
    void setMinWidth(int value) { FMinWidth = value; }

    // The rest of the look, for those who check it.
    TColor GutterCheckColor() const { return FGutterCheckColor; }
    TColor SelLightColor() const { return FSelLightColor; }
    TColor Shadow() const { return FShadow; }
    TColor Rect1() const { return FRect1; }
    TColor Rect2() const { return FRect2; }

    // The gutter's width: the image column, or the check column of a menu without images.
    int gutterWidth(const TMenuItemView &item, const QRect &rect) const;

private:
    void hook(QAction *item, bool barEntry);
    void hookMenuItems(QWidget *menu, bool barEntries);

    TFont FFont;
    TColor FGutterColor;
    TColor FGutterCheckColor = 0xE8E6E1;
    TColor FMenuColor;
    TColor FSelectedColor;
    TColor FSelLightColor;
    int FMinWidth = 0;
    int FMinHeight = 18;
    TColor FShadow = clHighlight;
    TColor FRect1 = 0x8CA0A0;
    TColor FRect2 = 0xC3CDCD;

    std::unique_ptr<MenuStyle> m_style; // what turns a menu's owner drawing on
};

// The program's one painter, made at start-up; null until then.
extern TXPMenu *MenuPainter;
