/*
 * Measures and draws menu items in the look's own colours. Add marks actions with this painter's
 * address and gives their menus the shared MenuStyle, which calls back with the marks checked
 * through drawsItem and measuresItem. MeasureItem and AdvancedDrawItem must agree on gutter and
 * margins, or captions and shortcuts run out of room. Silhouettes pass through the global
 * GlyphMask, so each one is drawn before the next is made.
 */
#include "look/TXPMenu.h"

#include "look/GdiShapes.h"
#include "look/MenuGlyphs.h"
#include "look/MenuStyle.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>

TXPMenu *MenuPainter = nullptr;

namespace {

// Both properties hold the address of the painter that hooked the action; bar entries get just the
// first.
const char DrawHandler[] = "qlt_menuPainterDraws";
const char MeasureHandler[] = "qlt_menuPainterMeasures";

// Single line, vertically centred, never clipped, an ellipsis when too wide;
// "&" underlines the next character whatever the desktop's keyboard cues.
void drawMenuText(QPainter &p, int l, int t, int r, int b, Qt::Alignment align, const QString &text,
                  const QFont &font, const QColor &colour)
{
    // A right edge left of the left one would give a negative width, so it is held at zero. The
    // mnemonic flag goes to the eliding as well, so that a hidden "&" takes up no width.
    const QRect rect(l, t, qMax(0, r - l), b - t);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width(), Qt::TextShowMnemonic);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rect, int(align | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextDontClip,
               shown);
}

// An action may stand in several widgets at once; one menu bar among them is enough.
bool isBarEntry(const QAction *item)
{
    const QList<QObject *> owners = item->associatedObjects();
    return std::any_of(owners.begin(), owners.end(), [](QObject *o) { return qobject_cast<QMenuBar *>(o); });
}

// Needs a view whose ImageList is set, as it is dereferenced here. GlyphMask is overwritten each
// time.
void silhouette(QPainter &canvas, const TMenuItemView &item, TColor colour, int x, int y)
{
    TXPMenu::GetBmpFromImgList(GlyphMask, *item.ImageList, item.Image);
    DrawGlyphMask(canvas, colour, x, y);
}

} // namespace

TXPMenu::TXPMenu()
{
    FFont.Font = QApplication::font("QMenu");
    // Computed once: a later change of the system colours does not reach them.
    FGutterColor = BlendToWhite(clBtnFace, 20);
    // With a button face of 240 per channel the gutter above comes to 243 and the menu to 252, so
    // the gutter is the darker of the two.
    FMenuColor = BlendToWhite(clBtnFace, 80);
    // A highlight of 0, 120, 215 becomes 178, 214, 243 here and 115, 181, 233 for the light shade
    // below.
    FSelectedColor = BlendToWhite(clHighlight, 70);
    FSelLightColor = BlendToWhite(clHighlight, 45);
    // The style keeps a reference to this painter and is owned by it.
    m_style = std::make_unique<MenuStyle>(*this);
}

// Destroying the unique_ptr needs the full MenuStyle type, which is known here.
TXPMenu::~TXPMenu() = default;

// A system colour given here stays an index in FSelectedColor and is looked up at each use, while
// the light shade is resolved now and keeps its value.
void TXPMenu::setSelectedColor(TColor value)
{
    FSelectedColor = value;
    FSelLightColor = BlendToWhite(value, 75);
}

// Marks the item and, through its submenu, everything below it. Bar entries get no measuring mark,
// because the style computes their size itself; the items under them are drop-down items and get
// both marks.
void TXPMenu::hook(QAction *item, bool barEntry)
{
    item->setProperty(DrawHandler, QVariant::fromValue(static_cast<void *>(this)));
    if (!barEntry)
        item->setProperty(MeasureHandler, QVariant::fromValue(static_cast<void *>(this)));
    // The painter draws every item's shortcut, in context menus too.
    item->setShortcutVisibleInContextMenu(true);
    if (QMenu *below = item->menu())
        hookMenuItems(below, false);
}

void TXPMenu::hookMenuItems(QWidget *menu, bool barEntries)
{
    // By index against the current count: a handler may add items on the way.
    for (qsizetype i = 0; i < menu->actions().size(); ++i)
        hook(menu->actions().at(i), barEntries);
}

