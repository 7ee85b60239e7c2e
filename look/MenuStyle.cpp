/*
 * Translates Qt's requests to measure and draw menu items into calls on the painter. Drawing finds
 * the action by the position of the item's rectangle, measuring by its text; both then ask the
 * painter whether the action is hooked to it. For a hooked action, itemView turns the option into
 * the painter's terms and the painter does the work. Where no action is found, or it is not
 * hooked, the request goes on to the base style. Measuring and drawing of bar entries share the
 * BarShadowColumns reserve and must change together.
 */
#include "look/MenuStyle.h"

#include "look/TXPMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace {

// Text after the first tab wins over the action's own shortcut: "Open\tF3" has its tab at 4, so
// the part from 5 on, "F3", is returned.
QString shortcutShown(const QAction *action)
{
    const qsizetype tab = action->text().indexOf(u'\t');
    if (tab >= 0)
        return action->text().mid(tab + 1);
    return action->shortcut().toString(QKeySequence::NativeText);
}

// The text QMenu puts into an item's option.
QString optionText(const QAction *action)
{
    // A text that already has a tab must not get a second one, or it would no longer equal the
    // option's text in actionOf.
    if (action->text().contains(u'\t') || action->shortcut().isEmpty())
        return action->text();
    return action->text() + u'\t' + shortcutShown(action);
}

// A menu measures its items before it knows where they lie: find the item by
// what the option says of it.
const QAction *actionOf(const QStyleOptionMenuItem &option, const QWidget *menu)
{
    // Separators carry no text to compare, so the first visible one stands for them all. Among
    // items of equal text the first wins too; caption and shortcut come from the option, so the
    // action decides just whether the painter measures the item and its enabled and checked state.
    const bool separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator() != separator)
            continue;
        if (separator || optionText(action) == option.text)
            return action;
    }
    // sizeFromContents takes null as a sign to leave the item to the base style.
    return nullptr;
}

const QAction *actionAt(const QStyleOptionMenuItem &option, const QWidget *widget)
{
    // The rectangle is in the widget's coordinates, so its centre can be looked up directly. A
    // null widget, or one that is neither a menu nor a bar, gives null.
    const QPoint centre = option.rect.center();
    if (const auto *menu = qobject_cast<const QMenu *>(widget))
        return menu->actionAt(centre);
    if (const auto *bar = qobject_cast<const QMenuBar *>(widget))
        return bar->actionAt(centre);
    return nullptr;
}

// After asking the style, QMenu widens its column by its widest shortcut; the
// painter's width already holds the shortcut.
int shortcutColumn(const QWidget *menu)
{
    // Uses the menu's own font, not the painter's, because the result has to cancel what QMenu
    // adds. If the painter asks for 150 and the widest shortcut is 40, sizeFromContents reports
    // 110 and QMenu brings it back to 150.
    const QFontMetrics fm = menu->fontMetrics();
    const bool fromBar = qobject_cast<const QMenuBar *>(menu->parentWidget()) != nullptr;
    int widest = 0;
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator())
            continue;
        if (action->text().contains(u'\t') || action->isShortcutVisibleInContextMenu() || fromBar)
            widest = qMax(widest, fm.horizontalAdvance(shortcutShown(action)));
    }
    return widest;
}

// One icon is enough to give every item of the menu the image column, so that their gutters line
// up. Hidden actions count as well.
bool menuHasImages(const QWidget *menu)
{
    const QList<QAction *> actions = menu->actions();
    return std::any_of(actions.begin(), actions.end(), [](const QAction *a) { return !a->icon().isNull(); });
}

} // namespace

// QProxyStyle takes ownership of the style it is given, so it gets a fresh instance of the same
// name and not the application's own object.
MenuStyle::MenuStyle(TXPMenu &painter)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), m_painter(painter)
{
}

