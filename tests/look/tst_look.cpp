// The look on the offscreen platform: menu items drawn into images and checked
// pixel by pixel, measuring, hooking menus, the hint window and the group box.

#include "../common/FakeScreenKeeper.h"
#include "../common/ManualClock.h"
#include "../common/QuietOffscreen.h"

#include "app/TFormMain.h"
#include "app/UserDialogs.h"
#include "desktop/GlobalKeys.h"
#include "look/GdiShapes.h"
#include "look/HintGeometry.h"
#include "look/HintWindowInstaller.h"
#include "look/MenuGlyphs.h"
#include "look/MenuPainterUnit.h"
#include "look/MenuStyle.h"
#include "look/SystemColours.h"
#include "look/TGroupBoxXP.h"
#include "look/THintWnd.h"
#include "look/TXPMenu.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/SyncMenu.h"
#include "windows/TRPopupMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// One pixel and the colour it must have. Names are used instead of colours because the painter's
// colours are not known when the tables are written.
struct Probe
{
    int x;
    int y;
    const char *colour; // a name that colourNamed() knows
};

const QColor Marker(1, 2, 3); // what the surface held before the item was drawn
const QColor Red(255, 0, 0);

// A 16 x 16 image: a red square from 2 to 13, transparent around it.
QImage redSquare()
{
    // The format has an alpha channel, so the two-pixel border stays transparent and the tests can
    // see whether it is left unpainted.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            image.setPixel(x, y, Red.rgb());
    return image;
}

TMenuItemView item(const QString &caption, const QString &shortcut = QString())
{
    TMenuItemView view;
    view.Caption = caption;
    view.ShortCut = shortcut;
    return view;
}

// With image false the view has a list size but no picture, like an item of a menu with images
// that has none itself. The gutter is still laid out for the list.
TMenuItemView withImages(TMenuItemView view, bool image = true)
{
    view.ImageList = QSize(16, 16);
    if (image)
        view.Image = redSquare();
    return view;
}

TMenuItemView checked(TMenuItemView view, bool radio = false)
{
    view.Checked = true;
    view.RadioItem = radio;
    return view;
}

TMenuItemView disabled(TMenuItemView view)
{
    view.Enabled = false;
    return view;
}

TMenuItemView barEntry(const QString &caption)
{
    TMenuItemView view = item(caption);
    view.BarEntry = true;
    view.ImageList = QSize(16, 16);
    return view;
}

// The default surface is larger than the items drawn on it, so pixels beyond an item show whether
// the painter went outside its rectangle.
QImage drawn(const TMenuItemView &view, const QRect &rect, TOwnerDrawState state, QSize surface = QSize(160, 30))
{
    QImage image(surface, QImage::Format_RGB32);
    image.fill(Marker);
    QPainter p(&image);
    MenuPainter->AdvancedDrawItem(view, p, rect, state);
    return image;
}

// The columns and rows holding pixels of colour `ink`, within `area`.
QRect inkBounds(const QImage &image, const QColor &ink, const QRect &area)
{
    // Starts as a null rectangle, which a union ignores, so the first match sets the bounds. No
    // match leaves it null, with a width of 0.
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == ink)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Pixel colours in `area` other than the listed backgrounds.
QSet<QRgb> inkColours(const QImage &image, const QRect &area, const QList<QColor> &backgrounds)
{
    // A set, so the result tells which colours occur and not how often. Text drawn without
    // smoothing should give exactly one.
    QSet<QRgb> inks;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!backgrounds.contains(image.pixelColor(x, y)))
                inks.insert(image.pixel(x, y));
    return inks;
}

class FixedDialogs : public UserDialogs
{
public:
    // Swallows errors, so no message box can hold up the test run.
    void error(QWidget *, const QString &) override {}
};

// Records what the group box asks of the style.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        // The enabled state is taken from the style option, which is what the style draws by, and
        // not from the widget.
        if (element == PE_FrameGroupBox)
            frameEnabled = option->state & State_Enabled;
        // Fusion still does the drawing, so the grabbed image holds a real frame that the test can
        // measure.
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawItemText(QPainter *painter, const QRect &rect, int flags, const QPalette &pal, bool enabled,
                      const QString &text, QPalette::ColorRole role) const override
    {
        captions << rect;
        captionEnabled = enabled;
        QProxyStyle::drawItemText(painter, rect, flags, pal, enabled, text, role);
    }
    // Mutable because the style's drawing functions are const and have to record into these.
    mutable bool frameEnabled = false;
    mutable bool captionEnabled = false;
    mutable QList<QRect> captions;
};

// The first row, at column x, whose colour differs from the row above the box.
int firstFrameRow(const QImage &image, int x)
{
    // Row 0 serves as the background, so the frame must not reach it at this column. The result is
    // -1 where nothing differs.
    const QColor background = image.pixelColor(x, 0);
    for (int y = 1; y < image.height(); ++y)
        if (image.pixelColor(x, y) != background)
            return y;
    return -1;
}

} // namespace

Q_DECLARE_METATYPE(TMenuItemView)
Q_DECLARE_METATYPE(QList<Probe>)

class TestLook : public QObject
{
    Q_OBJECT

private:
    QColor colourNamed(const QString &name) const;
    // Made in initTestCase() before MenuPainter is first used, and kept until cleanupTestCase(),
    // so the tests share one painter.
    std::unique_ptr<MenuPainterUnit> m_unit;
    QFont m_font;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase() { m_unit.reset(); }
    void blendToWhite_data();
    void blendToWhite();
    void blendsFixedAtCreationShadowFollows();
    void systemColourTable_data();
    void systemColourTable();
    void windowsAndMenusShareTheButtonFace();
    void minHeight_data();
    void minHeight();
    void measure_data();
    void measure();
    void markGlyphs();
    void drawItem_data();
    void drawItem();
    void textColours_data();
    void textColours();
    void defaultItemBoldDoesNotCarryOver();
    void mnemonicAndShortcut();
    void addNothing();
    void addMenuBar();
    void addItem();
    void windowsAttachTheirMenus();
    void menuMeasuredAndDrawnByThePainter();
    void shortcutsStandApartFromTheirText();
    void barEntryMakesRoomForItsShadow();
    void submenuItemShowsItsArrow();
    void hintGeometry_data();
    void hintGeometry();
    void hintPlacement();
    void hintKeepsOneRegion();
    void hintPaint();
    void everyTooltipIsAHintWindow();
    void groupBox_data();
    void groupBox();
    void groupBoxWithStylesOff();
};