// Either argument may be null. Item alone sets just the marks; its menu must also have the
// painter's style, which the Menu branch installs, before anything is drawn through it.
void TXPMenu::Add(QWidget *Menu, QAction *Item)
{
    if (Menu) {
        hookMenuItems(Menu, qobject_cast<QMenuBar *>(Menu) != nullptr);
        // Owner drawing on: the menu and every drop-down below it take the painter's style.
        QList<QWidget *> surfaces{Menu};
        // The list grows while it is walked, so submenus of submenus are reached too; the index
        // stays valid when append moves the storage.
        for (qsizetype i = 0; i < surfaces.size(); ++i) {
            // setStyle does not take ownership, so the painter has to outlive the widgets' use of
            // its style.
            surfaces.at(i)->setStyle(m_style.get());
            for (QAction *action : surfaces.at(i)->actions())
                if (QMenu *below = action->menu())
                    surfaces.append(below);
        }
    }
    if (Item)
        hook(Item, isBarEntry(Item));
}

// An unmarked action yields a null pointer and one marked by another painter a different address,
// so neither matches.
bool TXPMenu::drawsItem(const QAction *item) const
{
    return item && item->property(DrawHandler).value<void *>() == this;
}

bool TXPMenu::measuresItem(const QAction *item) const
{
    return item && item->property(MeasureHandler).value<void *>() == this;
}

// Sets the height always and the width except for a separator in a menu with images. The caller's
// values are overwritten and not added to.
void TXPMenu::MeasureItem(const TMenuItemView &Sender, int &Width, int &Height) const
{
    const QFontMetrics fm(FFont.Font);
    const int hW = fm.height();
    // A shortcut gets room of its own, a letter's height away from the caption:
    // measured as one text, "Earlier by 0.1 sCtrl+Alt+," ran together.
    const int textWidth = fm.horizontalAdvance(Sender.Caption + Sender.ShortCut)
                          + (Sender.ShortCut.isEmpty() ? 0 : hW);
    if (Sender.ImageList) {
        const QSize il = *Sender.ImageList;
        if (Sender.isSeparator()) {
            // A separator is sized by the line it replaces: 11 when the larger of the minimum and
            // the image height is over 20, otherwise 5.
            Height = qMax(FMinHeight, il.height()) > 20 ? 11 : 5;
            return;
        }
        // Images 16 wide give a base of 24, so a text of 100 asks for 139. Drawing needs 32 to the
        // left of the caption and 5 to the right of the shortcut, which leaves 2 to spare.
        const int base = il.width() < 8 ? 16 : il.width() + 8;
        Width = qMax(textWidth + base + 15, FMinWidth);
        Height = qMax(qMax(hW, il.height()) + 6, FMinHeight);
        return;
    }
    Height = qMax(hW, FMinHeight);
    if (Sender.isSeparator())
        Height = Height > 20 ? 11 : 5;
    Width = qMax(textWidth + 35, FMinWidth);
}

// Images 16 wide give 23. Without images the gutter follows the item's height, but a separator is
// only 5 or 11 high; it takes the height of a normal item instead, so its gutter lines up with its
// neighbours'.
int TXPMenu::gutterWidth(const TMenuItemView &item, const QRect &rect) const
{
    if (item.ImageList)
        return item.ImageList->width() + 7;
    if (item.isSeparator())
        return qMax(QFontMetrics(FFont.Font).height(), FMinHeight) + 4;
    return rect.height() + 4;
}

