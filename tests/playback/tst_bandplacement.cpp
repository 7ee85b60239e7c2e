// Where the band goes on one or more screens, and where it goes when the
// screens change during a run.

#include "playback/BandPlacement.h"

#include <QTest>

// The data tables carry lists of screens in a QVariant, and addColumn and QFETCH need the list
// known to the meta-type system for that.
Q_DECLARE_METATYPE(QList<QRect>)

namespace {

// The band height for each forRun row; an expected top is the screen's bottom less this, such as
// 1080 - 222 = 858.
constexpr int Height = 222;

const QRect Hd(0, 0, 1920, 1080);
const QRect RightSmall(1920, 0, 1280, 720);
const QRect LeftOfPrimary(-1280, 0, 1280, 1024);
const QRect Above(0, -1080, 1920, 1080);
// Its top is at 360, so points right of Hd and above that row lie on no screen.
const QRect RightLower(1920, 360, 1280, 720); // bottoms lined up with Hd

} // namespace

// Checks the placement as plain arithmetic on rectangles, with no real screens or windows. Each
// test with a table builds its expected rectangles by hand, so a changed rule shows up as a named
// row.
class TestBandPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forRun_data();
    void forRun();
    void noScreens();
    void afterScreensChanged_data();
    void afterScreensChanged();
    void grownUpward_data();
    void grownUpward();
};

// In each row the band takes the full width of the chosen screen and sits flush with its bottom.
// The rows differ in how the screen is chosen: the one holding the main window's centre, or else
// the nearest.
void TestBandPlacement::forRun_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("mainCentre");
    QTest::addColumn<QRect>("band");

    QTest::newRow("one screen") << QList<QRect>{Hd} << QPoint(960, 540) << QRect(0, 858, 1920, 222);
    QTest::newRow("one screen, window off it") << QList<QRect>{Hd} << QPoint(-5000, 9000)
                                               << QRect(0, 858, 1920, 222);
    QTest::newRow("first of two") << QList<QRect>{Hd, RightSmall} << QPoint(1000, 300)
                                  << QRect(0, 858, 1920, 222);
    QTest::newRow("second of two, smaller") << QList<QRect>{Hd, RightSmall} << QPoint(2500, 300)
                                            << QRect(1920, 498, 1280, 222);
    // Hd covers columns 0 to 1919, so 1920 is already the first column of the right screen.
    QTest::newRow("on the seam: the right one") << QList<QRect>{Hd, RightSmall} << QPoint(1920, 100)
                                                << QRect(1920, 498, 1280, 222);
    QTest::newRow("last column of the first") << QList<QRect>{Hd, RightSmall} << QPoint(1919, 100)
                                              << QRect(0, 858, 1920, 222);
    // The point is about 280 rows below the small screen but about 580 columns right of Hd, so the
    // small one wins.
    QTest::newRow("below the smaller: nearest is it") << QList<QRect>{Hd, RightSmall}
                                                      << QPoint(2500, 1000) << QRect(1920, 498, 1280, 222);
    QTest::newRow("negative coordinates, left screen")
        << QList<QRect>{Hd, LeftOfPrimary} << QPoint(-600, 400) << QRect(-1280, 802, 1280, 222);
    QTest::newRow("negative coordinates, primary") << QList<QRect>{Hd, LeftOfPrimary} << QPoint(10, 10)
                                                   << QRect(0, 858, 1920, 222);
    // The upper screen ends where Hd begins, at 0, so the band's top is 0 - 222.
    QTest::newRow("screen above, negative top") << QList<QRect>{Hd, Above} << QPoint(960, -300)
                                                << QRect(0, -222, 1920, 222);
    QTest::newRow("bottoms lined up, second") << QList<QRect>{Hd, RightLower} << QPoint(3000, 800)
                                              << QRect(1920, 858, 1280, 222);
    // About 180 columns from Hd against 260 rows from the lower screen, so the band goes to Hd.
    QTest::newRow("in the gap beside a lower screen: nearest")
        << QList<QRect>{Hd, RightLower} << QPoint(2100, 100) << QRect(0, 858, 1920, 222);
    // Both screens are 51 columns away and list order decides. The band is taller than this screen
    // and its height is kept, so its top lies above the screen: 100 - 222 = -122.
    QTest::newRow("equally near two: the first")
        << QList<QRect>{QRect(0, 0, 100, 100), QRect(201, 0, 100, 100)} << QPoint(150, 50)
        << QRect(0, -122, 100, 222);
}