// The palette is set before the unit is made, because the painter blends its colours at creation
// and does not follow the palette later. The font has a fixed pixel size so that the positions in
// the tables hold.
void TestLook::initTestCase()
{
    quietOffscreenWarnings();
    QPalette palette = QGuiApplication::palette();
    palette.setColor(QPalette::Button, QColor(236, 233, 216));
    palette.setColor(QPalette::Highlight, QColor(49, 106, 197));
    palette.setColor(QPalette::Dark, QColor(172, 168, 153));
    palette.setColor(QPalette::WindowText, Qt::black);
    QGuiApplication::setPalette(palette);
    m_unit = std::make_unique<MenuPainterUnit>();
    m_font = QFont(QStringLiteral("DejaVu Sans"));
    m_font.setPixelSize(11);
    m_font.setStyleStrategy(QFont::NoAntialias); // text pixels in the pen colour alone
    MenuPainter->setFont(TFont{m_font, clWindowText});
}

// The table is built anew at each call, because the shadow and the system colours follow the
// palette of the moment. An unknown name gives 0x123456, so a misspelt probe fails instead of
// passing unseen.
QColor TestLook::colourNamed(const QString &name) const
{
    const QHash<QString, TColor> colours{
        {QStringLiteral("gutter"), MenuPainter->GutterColor()},
        {QStringLiteral("menu"), MenuPainter->MenuColor()},
        {QStringLiteral("selected"), MenuPainter->SelectedColor()},
        {QStringLiteral("selLight"), MenuPainter->SelLightColor()},
        {QStringLiteral("checkFill"), MenuPainter->GutterCheckColor()},
        {QStringLiteral("shadow"), MenuPainter->Shadow()},
        {QStringLiteral("rect1"), MenuPainter->Rect1()},
        {QStringLiteral("rect2"), MenuPainter->Rect2()},
        {QStringLiteral("btnFace"), clBtnFace},
        {QStringLiteral("btnShadow"), clBtnShadow},
        {QStringLiteral("black"), clBlack},
        {QStringLiteral("gray"), clGray},
        {QStringLiteral("white"), clWhite},
        {QStringLiteral("red"), fromQColor(Red)},
        {QStringLiteral("fadedRed"), 0x5959FF}, // red blended 35 % toward white
    };
    // Handled apart from the table, as Marker is a QColor and the table holds TColor values.
    if (name == QLatin1String("marker"))
        return Marker;
    return toQColor(colours.value(name, 0x123456));
}

// Each channel moves toward 255 by the given percentage, and a half is rounded to the even number.
// TColor keeps red in the lowest byte, so 0x0000C8 is a red of 200.
void TestLook::blendToWhite_data()
{
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<int>("percent");
    QTest::addColumn<TColor>("expected");
    QTest::newRow("black 70 %: 178.5 goes to the even 178") << clBlack << 70 << TColor(0xB2B2B2);
    QTest::newRow("black 50 %: 127.5 goes to 128") << clBlack << 50 << TColor(0x808080);
    // Red goes from 200 to 200 + 55 * 0.2 = 211, or 0xD3; green and blue go from 0 to 51, or 0x33.
    QTest::newRow("a channel of 200 at 20 %") << TColor(0x0000C8) << 20 << TColor(0x3333D3);
    QTest::newRow("100 % is white") << TColor(0x123456) << 100 << clWhite;
    // Without a limit at 100, a channel would pass 255 and spill into the byte above it.
    QTest::newRow("above 100 % stays white, no carry into the next channel") << TColor(0x123456) << 200 << clWhite;
    QTest::newRow("0 % keeps the colour") << TColor(0x123456) << 0 << TColor(0x123456);
    // Highlight (49, 106, 197) resolved first: 152, 180 (180.5 to even), 226.
    QTest::newRow("system colour resolved before blending") << clHighlight << 50 << TColor(0xE2B498);
}

void TestLook::blendToWhite()
{
    QFETCH(TColor, colour);
    QFETCH(int, percent);
    const TColor result = BlendToWhite(colour, quint8(percent));
    QFETCH(TColor, expected);
    QCOMPARE(result, expected);
    // The top byte has to be clear, so the result is a plain RGB value even when the colour that
    // went in was a system colour.
    QCOMPARE(result & 0xFF000000, TColor(0));
}

// The blends are taken once and survive a palette change, while Shadow() gives a system colour
// that is looked up when it is used.
void TestLook::blendsFixedAtCreationShadowFollows()
{
    // Remembered before the palette changes; a blend worked out again after the change would give
    // another value.
    const TColor selected = MenuPainter->SelectedColor();
    QCOMPARE(selected, BlendToWhite(clHighlight, 70));
    QCOMPARE(MenuPainter->SelLightColor(), BlendToWhite(clHighlight, 45));
    QCOMPARE(MenuPainter->GutterColor(), BlendToWhite(clBtnFace, 20));
    QCOMPARE(MenuPainter->MenuColor(), BlendToWhite(clBtnFace, 80));
    const QPalette before = QGuiApplication::palette();
    QPalette changed = before;
    changed.setColor(QPalette::Highlight, QColor(200, 0, 0));
    QGuiApplication::setPalette(changed);
    QCOMPARE(MenuPainter->SelectedColor(), selected);
    QCOMPARE(toQColor(MenuPainter->Shadow()), QColor(200, 0, 0));
    // Put back for the tests that follow, which share the application palette.
    QGuiApplication::setPalette(before);

    TXPMenu own;
    own.setSelectedColor(0x000000);
    // Setting the selected colour also works out the lighter one anew, as a 75 % blend of the new
    // colour and not the 45 % blend of the highlight used at creation.
    QCOMPARE(own.SelLightColor(), BlendToWhite(clBlack, 75));
}

// Roles are stored as int, so the column needs no metatype of its own; the test casts them back.
void TestLook::systemColourTable_data()
{
    QTest::addColumn<TColor>("colour");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("classic");
    QTest::newRow("button face") << clBtnFace << int(QPalette::Button) << QColor(240, 240, 240);
    QTest::newRow("button shadow") << clBtnShadow << int(QPalette::Dark) << QColor(160, 160, 160);
    QTest::newRow("button highlight") << clBtnHighlight << int(QPalette::Light) << QColor(255, 255, 255);
    QTest::newRow("3-D light") << cl3DLight << int(QPalette::Midlight) << QColor(227, 227, 227);
    QTest::newRow("3-D dark shadow") << cl3DDkShadow << int(QPalette::Shadow) << QColor(105, 105, 105);
    QTest::newRow("highlight") << clHighlight << int(QPalette::Highlight) << QColor(0, 120, 215);
    QTest::newRow("window text") << clWindowText << int(QPalette::WindowText) << QColor(0, 0, 0);
    QTest::newRow("tooltip background") << clInfoBk << int(QPalette::ToolTipBase) << QColor(255, 255, 225);
}

// Every system colour reads from the application palette in its role, and the
// classic palette holds its classic value there.
void TestLook::systemColourTable()
{
    QFETCH(TColor, colour);
    QFETCH(int, role);
    QFETCH(QColor, classic);
    const auto r = QPalette::ColorRole(role);
    // roleOf() returns an optional, so a colour without a palette role would fail here too.
    QCOMPARE(SystemColours::roleOf(colour), std::optional<QPalette::ColorRole>(r));
    QCOMPARE(toQColor(colour).rgb(), QGuiApplication::palette().color(r).rgb());
    QCOMPARE(SystemColours::classicPalette(QGuiApplication::palette()).color(r), classic);
}