// Splits the option's text at the first tab: "Save\tCtrl+S" becomes the caption "Save" and the
// shortcut "Ctrl+S". A separator is passed on as the caption "-". For a bar entry, menu is the
// drop-down below it and may be null, which leaves the view without an image list.
TMenuItemView MenuStyle::itemView(const QStyleOptionMenuItem &option, const QAction *action, const QWidget *menu,
                                  bool barEntry)
{
    TMenuItemView view;
    view.BarEntry = barEntry;
    if (option.menuItemType == QStyleOptionMenuItem::Separator) {
        view.Caption = QStringLiteral("-");
    } else {
        const qsizetype tab = option.text.indexOf(u'\t');
        view.Caption = tab >= 0 ? option.text.left(tab) : option.text;
        view.ShortCut = tab >= 0 ? option.text.mid(tab + 1) : QString();
    }
    // The action's state takes precedence; the option's stands in when no action was found.
    view.Enabled = action ? action->isEnabled() : bool(option.state & QStyle::State_Enabled);
    view.Checked = action ? action->isChecked() : option.checked;
    view.RadioItem = option.checkType == QStyleOptionMenuItem::Exclusive;
    if (menu && menuHasImages(menu))
        view.ImageList = QSize(ImageSize, ImageSize);
    // The image is filled in only together with ImageList, whose size the painter uses to place
    // it.
    if (view.ImageList && !option.icon.isNull())
        view.Image = option.icon.pixmap(ImageSize, ImageSize).toImage();
    return view;
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    // The cast gives null when the option is of another type, so the item branches are skipped.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (item && element == CE_MenuItem) {
        const QAction *action = actionAt(*item, widget);
        if (action && m_painter.drawsItem(action)) {
            TOwnerDrawState state = 0;
            if (item->state & State_Selected)
                state |= odSelected;
            if (!(item->state & State_Enabled))
                state |= odDisabled;
            if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
                state |= odDefault;
            // The rules place drop-down items at x = 0 of their surface.
            painter->save();
            // The left edge moves into the canvas origin and is taken off the rectangle: an item
            // at left 4 is drawn at 0 and still lands at 4. The top stays as it is.
            painter->translate(item->rect.left(), 0);
            m_painter.AdvancedDrawItem(itemView(*item, action, widget, false), *painter,
                                       item->rect.translated(-item->rect.left(), 0), state);
            painter->restore();
            // An item that opens a submenu says so, where a shortcut would stand.
            if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
                QStyleOptionMenuItem arrow = *item;
                // The canvas is restored by now, so these are the widget's own coordinates. With
                // the item's right edge at 199 the arrow takes columns 185 to 193, and its nine
                // rows centre on the item.
                arrow.rect = QRect(item->rect.right() - SubmenuArrowRoom + 2, item->rect.center().y() - 4, 9, 9);
                QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
            }
            return;
        }
    } else if (item && element == CE_MenuBarItem) {
        const QAction *action = actionAt(*item, widget);
        if (action && m_painter.drawsItem(action)) {
            // Open while the entry's menu shows, hot while the pointer is over it alone.
            TOwnerDrawState state = 0;
            if (item->state & State_Selected)
                state |= (item->state & State_Sunken) ? odSelected : odHotLight;
            if (!(item->state & State_Enabled))
                state |= odDisabled;
            const QMenu *below = action->menu();
            QRect entry = item->rect;
            // Takes off the columns that sizeFromContents added: of an entry 64 wide the tab gets
            // 0 to 59, and its shadow falls on 60 to 63.
            entry.setWidth(entry.width() - BarShadowColumns);
            painter->save();
            m_painter.AdvancedDrawItem(itemView(*item, action, below, true), *painter, entry, state);
            painter->restore();
            return;
        }
    } else if (element == CE_MenuBarEmptyArea && qobject_cast<const QMenuBar *>(widget)) {
        // The same colour the painter puts behind an idle entry, so the bar looks like one
        // surface.
        painter->fillRect(option->rect, toQColor(clBtnFace));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (item && type == CT_MenuItem && widget) {
        const QAction *action = actionOf(*item, widget);
        if (action && m_painter.measuresItem(action)) {
            // Starting from Qt's size matters for a separator in a menu with images: MeasureItem
            // sets its height and leaves the width alone.
            int width = size.width();
            int height = size.height();
            m_painter.MeasureItem(itemView(*item, action, widget, false), width, height);
            if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
                width += SubmenuArrowRoom;
            // The lower bound keeps the width positive when the shortcut column is wider than the
            // item.
            return QSize(qMax(1, width - shortcutColumn(widget)), height);
        }
    } else if (item && type == CT_MenuBarItem) {
        // Added for every bar entry, hooked or not, since no action is looked up here.
        return QProxyStyle::sizeFromContents(type, option, size, widget) + QSize(BarShadowColumns, 0);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    // Disabled items can be selected, as in the platform the look comes from.
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