void TestBandPlacement::forRun()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, mainCentre);
    QTEST(BandPlacement(screens).forRun(mainCentre, Height), "band");
}

// With no screens there is no index and no place for a new band, but a band already shown stays
// where it is.
void TestBandPlacement::noScreens()
{
    const BandPlacement none({});
    QCOMPARE(none.screenAt(QPoint(0, 0)), -1);
    QCOMPARE(none.forRun(QPoint(0, 0), Height), QRect());
    const QRect band(0, 858, 1920, 222);
    QCOMPARE(none.afterScreensChanged(band, band), band);
}

// A band equal to placedByGo has not been moved since Go and follows its screen's bottom edge. One
// that differs was moved by the user and stays as long as it is still on a screen.
void TestBandPlacement::afterScreensChanged_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QRect>("band");
    QTest::addColumn<QRect>("placedByGo");
    QTest::addColumn<QRect>("after");

    const QRect onHd(0, 858, 1920, 222);
    const QRect onRight(1920, 498, 1280, 222);
    // Reaches 300 columns past Hd's right edge, so a band need not fit on a screen to count as
    // being on it.
    const QRect moved(300, 400, 1920, 222);
    QTest::newRow("nothing changed") << QList<QRect>{Hd, RightSmall} << onRight << onRight << onRight;
    QTest::newRow("its screen grew: follows the new bottom")
        << QList<QRect>{Hd, QRect(1920, 0, 1920, 1080)} << onRight << onRight
        << QRect(1920, 858, 1920, 222);
    // The old top, 858, is below the new bottom, 720; both top and width are taken anew from the
    // screen.
    QTest::newRow("its screen shrank") << QList<QRect>{QRect(0, 0, 1280, 720)} << onHd << onHd
                                       << QRect(0, 498, 1280, 222);
    QTest::newRow("its screen removed: to the nearest") << QList<QRect>{Hd} << onRight << onRight << onHd;
    QTest::newRow("left screen removed, negative coordinates")
        << QList<QRect>{Hd} << QRect(-1280, 802, 1280, 222) << QRect(-1280, 802, 1280, 222) << onHd;
    QTest::newRow("moved by the user, still on a screen") << QList<QRect>{Hd} << moved << onHd << moved;
    // With its screen gone the user's place is given up, width included, for the usual place on
    // the nearest screen.
    QTest::newRow("moved by the user, its screen gone")
        << QList<QRect>{Hd} << QRect(2000, 100, 600, 222) << onRight << onHd;
    QTest::newRow("screen added: a band in place stays") << QList<QRect>{Hd, RightSmall} << onHd << onHd
                                                         << onHd;
}

void TestBandPlacement::afterScreensChanged()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(QRect, band);
    QFETCH(QRect, placedByGo);
    QTEST(BandPlacement(screens).afterScreensChanged(band, placedByGo), "after");
}

// Growing moves only the top: for height 400 it is 1080 - 400 = 680. It stops at the screen's top,
// and a smaller height never shrinks the band.
void TestBandPlacement::grownUpward_data()
{
    QTest::addColumn<QRect>("band");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("grown");
    const QRect screen(0, 0, 1920, 1080);
    const QRect usual(0, 858, 1920, 222);
    QTest::newRow("needs no more: as it is") << usual << 100 << usual;
    QTest::newRow("needs exactly its height") << usual << 222 << usual;
    QTest::newRow("upward, the bottom kept") << usual << 400 << QRect(0, 680, 1920, 400);
    QTest::newRow("no higher than the screen's top") << usual << 5000 << screen;
    QTest::newRow("on a second screen, to its own top")
        << QRect(1920, 498, 1280, 222) << 5000 << QRect(1920, 0, 1280, 720);
    // Its top is already above the screen, so it is neither grown nor pulled back down.
    QTest::newRow("a band moved above the top stays") << QRect(0, -50, 1920, 222) << 500 << QRect(0, -50, 1920, 222);
}

void TestBandPlacement::grownUpward()
{
    QFETCH(QRect, band);
    QFETCH(int, height);
    // The table has no screen column; the band's left edge picks the screen, so a new row starting
    // at 1920 or beyond is tested against the 1280 x 720 one.
    const QRect screen = band.left() >= 1920 ? QRect(1920, 0, 1280, 720) : QRect(0, 0, 1920, 1080);
    QTEST(BandPlacement::grownUpward(band, height, screen), "grown");
}

QTEST_GUILESS_MAIN(TestBandPlacement)
#include "tst_bandplacement.moc"