// With the palette start-up sets, a window's face is the button face the menu
// painter blends its gutter and item background from.
void TestLook::windowsAndMenusShareTheButtonFace()
{
    const QPalette before = QGuiApplication::palette();
    QGuiApplication::setPalette(SystemColours::classicPalette(QPalette()));
    // Made after the palette is set, since its blends are taken at creation. From a face of 240
    // the gutter is 240 + 15 * 0.2 = 243, and the item background is 240 + 15 * 0.8 = 252.
    TXPMenu painter;
    TForm1 overlay;
    QCOMPARE(overlay.backgroundColour(), QColor(240, 240, 240));
    QCOMPARE(toQColor(painter.GutterColor()), QColor(243, 243, 243));
    QCOMPARE(toQColor(painter.MenuColor()), QColor(252, 252, 252));
    QImage image(120, 18, QImage::Format_RGB32);
    image.fill(Marker);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        painter.AdvancedDrawItem(item("Close"), p, image.rect(), 0);
    }
    // The first pixel lies in the gutter and the last in the item background, so between them they
    // check both blends as drawn.
    QCOMPARE(image.pixelColor(0, 0), QColor(243, 243, 243));
    QCOMPARE(image.pixelColor(119, 17), QColor(252, 252, 252));
    QGuiApplication::setPalette(before);
}

// The value is limited when set or read: anything lower comes back as 18.
void TestLook::minHeight_data()
{
    QTest::addColumn<int>("written");
    QTest::addColumn<int>("read");
    QTest::newRow("below the floor") << 10 << 18;
    QTest::newRow("above it") << 30 << 30;
}

void TestLook::minHeight()
{
    QFETCH(int, written);
    TXPMenu own;
    own.setMinHeight(written);
    QTEST(own.MinHeight(), "read");
}

// The width is that of the measured text plus a fixed extra, and extra -1 marks the rows where the
// painter leaves the proposed width alone. The fixed parts depend on the size of the images and,
// without images, on the minimum height.
void TestLook::measure_data()
{
    QTest::addColumn<TMenuItemView>("view");
    QTest::addColumn<int>("minHeight");
    QTest::addColumn<QString>("measured"); // the text the width is measured on
    QTest::addColumn<int>("extra");        // added to its width; -1: the proposed width stays
    QTest::addColumn<int>("height");

    auto images = [](QSize size, TMenuItemView view) {
        view.ImageList = size;
        return view;
    };
    // The height of a separator jumps between a bound of 20 and one of 21, from 5 to 11. With
    // images the bound is their height.
    QTest::newRow("separator, images 20 high") << images({16, 20}, item("-")) << 18 << QString() << -1 << 5;
    QTest::newRow("separator, images 21 high") << images({16, 21}, item("-")) << 18 << QString() << -1 << 11;
    // Without images the minimum height is the bound instead, and the dash is measured like any
    // caption.
    QTest::newRow("separator, no images, bound 20") << item("-") << 20 << "-" << 35 << 5;
    QTest::newRow("separator, no images, bound 21") << item("-") << 21 << "-" << 35 << 11;
    // Images 7 and 8 wide give the same base of 16, so narrow ones do not shrink it further; 16
    // wide gives 24. The 15 on top is the same in all three rows.
    QTest::newRow("images 7 wide: base 16") << images({7, 16}, item("Item")) << 18 << "Item" << 16 + 15 << 22;
    QTest::newRow("images 8 wide: base 16") << images({8, 16}, item("Item")) << 18 << "Item" << 16 + 15 << 22;
    QTest::newRow("images 16 wide: base 24") << images({16, 16}, item("Item")) << 18 << "Item" << 24 + 15 << 22;
    // Images 16 high make the item 22 high. Here they are only 8 high and the minimum of 18 takes
    // over, giving 19, one more than the item without images in the next row.
    QTest::newRow("images below the minimum height") << images({16, 8}, item("Item")) << 18 << "Item" << 39 << 19;
    QTest::newRow("no images") << item("Item") << 18 << "Item" << 35 << 18;
    // A letter's height (13) between the caption and its shortcut.
    QTest::newRow("&Open with its shortcut") << item("&Open", "Ctrl+O") << 18 << "&OpenCtrl+O" << 35 + 13 << 18;
}

void TestLook::measure()
{
    QFETCH(TMenuItemView, view);
    QFETCH(int, minHeight);
    QFETCH(QString, measured);
    QFETCH(int, extra);
    TXPMenu own;
    own.setFont(TFont{m_font, clWindowText});
    own.setMinHeight(minHeight);
    // A font of another height would move the expected numbers, so this fails first and says why.
    QCOMPARE(QFontMetrics(m_font).height(), 13); // the rows above assume it
    // An arbitrary proposed width that is easy to recognise if it comes back unchanged.
    int width = 77;
    int height = 0;
    own.MeasureItem(view, width, height);
    QCOMPARE(width, extra < 0 ? 77 : QFontMetrics(m_font).horizontalAdvance(measured) + extra);
    QTEST(height, "height");
}

void TestLook::markGlyphs()
{
    // Turns a glyph into text, "#" for black and "." for the rest, so a failure shows the shape as
    // rows that can be read.
    auto rows = [](const QImage &glyph) {
        QStringList text;
        for (int y = 0; y < glyph.height(); ++y) {
            QString row;
            for (int x = 0; x < glyph.width(); ++x)
                row += qGray(glyph.pixel(x, y)) == 0 ? u'#' : u'.';
            text << row;
        }
        return text;
    };
    QCOMPARE(CheckGlyph.size(), QSize(12, 12));
    QCOMPARE(rows(CheckGlyph), QStringList({"............", "............", "...........#", "..........#.",
                                            ".........#..", "...#....#...", "..###..#....", "...#####....",
                                            "....###.....", ".....#......", "............", "............"}));
    QCOMPARE(rows(RadioGlyph), QStringList({"............", "............", "............", ".....##.....",
                                            "....####....", "...######...", "...######...", "....####....",
                                            ".....##.....", "............", "............", "............"}));
}