// Works in layers: the background and image for the state, then the check box over the gutter,
// then the line or the texts. A later layer covers the earlier ones, so the order matters.
void TXPMenu::AdvancedDrawItem(const TMenuItemView &Sender, QPainter &ACanvas, const QRect &ARect,
                               TOwnerDrawState State) const
{
    const int L = ARect.left();
    const int T = ARect.top();
    // One past the last row, as Rt is one past the last column; QRect's own bottom() and right()
    // are one less.
    const int B = T + ARect.height();
    int Rt = L + ARect.width();
    const bool bar = Sender.BarEntry;
    const bool selected = State & odSelected;
    const bool hot = !selected && (State & odHotLight);
    const bool hasImage = Sender.hasImageIndex() && !bar;
    const QSize il = Sender.ImageList.value_or(QSize());
    // An image 16 high in a row from 0 to 22 starts at 3.
    const int ImgY = (T + B - il.height()) / 2;

    QFont font = FFont.Font;
    QColor fontColour = toQColor(FFont.Color);
    const int G = gutterWidth(Sender, ARect);
    TColor pen = FShadow;

    if (selected) {
        if (bar) {
            DrawBarItemHighlight(ACanvas, ARect, true);
            pen = FRect2;
        } else if (Sender.Enabled) {
            GdiShapes::outlinedRect(ACanvas, L, T, Rt, B, toQColor(pen), toQColor(FSelectedColor));
        }
        if (hasImage && Sender.Enabled) {
            // The grey silhouette lies two pixels right of and below the image, which makes the
            // image look raised above its shadow. It must be drawn first.
            silhouette(ACanvas, Sender, clGray, L + 4, ImgY + 1);
            ACanvas.drawImage(L + 2, ImgY - 1, Sender.Image, 0, 0, il.width(), il.height());
        } else if (hasImage) {
            silhouette(ACanvas, Sender, clBtnShadow, L + 3, ImgY);
        }
    } else if (bar && hot) {
        DrawBarItemHighlight(ACanvas, ARect, false);
    } else if (bar) {
        // The caller's rectangle leaves out the shadow columns; filling them as well wipes the
        // shadow of a tab that has just closed.
        Rt += 4;
        GdiShapes::fillRect(ACanvas, L, T, Rt, B, toQColor(clBtnFace));
    } else {
        // G is a position on the canvas and not an offset from L, so the gutter has its full width
        // only when L is 0.
        GdiShapes::fillRect(ACanvas, L, T, G, B, toQColor(FGutterColor));
        GdiShapes::fillRect(ACanvas, G, T, Rt, B, toQColor(FMenuColor));
        if (hasImage && Sender.Enabled)
            DrawFadedImage(ACanvas, il, Sender.Image, L + 3, ImgY);
        else if (hasImage)
            silhouette(ACanvas, Sender, clBtnShadow, L + 3, ImgY);
    }

    // An item with an image gets the box alone, since the image takes the place of the tick or
    // dot.
    if (Sender.Checked) {
        const QColor brush = toQColor(selected ? FSelLightColor : FGutterCheckColor);
        if (Sender.hasImageIndex()) {
            GdiShapes::outlinedRect(ACanvas, L + 1, T + 1, G - 2, B - 1, toQColor(pen), brush,
                                    Sender.RadioItem ? 6 : 0);
        } else {
            GdiShapes::outlinedRect(ACanvas, L + 1, T + 1, G - 2, B - 1, toQColor(pen), brush);
            // Centres the 12 x 12 mark in the gutter: with L at 0, G at 26 and a row 22 high it
            // goes to 6, 5. Its white ground is keyed out, so the box's fill shows through.
            DrawTransparent(ACanvas, (L + G - 1 - 12) / 2, (T + B - 12) / 2,
                            Sender.RadioItem ? RadioGlyph : CheckGlyph);
        }
        // The box has just covered the image, so it is drawn again on top.
        if (hasImage && Sender.Enabled)
            ACanvas.drawImage(L + 3, ImgY, Sender.Image, 0, 0, il.width(), il.height());
        else if (hasImage)
            silhouette(ACanvas, Sender, clBtnShadow, L + 3, ImgY);
    }

    if (State & odDefault) {
        font.setBold(true);
        font.setItalic(false);
        font.setUnderline(false);
        font.setStrikeOut(false);
    }
    // Tested before the selection, so a disabled item stays grey while it is selected.
    if (State & odDisabled)
        fontColour = toQColor(clGray);
    else if (selected)
        fontColour = toQColor(bar ? clWhite : clBlack);

    // The bar offsets keep a centred caption steady as the state changes. For a tab from 0 to 60,
    // with the 4 added below, the text spans -2 to 64 when idle, 2 to 60 when hot and 1 to 60 when
    // open, so its centre is 31, 31 and 30.5.
    int left = bar ? (selected ? L - 3 : hot ? L - 2 : L - 6) : L + G + 5;
    if (Sender.isSeparator()) {
        // The line starts where captions start and leaves the gutter free; a row 5 high has it at
        // 2.
        const int M = T + (B - T) / 2;
        GdiShapes::lineTo(ACanvas, QPoint(left + 4, M), QPoint(Rt, M), toQColor(clBtnShadow));
        return;
    }
    left += 4;
    drawMenuText(ACanvas, left, T, Rt, B, bar ? Qt::AlignHCenter : Qt::AlignLeft, Sender.Caption, font,
                 fontColour);
    if (!Sender.ShortCut.isEmpty())
        drawMenuText(ACanvas, left, T, Rt - 5, B, Qt::AlignRight, Sender.ShortCut, font, fontColour);
}