// Each row draws one item on a surface filled with the marker colour. The probes then check pixels
// on both sides of each edge, so a shift of a single pixel is noticed.
void TestLook::drawItem_data()
{
    QTest::addColumn<TMenuItemView>("view");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<int>("state");
    QTest::addColumn<QList<Probe>>("probes");

    // Without images an 18-high item has a 22-wide gutter; with 16-pixel images
    // a 22-high item has a 23-wide one and its image at y = 3.
    const QRect plain(0, 0, 120, 18);
    const QRect tall(0, 0, 120, 22);
    // The gutter covers columns 0 to 21 and the item background 22 to 119. Column 120 lies outside
    // the item and must keep the marker.
    QTest::newRow("gutter and item background")
        << item("Close") << plain << 0
        << QList<Probe>{{0, 0, "gutter"}, {21, 17, "gutter"}, {22, 0, "menu"}, {119, 17, "menu"}, {120, 0, "marker"}};
    QTest::newRow("selected: outlined highlight over the whole item")
        << item("Close") << plain << int(odSelected)
        << QList<Probe>{{0, 0, "shadow"}, {119, 17, "shadow"}, {1, 1, "selected"}, {10, 9, "selected"},
                        {118, 16, "selected"}};
    // Nothing is filled for this combination, so the marker shows through at the corners and
    // inside.
    QTest::newRow("selected disabled: no background painting")
        << disabled(item("Go")) << plain << int(odSelected | odDisabled)
        << QList<Probe>{{0, 0, "marker"}, {1, 1, "marker"}, {119, 17, "marker"}};
    // The line lies in the middle row of five and starts at column 31, which is the gutter's 22
    // plus 9, where captions start as well. Column 30 and the rows above and below keep the
    // background.
    QTest::newRow("separator: a line at M right of the gutter")
        << item("-") << QRect(0, 0, 120, 5) << 0
        << QList<Probe>{{21, 2, "gutter"}, {30, 2, "menu"}, {31, 2, "btnShadow"}, {119, 2, "btnShadow"},
                        {31, 1, "menu"}, {31, 3, "menu"}};
    // The frame runs from (1, 1) to (19, 16), and the 12 x 12 tick is placed at (4, 3). Its
    // topmost black pixel, (11, 2) in the glyph, therefore lands on (15, 5).
    QTest::newRow("checked: square frame with the tick")
        << checked(item("Borders")) << plain << 0
        << QList<Probe>{{1, 1, "shadow"}, {19, 16, "shadow"}, {2, 2, "checkFill"}, {20, 9, "gutter"},
                        {15, 5, "black"}, {7, 8, "black"}, {4, 3, "checkFill"}, {8, 6, "checkFill"}};
    // The dot has the same origin (4, 3) as the tick: pixel (5, 3) of the glyph lands on (9, 6),
    // and the empty pixel (2, 6) on (6, 9), where the fill shows.
    QTest::newRow("checked radio: the dot")
        << checked(item("Radio"), true) << plain << 0
        << QList<Probe>{{1, 1, "shadow"}, {9, 6, "black"}, {7, 8, "black"}, {12, 9, "black"}, {6, 9, "checkFill"}};
    QTest::newRow("checked and selected: the lighter frame fill")
        << checked(item("Borders")) << plain << int(odSelected)
        << QList<Probe>{{0, 0, "shadow"}, {1, 1, "shadow"}, {2, 2, "selLight"}};
    // The item has no picture of its own, but the list widens the gutter to 23 columns and the
    // frame to column 20, and the tick takes the place of the image.
    QTest::newRow("images, ImageIndex -1, checked: image gutter, frame and tick")
        << checked(withImages(item("New version"), false)) << tall << 0
        << QList<Probe>{{1, 1, "shadow"}, {20, 20, "shadow"}, {21, 10, "gutter"}, {22, 10, "gutter"},
                        {23, 10, "menu"}, {16, 7, "black"}};
    // The corner pixel (1, 1) stays in the gutter colour while its neighbours (2, 1) and (1, 2)
    // are drawn, which is what rounds the frame. The picture replaces the dot and keeps its full
    // colour.
    QTest::newRow("checked radio with image: rounded frame, image over it")
        << checked(withImages(item("Radio")), true) << tall << 0
        << QList<Probe>{{1, 1, "gutter"}, {2, 1, "shadow"}, {1, 2, "shadow"}, {20, 20, "gutter"},
                        {4, 4, "checkFill"}, {11, 11, "red"}, {5, 5, "red"}};
    QTest::newRow("checked plain with image: square frame, image over it")
        << checked(withImages(item("Check"))) << tall << 0
        << QList<Probe>{{1, 1, "shadow"}, {20, 20, "shadow"}, {4, 4, "checkFill"}, {11, 11, "red"}};
    // The image stands at (3, 3), so its red square, which begins at 2 within the image, begins at
    // (5, 5). The transparent border at (3, 3) and (4, 4) lets the gutter through.
    QTest::newRow("image faded toward white, teal keyed out")
        << withImages(item("Open")) << tall << 0
        << QList<Probe>{{11, 11, "fadedRed"}, {5, 5, "fadedRed"}, {4, 4, "gutter"}, {3, 3, "gutter"}};
    // The image moves one pixel up and left, so red covers 4 to 15. Its silhouette moves one pixel
    // the other way, covers 6 to 17, and shows only where the image does not hide it.
    QTest::newRow("selected image lifted over a grey silhouette")
        << withImages(item("Open")) << tall << int(odSelected)
        << QList<Probe>{{4, 4, "red"}, {15, 15, "red"}, {16, 16, "gray"}, {17, 17, "gray"}, {6, 16, "gray"},
                        {3, 3, "selected"}, {18, 18, "selected"}};
    // The silhouette stays at the unshifted place, 5 to 16, in one flat colour.
    QTest::newRow("disabled image: silhouette in the shadow colour")
        << disabled(withImages(item("Go"))) << tall << int(odDisabled)
        << QList<Probe>{{5, 5, "btnShadow"}, {16, 16, "btnShadow"}, {4, 4, "gutter"}, {17, 17, "gutter"}};
    // A 40 x 20 entry: the open tab and its shadow in columns 40 to 43.
    QTest::newRow("open bar entry: tab and shadow")
        << barEntry("File") << QRect(0, 0, 40, 20) << int(odSelected)
        << QList<Probe>{{0, 0, "marker"},  {0, 1, "shadow"},   {39, 1, "shadow"}, {2, 10, "selLight"},
                        {0, 19, "shadow"}, {1, 19, "selLight"}, {38, 19, "selLight"}, {39, 19, "shadow"},
                        {40, 4, "marker"}, {40, 5, "rect2"},   {41, 5, "rect2"},  {42, 5, "rect2"},
                        {40, 6, "rect2"},  {41, 6, "rect2"},   {42, 6, "rect2"},  {43, 6, "marker"},
                        {43, 7, "rect2"},  {40, 7, "rect1"},   {41, 19, "rect1"}, {42, 19, "rect2"},
                        {43, 8, "rect2"},  {43, 19, "rect2"},  {42, 20, "marker"}, {44, 10, "marker"}};
    // The tab outline starts in row 1, as for an open entry, but column 40 keeps the marker
    // because no shadow is drawn.
    QTest::newRow("hot bar entry: outlined, no shadow")
        << barEntry("File") << QRect(0, 0, 40, 20) << int(odHotLight)
        << QList<Probe>{{0, 0, "marker"}, {0, 1, "shadow"}, {1, 2, "selected"}, {39, 19, "shadow"},
                        {40, 10, "marker"}};
    // The fill covers the four columns right of the entry too. That wipes the shadow an open entry
    // leaves there once it closes; column 44 is left alone.
    QTest::newRow("plain bar entry: face colour over the shadow columns too")
        << barEntry("File") << QRect(0, 0, 40, 20) << 0
        << QList<Probe>{{0, 0, "btnFace"}, {43, 19, "btnFace"}, {44, 0, "marker"}};
}

void TestLook::drawItem()
{
    QFETCH(TMenuItemView, view);
    QFETCH(QRect, rect);
    QFETCH(int, state);
    QFETCH(QList<Probe>, probes);
    const QImage image = drawn(view, rect, TOwnerDrawState(state));
    for (const Probe &probe : probes) {
        const QString where = QStringLiteral("(%1, %2) should be %3").arg(probe.x).arg(probe.y).arg(probe.colour);
        // The message names the pixel with the expected and the actual colour, since the
        // comparison alone would not say which probe failed.
        QVERIFY2(image.pixelColor(probe.x, probe.y) == colourNamed(QString::fromLatin1(probe.colour)),
                 qPrintable(where + QStringLiteral(", is ") + image.pixelColor(probe.x, probe.y).name()));
    }
}

// The background column names the one colour to leave out when the text area is searched; whatever
// else is found there must be the single ink colour.
void TestLook::textColours_data()
{
    QTest::addColumn<TMenuItemView>("view");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("ink");
    QTest::newRow("selected enabled drop-down: black") << item("Close") << int(odSelected) << "selected" << "black";
    QTest::newRow("selected disabled drop-down: grey, no highlight")
        << disabled(item("Close")) << int(odSelected | odDisabled) << "marker" << "gray";
    QTest::newRow("plain drop-down: the font's colour") << item("Close") << 0 << "menu" << "black";
    QTest::newRow("open bar entry: white") << barEntry("File") << int(odSelected) << "selLight" << "white";
}

void TestLook::textColours()
{
    QFETCH(TMenuItemView, view);
    QFETCH(int, state);
    QFETCH(QString, background);
    QFETCH(QString, ink);
    const QRect rect = view.BarEntry ? QRect(0, 0, 40, 20) : QRect(0, 0, 120, 18);
    const QImage image = drawn(view, rect, TOwnerDrawState(state));
    // Both areas lie inside the item, clear of gutter, outline and shadow, so that only the
    // background and the text can be found in them.
    const QRect text = view.BarEntry ? QRect(3, 3, 34, 15) : QRect(31, 2, 80, 14);
    // Comparing the whole set also catches a second text colour, such as a highlight edge drawn
    // beside the letters.
    QCOMPARE(inkColours(image, text, {colourNamed(background)}), QSet<QRgb>({colourNamed(ink).rgb()}));
}

// A default item is drawn in bold. The painter then gets a plain item on the same QPainter, which
// has to look exactly like one drawn on its own, so the bold font must have been put back.
void TestLook::defaultItemBoldDoesNotCarryOver()
{
    const QRect rect(0, 0, 120, 18);
    const QImage plainBefore = drawn(item("Close"), rect, 0);
    QImage image(160, 40, QImage::Format_RGB32);
    image.fill(Marker);
    {
        QPainter p(&image);
        MenuPainter->AdvancedDrawItem(item("Close"), p, rect, odDefault);
        // Placed 20 rows lower, clear of the first item's 18 rows, so that each can be cut out of
        // the image by itself.
        MenuPainter->AdvancedDrawItem(item("Close"), p, rect.translated(0, 20), 0);
    }
    const QImage bold = image.copy(0, 0, 160, 18);
    const QImage after = image.copy(0, 20, 160, 18);
    QCOMPARE(after, plainBefore.copy(0, 0, 160, 18));
    const QColor black(Qt::black);
    // Makes sure the first item really was bold; without this the test would pass if odDefault did
    // nothing.
    QCOMPARE_GT(inkBounds(bold, black, bold.rect()).width(), inkBounds(after, black, after.rect()).width());
}

// Draws the same item with and without "&" and compares the two images. The mark must add only an
// underline and must not move the caption.
void TestLook::mnemonicAndShortcut()
{
    const QRect rect(0, 0, 150, 18);
    const QImage marked = drawn(item("&Open", "Ctrl+O"), rect, 0);
    const QImage bare = drawn(item("Open", "Ctrl+O"), rect, 0);
    const QColor black(Qt::black);
    // No "&" painted: the caption starts where it would without it, at G + 9.
    const QRect caption = inkBounds(marked, black, QRect(0, 0, 75, 18));
    QCOMPARE_LE(qAbs(caption.left() - inkBounds(bare, black, QRect(0, 0, 75, 18)).left()), 1);
    // Captions start at the gutter's 22 plus 9. The first black column may come up to two pixels
    // later, because a letter has some blank space on its left.
    QVERIFY(caption.left() >= 22 + 9 && caption.left() <= 22 + 9 + 2);
    // The only difference is the underline: one row, under the O.
    QRect differs;
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 160; ++x)
            if (marked.pixel(x, y) != bare.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    // A height of 1 proves that the differences lie in a single row; the next check keeps that row
    // below the first letter.
    QCOMPARE(differs.height(), 1);
    QVERIFY(differs.left() >= caption.left() - 1 && differs.right() < caption.left() + 10);
    // The shortcut ends 5 pixels before the item's right edge.
    const QRect shortcut = inkBounds(marked, black, QRect(90, 0, 70, 18));
    // For an item 150 wide the last black column has to be between 141 and 144, which again allows
    // for blank space beside the last letter.
    QVERIFY2(shortcut.right() <= 150 - 6 && shortcut.right() >= 150 - 9, qPrintable(QString::number(shortcut.right())));
}

// With neither a menu nor an item, the call has to leave everything as it was.
void TestLook::addNothing()
{
    QMenu menu;
    QAction *action = menu.addAction(QStringLiteral("Item"));
    QStyle *before = menu.style();
    MenuPainter->Add(nullptr, nullptr);
    QVERIFY(!MenuPainter->drawsItem(action));
    QVERIFY(!MenuPainter->measuresItem(action));
    QCOMPARE(menu.style(), before);
}

// Adding a bar hooks its entries and everything below them, down to the items of nested menus. Bar
// entries are only drawn by the painter, while the items below are measured by it as well.
void TestLook::addMenuBar()
{
    QMenuBar bar;
    QMenu *file = bar.addMenu(QStringLiteral("&File"));
    QAction *open = file->addAction(QStringLiteral("&Open"));
    QMenu *recent = file->addMenu(QStringLiteral("Recent"));
    QAction *first = recent->addAction(QStringLiteral("first.srt"));
    QAction *help = bar.addAction(QStringLiteral("&Help"));
    MenuPainter->Add(&bar, nullptr);
    for (QAction *entry : {file->menuAction(), help}) {
        QVERIFY(MenuPainter->drawsItem(entry));
        QVERIFY(!MenuPainter->measuresItem(entry)); // bar entries keep the toolkit's size
    }
    for (QAction *below : {open, recent->menuAction(), first}) {
        QVERIFY(MenuPainter->drawsItem(below));
        QVERIFY(MenuPainter->measuresItem(below));
    }
    // The style is what brings the painter into play, so the bar and the menus below it must all
    // carry the same one and no longer the application's.
    QCOMPARE_NE(bar.style(), QApplication::style());
    QCOMPARE(file->style(), bar.style());
    QCOMPARE(recent->style(), bar.style());
}