// Draws the image on white and turns each pixel that is not pure white black. Transparent parts
// therefore drop out of the silhouette, and so do white parts of the image itself.
void TXPMenu::GetBmpFromImgList(QImage &ABmp, QSize AImgList, const QImage &image)
{
    QImage rgb(AImgList, QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter p(&rgb);
        p.drawImage(0, 0, image);
    }
    ABmp = QImage(AImgList, QImage::Format_Mono);
    ABmp.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            ABmp.setPixel(x, y, rgb.pixel(x, y) == white ? 1 : 0);
}

// Lays the image on teal and fades both by 35 %, which turns the teal into 89, 172, 172.
// DrawTransparent keys out the colour of the bottom-left pixel, so the image has to be transparent
// in that corner for the background to vanish.
void TXPMenu::DrawFadedImage(QPainter &Canvas, QSize ImageList, const QImage &image, int X, int Y) const
{
    QImage work(ImageList, QImage::Format_RGB32);
    work.fill(toQColor(clTeal));
    {
        QPainter p(&work);
        p.drawImage(0, 0, image);
    }
    QImage faded(ImageList, QImage::Format_RGB32);
    for (int y = 0; y < work.height(); ++y)
        for (int x = 0; x < work.width(); ++x)
            faded.setPixel(x, y, toQColor(BlendToWhite(fromQColor(QColor(work.pixel(x, y))), 35)).rgb());
    DrawTransparent(Canvas, X, Y, faded);
}

// A hot entry gets a plain box. An open one gets a light box and a shadow to its right, from Rt to
// Rt + 3, beyond the rectangle passed in; the caller must have kept those columns free.
void TXPMenu::DrawBarItemHighlight(QPainter &Canvas, const QRect &Rect, bool Open) const
{
    const int L = Rect.left();
    const int T = Rect.top();
    const int Rt = L + Rect.width();
    const int B = T + Rect.height();
    if (!Open) {
        GdiShapes::outlinedRect(Canvas, L, T + 1, Rt, B, toQColor(FShadow), toQColor(FSelectedColor));
        return;
    }
    const QColor light = toQColor(FSelLightColor);
    GdiShapes::outlinedRect(Canvas, L, T + 1, Rt, B, toQColor(FShadow), light);
    // Paints over the box's bottom edge between its sides, so the tab runs into the menu below it.
    GdiShapes::lineTo(Canvas, QPoint(L + 1, B - 1), QPoint(Rt - 1, B - 1), light);
    const QColor inner = toQColor(FRect1);
    // The shadow starts a few rows below the tab's top: the inner block first, then the outer
    // lines around it, stepping down to the right.
    GdiShapes::outlinedRect(Canvas, Rt, T + 7, Rt + 2, B, inner, inner);
    const QColor outer = toQColor(FRect2);
    GdiShapes::lineTo(Canvas, QPoint(Rt, T + 6), QPoint(Rt + 2, T + 6), outer);
    GdiShapes::lineTo(Canvas, QPoint(Rt + 2, T + 7), QPoint(Rt + 2, B), outer);
    GdiShapes::lineTo(Canvas, QPoint(Rt, T + 5), QPoint(Rt + 2, T + 5), outer);
    GdiShapes::lineTo(Canvas, QPoint(Rt + 2, T + 5), QPoint(Rt + 3, T + 8), outer);
    GdiShapes::lineTo(Canvas, QPoint(Rt + 3, T + 8), QPoint(Rt + 3, B), outer);
}