// Adding a single item hooks that item and the contents of its submenu, but not its neighbours.
// The styles stay as they were, unlike when a whole menu is added.
void TestLook::addItem()
{
    QMenu menu;
    QAction *other = menu.addAction(QStringLiteral("Other"));
    QMenu *sub = menu.addMenu(QStringLiteral("Sub"));
    QAction *inside = sub->addAction(QStringLiteral("Inside"));
    QStyle *before = menu.style();
    MenuPainter->Add(nullptr, sub->menuAction());
    QVERIFY(MenuPainter->drawsItem(sub->menuAction()));
    QVERIFY(MenuPainter->measuresItem(sub->menuAction()));
    QVERIFY(MenuPainter->drawsItem(inside));
    QVERIFY(!MenuPainter->drawsItem(other));
    QCOMPARE(menu.style(), before); // no owner-draw switch touched
    QCOMPARE(sub->style(), before);
}

// Builds the three windows without calling Add() here, so the items can only have been hooked by
// the windows themselves.
void TestLook::windowsAttachTheirMenus()
{
    ManualClock clock;
    FixedDialogs dialogs;
    // Declared before the main window and so destroyed after it, which keeps the folder there for
    // as long as the window may use it.
    QTemporaryDir dir;
    FakeScreenKeeper screen;
    NoGlobalKeys keys{QString()};
    TFormMain main(MainServices{clock, dialogs, SettingsFile(dir.path(), dir.path()), dir.path() + u'/', screen, keys});
    TForm1 overlay;
    TFormRC1 remote(clock);
    QList<QAction *> items = main.menuBar()->actions();
    // Every entry of the main bar is expected to open a menu; one without would have no actions to
    // collect here.
    for (QAction *entry : main.menuBar()->actions())
        items += entry->menu()->actions();
    items += overlay.FrameView->PopupMenu->actions();
    items += remote.FrameRC->PopupMenu->actions();
    for (QAction *action : items)
        QVERIFY2(MenuPainter->drawsItem(action), qPrintable(action->text()));
    QCOMPARE_NE(main.menuBar()->style(), QApplication::style());
    // The cast succeeds only if the form made its group boxes as the project's own class and not
    // as plain QGroupBox.
    QVERIFY(dynamic_cast<TGroupBoxXP *>(main.GroupFile1));
    QVERIFY(dynamic_cast<TGroupBoxXP *>(main.GroupFont));
}

// Draws the whole menu and looks for the widest empty stretch in each row. That stretch has to be
// the gap between text and shortcut, so it must be clearly wider than a space between words.
void TestLook::shortcutsStandApartFromTheirText()
{
    SyncMenu menu;
    // As the run keys give them at Go.
    menu.action(SyncCommand::EarlierSmall)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+,")));
    menu.action(SyncCommand::LaterSmall)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+.")));
    menu.action(SyncCommand::SyncHere)->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    MenuPainter->Add(&menu, nullptr);
    const QImage image = menu.grab().toImage();
    const QColor background = colourNamed(QStringLiteral("menu"));
    const int space = menu.fontMetrics().horizontalAdvance(u' ');
    for (SyncCommand command : {SyncCommand::EarlierSmall, SyncCommand::LaterSmall, SyncCommand::EarlierLarge,
                                SyncCommand::LaterLarge, SyncCommand::SyncHere}) {
        QAction *action = menu.action(command);
        // The two large steps are given no shortcut above, so the menu must bring these along
        // itself; without one there would be no gap to measure.
        QVERIFY(!action->shortcut().isEmpty());
        const QRect row = menu.actionGeometry(action);
        // Columns of the row's text area with any ink, from the gutter's end on.
        QList<int> inked;
        // Starts 30 pixels in, past the gutter and any mark in it, and stops before the last
        // column.
        for (int x = row.left() + 30; x < row.right(); ++x) {
            for (int y = row.top() + 1; y < row.bottom(); ++y) {
                if (image.pixelColor(x, y) != background) {
                    // One differing pixel is enough to count the column, so the rest of it is
                    // skipped and each column is listed once, from left to right.
                    inked << x;
                    break;
                }
            }
        }
        QVERIFY(inked.size() > 1);
        int widestBlank = 0;
        // Counts the empty columns between neighbouring inked ones: 60 followed by 90 gives 29.
        for (qsizetype i = 1; i < inked.size(); ++i)
            widestBlank = qMax(widestBlank, inked[i] - inked[i - 1] - 1);
        // Far wider than a space between two words: the text and its shortcut read apart.
        QVERIFY2(widestBlank >= 3 * space, qPrintable(QStringLiteral("%1: %2 px between text and shortcut")
                                                          .arg(action->text()).arg(widestBlank)));
    }
}

// Checks that a hooked menu uses the painter for layout and for drawing: the sizes the toolkit
// gives its rows are compared with MeasureItem(), then a few pixels with the painter's colours.
void TestLook::menuMeasuredAndDrawnByThePainter()
{
    TRPopupMenu menu;
    QAction *pause = nullptr, *separator1 = nullptr, *borders = nullptr, *separator2 = nullptr, *close = nullptr;
    // Creates the five items and returns them through the pointers, which are null until then.
    menu.addRunItems(pause, separator1, borders, separator2, close);
    MenuPainter->Add(&menu, nullptr);

    int width = 0;
    int height = 0;
    int widest = 0;
    for (QAction *action : {pause, borders, close}) {
        // A view built by hand from the action's text and shortcut, to compare the menu's own
        // layout with what the painter measures for the same content.
        TMenuItemView view = item(action->text(), action->shortcut().toString(QKeySequence::NativeText));
        MenuPainter->MeasureItem(view, width, height);
        widest = qMax(widest, width);
        QCOMPARE(menu.actionGeometry(action).height(), height);
    }
    // Without images and with the default minimum height, a separator is 5 high, the smaller of
    // its two heights.
    QCOMPARE(menu.actionGeometry(separator1).height(), 5);
    // The menu is as wide as its widest measured item, shortcut included.
    QCOMPARE(menu.actionGeometry(pause).width(), widest);

    const QImage image = menu.grab().toImage();
    const QRect item = menu.actionGeometry(pause);
    QCOMPARE(image.pixelColor(item.left() + 1, item.center().y()), colourNamed(QStringLiteral("gutter")));
    QCOMPARE(image.pixelColor(item.right() - 1, item.top()), colourNamed(QStringLiteral("menu")));
    const QRect line = menu.actionGeometry(separator1);
    // The line reaches the item's right edge, in the third of its five rows.
    QCOMPARE(image.pixelColor(line.right(), line.top() + 2), colourNamed(QStringLiteral("btnShadow")));
}

// Two items differ only in having a submenu, so any ink at the right edge of the second has to be
// its arrow.
void TestLook::submenuItemShowsItsArrow()
{
    QMenu menu;
    QAction *plain = menu.addAction(QStringLiteral("Plain"));
    QMenu *sub = menu.addMenu(QStringLiteral("Sync"));
    sub->addAction(QStringLiteral("Inside"));
    MenuPainter->Add(&menu, nullptr);
    const QImage image = menu.grab().toImage();
    const QColor background = colourNamed(QStringLiteral("menu"));
    const auto marked = [&](const QRect &item) {
        int count = 0;
        // Looks only at the room kept for the arrow and leaves out the last column and the first
        // and last rows, so that an edge there is not counted.
        for (int x = item.right() - MenuStyle::SubmenuArrowRoom + 1; x < item.right(); ++x)
            for (int y = item.top() + 1; y < item.bottom(); ++y)
                count += image.pixelColor(x, y) != background;
        return count;
    };
    QCOMPARE(marked(menu.actionGeometry(plain)), 0);
    // More than 5 pixels, so that a stray dot does not pass for an arrow; the exact shape is left
    // open.
    QCOMPARE_GT(marked(menu.actionGeometry(sub->menuAction())), 5);
}

// An open entry casts its shadow over four columns to its right. A hooked bar therefore makes the
// entry 4 wider than a plain one, or the shadow would fall on the next entry.
void TestLook::barEntryMakesRoomForItsShadow()
{
    QMenuBar plain;
    plain.addMenu(QStringLiteral("&File"));
    QMenuBar hooked;
    hooked.addMenu(QStringLiteral("&File"));
    MenuPainter->Add(&hooked, nullptr);
    const QRect entry = hooked.actionGeometry(hooked.actions().first());
    QCOMPARE(entry.width(), plain.actionGeometry(plain.actions().first()).width() + 4);
    const QImage image = hooked.grab().toImage();
    // The last column belongs to that extra room and is filled with the face colour while the
    // entry is closed.
    QCOMPARE(image.pixelColor(entry.right(), entry.bottom()), colourNamed(QStringLiteral("btnFace")));
}

// Two steps are checked. Placing adds one space to the width and two to the height, and moves the
// hint beside the remote panel when the main window is hidden. Showing adds 4 more to the height
// and keeps the result on the screen.
void TestLook::hintGeometry_data()
{
    QTest::addColumn<QRect>("proposed");
    QTest::addColumn<bool>("mainHidden");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QRect>("shown");
    // Space 3 wide, two spaces 6; the remote panel at (500, 500), 91 x 117.
    QTest::newRow("main window visible: where proposed, a space wider, two spaces taller")
        << QRect(100, 200, 50, 20) << false << QRect(100, 200, 53, 26) << QRect(100, 200, 53, 30);
    // The left edge comes from the panel, 500 + 91 + 3 = 594, and the top from the proposal, 200 -
    // 10 = 190.
    QTest::newRow("main window hidden: 3 right of the remote panel, 10 up")
        << QRect(100, 200, 50, 20) << true << QRect(594, 190, 53, 26) << QRect(594, 190, 53, 30);
    // The proposed x of 600 has no effect here; only the height of the pointer still counts.
    QTest::newRow("main window hidden, pointer elsewhere: same left edge")
        << QRect(600, 300, 50, 20) << true << QRect(594, 290, 53, 26) << QRect(594, 290, 53, 30);
    // The step that keeps it on the screen is the second one, so placed still sticks out. Shown
    // then moves back to 800 - 53 = 747 and 800 - 30 = 770, with its size unchanged.
    QTest::newRow("kept within the screen")
        << QRect(780, 790, 50, 20) << false << QRect(780, 790, 53, 26) << QRect(747, 770, 53, 30);
}

void TestLook::hintGeometry()
{
    QFETCH(QRect, proposed);
    QFETCH(bool, mainHidden);
    // No rectangle stands for a visible main window, which leaves the hint where it was proposed.
    const std::optional<QRect> remote = mainHidden ? std::optional<QRect>(QRect(500, 500, 91, 117)) : std::nullopt;
    const QRect placed = HintGeometry::placed(proposed, remote, 3, 6);
    QTEST(placed, "placed");
    QTEST(HintGeometry::shown(placed, QRect(0, 0, 800, 800)), "shown");
}

// Checks the same rules on real windows, where visibility of the main window picks the case each
// time a hint is activated.
void TestLook::hintPlacement()
{
    QWidget main;
    main.setGeometry(10, 10, 200, 100);
    QWidget remote(nullptr, Qt::FramelessWindowHint);
    remote.setGeometry(300, 400, 91, 117);
    THintWnd hint;
    hint.setPlacementWindows(&main, &remote);
    // Taken from the hint's own font, since the added width and height depend on it and the test
    // must not assume a size.
    const int space = hint.fontMetrics().horizontalAdvance(QStringLiteral(" "));
    const int twoSpaces = hint.fontMetrics().horizontalAdvance(QStringLiteral("  "));

    main.show();
    hint.ActivateHint(QRect(100, 200, 50, 20), QStringLiteral("Preview"));
    // The height grows by two space widths and then by the fixed 4.
    QCOMPARE(hint.geometry(), QRect(100, 200, 50 + space, 20 + twoSpaces + 4));
    QCOMPARE(hint.text(), QStringLiteral("Preview"));
    QVERIFY(hint.isVisible());

    main.hide();
    hint.ActivateHint(QRect(120, 250, 50, 20), QStringLiteral("Pause"));
    // The panel has not been shown at all here, yet its frame still serves as the reference.
    QCOMPARE(hint.geometry().left(), remote.frameGeometry().left() + remote.frameGeometry().width() + 3);
    // The proposed top of 250 less 10.
    QCOMPARE(hint.geometry().top(), 240);
}

// Activates a large hint and then a small one, so a region left over from the first would be
// plainly too big for the second.
void TestLook::hintKeepsOneRegion()
{
    THintWnd hint;
    hint.ActivateHint(QRect(100, 100, 200, 40), QStringLiteral("A long hint for a start"));
    hint.ActivateHint(QRect(100, 100, 30, 16), QStringLiteral("Short"));
    // The window is 4 taller than the placed rectangle, and the region covers only the placed
    // part, so that has to be taken off first.
    const QSize placed = hint.size() - QSize(0, 4);
    const QRegion expected = GdiShapes::roundRectRegion(placed.width(), placed.height(), 5);
    QCOMPARE(hint.region(), expected);
    QCOMPARE(hint.mask(), expected);
    // Rounded: the corner pixel is out, its neighbours in; the growth strip is out.
    QVERIFY(!expected.contains(QPoint(0, 0)));
    QVERIFY(expected.contains(QPoint(1, 0)) && expected.contains(QPoint(0, 1)));
    QVERIFY(!expected.contains(QPoint(5, placed.height())));
    // Gives up the region and the window mask together; a mask that stayed would go on clipping
    // the window to the old shape.
    hint.ReleaseRegion();
    QVERIFY(hint.region().isEmpty());
    QVERIFY(hint.mask().isEmpty());
}

// Activates the hint, grabs it and finds the text by its navy colour and the outline by its maroon
// one. The font is drawn without smoothing so that both can be matched exactly.
void TestLook::hintPaint()
{
    THintWnd hint;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    font.setStyleStrategy(QFont::NoAntialias);
    hint.setFont(font);
    const QColor navy = toQColor(clNavy);
    const QColor maroon = toQColor(clMaroon);
    // The rectangle is the same for every text, so a difference in width can only come from the
    // letters.
    auto inkWidth = [&](const QString &text) {
        hint.ActivateHint(QRect(100, 100, 120, 40), text);
        const QImage image = hint.grab().toImage();
        return inkBounds(image, navy, image.rect()).width();
    };
    // The ampersand is printed as itself.
    QVERIFY(inkWidth(QStringLiteral("A&B")) - inkWidth(QStringLiteral("AB"))
            >= QFontMetrics(font).horizontalAdvance(u'&') - 1);

    // A line break gives two centred lines.
    hint.ActivateHint(QRect(100, 100, 120, 40), QStringLiteral("Start\nsubtitles viewing"));
    const QImage image = hint.grab().toImage();
    QList<QRect> lines;
    bool inLine = false;
    // Joins neighbouring rows with navy pixels into one text line. A row without any ends the
    // line, so this relies on an empty row between the two lines.
    for (int y = 0; y < image.height(); ++y) {
        const QRect row = inkBounds(image, navy, QRect(0, y, image.width(), 1));
        if (row.isValid() && !inLine)
            lines << row;
        else if (row.isValid())
            lines.last() |= row;
        inLine = row.isValid();
    }
    QCOMPARE(lines.size(), 2);
    // Twice the centre, which avoids halves: a line from left to right has left + right + 1 as its
    // doubled centre. The tolerance of 3 is therefore one and a half pixels.
    const int centre = 1 + image.width();
    for (const QRect &line : lines)
        QVERIFY2(qAbs(line.left() + line.right() + 1 - centre) <= 3, qPrintable(QString::number(line.left())));

    // The outline: one pixel inside the region's right and bottom edges.
    const int w = image.width();
    const int h = image.height() - 4; // the region's height
    QCOMPARE(image.pixelColor(w / 2, 0), maroon);
    // The region ends at column w - 1, but the outline is drawn at w - 2, so the last column must
    // not be maroon. At the left and the top it lies on the very edge.
    QCOMPARE(image.pixelColor(w - 2, h / 2), maroon);
    QCOMPARE_NE(image.pixelColor(w - 1, h / 2), maroon);
    QCOMPARE(image.pixelColor(w / 2, h - 2), maroon);
    QCOMPARE_NE(image.pixelColor(w / 2, h - 1), maroon);
    QCOMPARE(image.pixelColor(0, h / 2), maroon);
}

// While the installer exists, a tooltip event for an ordinary widget must bring up the project's
// hint window instead of the toolkit's tip.
void TestLook::everyTooltipIsAHintWindow()
{
    HintWindowInstaller installer;
    QWidget window;
    window.setGeometry(50, 50, 200, 100);
    auto *button = new QWidget(&window);
    button->setGeometry(10, 10, 50, 30);
    button->setToolTip(QStringLiteral("Close <Ctrl+C>"));
    window.show();
    // The tip is sent only once the window is on screen, so that the positions it carries are
    // real.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Sent directly, which avoids waiting for the pointer to rest; the position is given both
    // within the button and on the screen.
    QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &tip);
    QVERIFY(installer.hintWindow()->isVisible());
    // The angle brackets have to come through as plain characters and not be taken for markup.
    QCOMPARE(installer.hintWindow()->text(), QStringLiteral("Close <Ctrl+C>"));
    QVERIFY(!QToolTip::isVisible());

    // Leaving the widget has to hide the hint at once, with no timer to wait for.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(button, &leave);
    QVERIFY(!installer.hintWindow()->isVisible());
}

void TestLook::groupBox_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("captioned") << "Settings" << true << false;
    QTest::newRow("empty caption") << "" << true << false;
    QTest::newRow("disabled") << "Settings" << false << false;
    QTest::newRow("right to left") << "Settings" << true << true;
}

void TestLook::groupBox()
{
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    QFETCH(bool, rightToLeft);
    // Declared before the box and so destroyed after it, because setStyle() does not take
    // ownership of the style.
    RecordingStyle style;
    TGroupBoxXP box(caption);
    box.setStyle(&style);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    box.setFont(font);
    box.setGeometry(0, 0, 200, 80);
    box.setEnabled(enabled);
    box.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    const QImage image = box.grab().toImage();

    const QFontMetrics fm(font);
    const int cy = fm.height();
    // The frame's top edge lies at half the caption's height. Column 100 is in the middle of the
    // 200-wide box, beyond the short caption in either direction.
    QCOMPARE(firstFrameRow(image, 100), cy / 2); // the same with or without a caption
    QCOMPARE(style.frameEnabled, enabled);
    if (caption.isEmpty()) {
        QVERIFY(style.captions.isEmpty());
        // An empty caption must not be drawn at all, so there is no rectangle left to compare.
        return;
    }
    const int cx = fm.horizontalAdvance(caption);
    // The caption stands 8 pixels in from the side where reading starts. Right to left that is the
    // right side, so its left edge is 200 - 8 - its width.
    const QRect expected = rightToLeft ? QRect(200 - 8 - cx, 0, cx, cy) : QRect(8, 0, cx, cy);
    // The last recorded call is used, as the box may have been painted more than once.
    QCOMPARE(style.captions.last(), expected);
    QCOMPARE(style.captionEnabled, enabled);
}

// With a classic style the project's group box must step aside and look exactly like a standard
// one, down to the last pixel.
void TestLook::groupBoxWithStylesOff()
{
    // Owned here and declared before both boxes, so that it outlives them; setStyle() leaves
    // ownership with the caller.
    std::unique_ptr<QStyle> classic(QStyleFactory::create(QStringLiteral("Windows")));
    QGroupBox standard(QStringLiteral("Settings"));
    TGroupBoxXP ours(QStringLiteral("Settings"));
    // The cast gives both pointers one type, which the braced list needs.
    for (QGroupBox *box : {&standard, static_cast<QGroupBox *>(&ours)}) {
        box->setStyle(classic.get());
        box->setGeometry(0, 0, 200, 80);
    }
    // Checked first, so that equal images cannot come from a box that still draws its own way and
    // merely happens to match.
    QVERIFY(!ours.stylesEnabled());
    QCOMPARE(ours.grab().toImage(), standard.grab().toImage());
}

// This main makes a full QApplication, which the widgets, styles and menus in these tests need.
QTEST_MAIN(TestLook)
#include "tst_look.moc"
