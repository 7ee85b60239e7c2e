// The overlay and the remote panel on the offscreen platform: captions, the stop
// sequence, menus, placement, dragging and the information area.

#include "../common/ManualClock.h"
#include "../common/QuietOffscreen.h"

#include "playback/InfoText.h"
#include "playback/RunState.h"
#include "windows/BevelPanel.h"
#include "windows/MnemonicLabel.h"
#include "windows/RunOwner.h"
#include "windows/SpeedButton.h"
#include "windows/SyncMenu.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/TRPopupMenu.h"
#include "lettering/TextShape.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace {

class FakeOwner : public RunOwner
{
public:
    void PauseClockStep() override
    {
        ++pauseSteps;
        paused = !paused;
    }
    bool RunPaused() const override { return paused; }
    QString SyncStep(SyncCommand command) override
    {
        commands.push_back(int(command));
        return QStringLiteral("Subtitles +0.1 s");
    }
    QString RateStep(RatePreset preset) override
    {
        rate = RateOf(preset);
        return QStringLiteral("Rate x%1").arg(rate);
    }
    double RunRate() const override { return rate; }
    std::optional<bool> SecondFileOnly() const override { return secondFileOnly; }
    void SetSecondFileOnly(bool on) override { secondFileOnly = on; }
    std::optional<bool> secondFileOnly; // none: no second file
    std::vector<int> commands;
    double rate = 1;
    void StopCueTick() override { ++stops; }
    void ReturnFromRun() override { ++returns; }
    int pauseSteps = 0, stops = 0, returns = 0;
    bool paused = false;
};

// The overlay and remote as the program makes them, at the run geometry.
struct Windows
{
    Windows()
    {
        overlay.setPeers(&remote, &owner);
        remote.setOverlay(&overlay);
    }
    void go()
    {
        overlay.setOuterGeometry(QRect(0, 800 - 222, 800, 222));
        overlay.FrameView->setSubtitleBottomAligned(true);
        overlay.setBackgroundColour(Qt::black);
        overlay.show();
        remote.show();
    }
    QStringList borderCaptions() const
    {
        return {overlay.FrameView->MenuBorders->text(), remote.FrameRC->MenuBorders->text(),
                remote.FrameRC->SpeedButtonBorders->text()};
    }
    QStringList pauseCaptions() const
    {
        return {overlay.FrameView->MenuPause->text(), remote.FrameRC->MenuPause->text(),
                remote.FrameRC->SpeedButtonPause->text()};
    }

    ManualClock clock;
    FakeOwner owner;
    TForm1 overlay;
    TFormRC1 remote{clock};
};

QStringList three(const char *caption)
{
    return QStringList(3, QString::fromLatin1(caption));
}

// Runs f once the next popup menu is open, then closes the menu without a choice.
template <typename F>
void whileMenuOpen(F f)
{
    QTimer::singleShot(0, [f] {
        QWidget *popup = QApplication::activePopupWidget();
        f(popup != nullptr);
        if (popup)
            popup->close();
    });
}

int countPixels(const QImage &image, const QColor &colour, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixelColor(x, y) == colour;
    return n;
}

} // namespace

class TestOverlay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { quietOffscreenWarnings(); }
    void borderToggleFromEveryPlace_data();
    void borderToggleFromEveryPlace();
    void borderToggleKeepsOuterGeometry();
    void pauseCaptionsAndGlyphsInStep();
    void stopWhilePausedResumesFirst();
    void menuOpenFlagAroundADismissedMenu();
    void remoteMenuSetsTheFlagToo();
    void remotePlacementBeforeAndAfterGo();
    void bannerPassResizesTheStrip();
    void remoteMouseRouting();
    void informationArea();
    void subtitleLabelText();
    void colourKeyMask();
    void syncMenuInBothMenus_data();
    void syncMenuInBothMenus();
    void secondFileOnlySwitch_data();
    void secondFileOnlySwitch();
    void rateChecksTheCurrentPreset();
    void noticeShowsForAWhile();
    void outlineWidth_data();
    void outlineWidth();
    void seeThroughShapesTheWindowToTheText();
    void seeThroughBannerMovesTheShape();
    void seeThroughFromEitherMenu();
    void longCueWrapsAndTheBandGrowsUpward_data();
    void longCueWrapsAndTheBandGrowsUpward();
    void longNoticeStaysOnTheBand();
    void widenedShapeIsTheDiscAroundEachPixel_data();
    void widenedShapeIsTheDiscAroundEachPixel();
    void seeThroughHugeTextShapesOnlyWhatShows();
    void simplifiedShapeHoldsTheRegionInFewRectangles_data();
    void simplifiedShapeHoldsTheRegionInFewRectangles();
    void seeThroughBandShrinksBackToTheCue();
    void secondTextStandsOnTheFirst_data();
    void secondTextStandsOnTheFirst();
    void bothTextsInTheirColours();
    void bandGrowsForBothTextsAndShrinksBack_data();
    void bandGrowsForBothTextsAndShrinksBack();
    void seeThroughOutlinesBothTexts();
};

void TestOverlay::borderToggleFromEveryPlace_data()
{
    QTest::addColumn<int>("place");
    QTest::newRow("double-click on the overlay") << 0;
    QTest::newRow("remote borders button") << 1;
    QTest::newRow("remote borders item") << 2;
    QTest::newRow("overlay borders item") << 3;
    QTest::newRow("Ctrl+B on the overlay") << 4;
}

void TestOverlay::borderToggleFromEveryPlace()
{
    QFETCH(int, place);
    Windows w;
    w.go();
    QCOMPARE(w.borderCaptions(), three("Show &borders"));
    auto toggle = [&] {
        switch (place) {
        case 0: QTest::mouseDClick(w.overlay.FrameView->PanelText, Qt::LeftButton); break;
        case 1: QTest::mouseClick(w.remote.FrameRC->SpeedButtonBorders, Qt::LeftButton); break;
        case 2: w.remote.FrameRC->MenuBorders->trigger(); break;
        case 3: w.overlay.FrameView->MenuBorders->trigger(); break;
        case 4:
            QApplication::setActiveWindow(&w.overlay);
            QTest::keyClick(&w.overlay, Qt::Key_B, Qt::ControlModifier);
            break;
        }
    };
    toggle();
    QVERIFY(w.overlay.bordersShown());
    QCOMPARE(w.borderCaptions(), three("Hide &borders"));
    QVERIFY(w.overlay.windowFlags() & Qt::WindowStaysOnTopHint);
    toggle();
    QVERIFY(!w.overlay.bordersShown());
    QCOMPARE(w.borderCaptions(), three("Show &borders"));
    QVERIFY(w.overlay.windowFlags() & Qt::FramelessWindowHint);
}

void TestOverlay::borderToggleKeepsOuterGeometry()
{
    Windows w;
    w.go();
    const QRect before = w.overlay.outerGeometry();
    w.overlay.FormDblClick();
    QVERIFY(w.overlay.isVisible());
    QCOMPARE(w.overlay.outerGeometry(), before);
    w.overlay.FormDblClick();
    QCOMPARE(w.overlay.outerGeometry(), before);

    // The style survives a stop, and the captions follow it at the next show.
    w.overlay.FormDblClick();
    w.overlay.close();
    w.remote.FrameRC->SpeedButtonBorders->setText(QStringLiteral("stale"));
    w.overlay.show();
    QCOMPARE(w.borderCaptions(), three("Hide &borders"));
}

void TestOverlay::pauseCaptionsAndGlyphsInStep()
{
    Windows w;
    w.go();
    QCOMPARE(w.pauseCaptions(), three("&Pause"));
    QTest::mouseClick(w.remote.FrameRC->SpeedButtonPause, Qt::LeftButton);
    QCOMPARE(w.pauseCaptions(), three("&Play"));
    QCOMPARE(w.remote.FrameRC->SpeedButtonPause->glyph().toImage(), w.remote.FrameRC->Image1.toImage());
    QCOMPARE(w.owner.pauseSteps, 1);
    w.overlay.FrameView->MenuPause->trigger();
    QCOMPARE(w.pauseCaptions(), three("&Pause"));
    QCOMPARE(w.remote.FrameRC->SpeedButtonPause->glyph().toImage(), w.remote.FrameRC->Image2.toImage());
    w.remote.FrameRC->MenuPause->trigger();
    QCOMPARE(w.pauseCaptions(), three("&Play"));
    QCOMPARE(w.owner.pauseSteps, 3);
}

void TestOverlay::stopWhilePausedResumesFirst()
{
    Windows w;
    w.go();
    w.overlay.FrameView->LabelSubt->setText(QStringLiteral("cue"));
    w.overlay.FrameViewPauseClick();
    QCOMPARE(w.owner.pauseSteps, 1);
    QTest::mouseClick(w.remote.FrameRC->SpeedButtonClose, Qt::LeftButton);
    QCOMPARE(w.owner.pauseSteps, 2); // resumed before stopping
    QCOMPARE(w.owner.stops, 1);
    QCOMPARE(w.owner.returns, 1);
    QCOMPARE(w.pauseCaptions(), three("&Pause"));
    QCOMPARE(w.overlay.FrameView->LabelSubt->text(), QString());
    QVERIFY(!w.overlay.isVisible());
    QVERIFY(!w.remote.isVisible());

    // Stopping a running clock does not touch the pause step.
    w.go();
    w.overlay.close();
    QCOMPARE(w.owner.pauseSteps, 2);
    QCOMPARE(w.owner.stops, 2);
}

void TestOverlay::menuOpenFlagAroundADismissedMenu()
{
    Windows w;
    w.go();
    bool openSeen = false, flagWhileOpen = false;
    whileMenuOpen([&](bool open) {
        openSeen = open;
        flagWhileOpen = w.overlay.FrameView->IsMenuOpen;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(50, 50), w.overlay.mapToGlobal(QPoint(50, 50)));
    QApplication::sendEvent(&w.overlay, &event);
    QVERIFY(openSeen);
    QVERIFY(flagWhileOpen);
    QVERIFY(!w.overlay.FrameView->IsMenuOpen);
}

void TestOverlay::remoteMenuSetsTheFlagToo()
{
    Windows w;
    w.go();
    bool flagWhileOpen = false;
    whileMenuOpen([&](bool) { flagWhileOpen = w.overlay.FrameView->IsMenuOpen; });
    w.remote.FrameRC->PopupMenu->Popup(30, 600);
    QVERIFY(flagWhileOpen);
    QVERIFY(!w.overlay.FrameView->IsMenuOpen);
}

void TestOverlay::remotePlacementBeforeAndAfterGo()
{
    Windows w;
    w.overlay.setOuterGeometry(QRect(100, 200, 600, 300));
    w.overlay.OverlayMoved();
    QCOMPARE(w.remote.pos(), QPoint(125, 225)); // not bottom-aligned yet
    w.go();
    w.overlay.OverlayMoved();
    QCOMPARE(w.remote.pos(), QPoint(25, 800 - 180));
    w.overlay.move(40, 500);
    QCOMPARE(w.remote.pos(), QPoint(65, 500 + 222 - 180));
}

void TestOverlay::bannerPassResizesTheStrip()
{
    Windows w;
    w.go();
    TFrameView *view = w.overlay.FrameView;
    view->LabelSubt->setText(QStringLiteral("cue"));
    view->LabelRek->setText(QStringLiteral("Banner text"));
    const QPoint remoteAt = w.remote.pos();
    QCOMPARE(view->PanelRek->height(), 0);
    w.overlay.TimerRek->start();
    w.overlay.TimerRekTimer();
    QVERIFY(view->LabelRek->isVisible());
    QCOMPARE(view->PanelRek->height(), view->LabelRek->height());
    QCOMPARE(view->PanelText->geometry().bottom(), view->height() - 1);
    QCOMPARE(view->LabelSubt->geometry().bottom(), view->PanelText->height() - 1);
    QCOMPARE(view->LabelRek->x(), view->width());
    QCOMPARE(w.remote.pos(), remoteAt);
    // Drawn in the text colour on the band's own background.
    view->LabelRek->setTextColour(Qt::white);
    view->LabelRek->move(0, 0);
    const QImage strip = view->grab(QRect(0, 0, view->width(), view->PanelRek->height())).toImage();
    QCOMPARE_GT(countPixels(strip, Qt::white, strip.rect()), 20);
    QCOMPARE(strip.pixelColor(strip.width() - 1, 0), QColor(Qt::black));
    QCOMPARE(strip.pixelColor(view->LabelRek->width() - 1, 0), QColor(Qt::black));
    // Run the pass out: the strip closes and the timer stops.
    for (int i = 0; i < 5000 && w.overlay.TimerRek->isActive(); ++i)
        w.overlay.TimerRekTimer();
    QVERIFY(!w.overlay.TimerRek->isActive());
    QVERIFY(!view->LabelRek->isVisible());
    QCOMPARE(view->PanelRek->height(), 0);
    QCOMPARE(w.overlay.Banner.FTimerCnt, BannerMotion::Idle);
}

void TestOverlay::remoteMouseRouting()
{
    Windows w;
    w.go();
    TFrameRC *rc = w.remote.FrameRC;
    // A press on a button clicks it and does not drag.
    QTest::mouseClick(rc->SpeedButtonBorders, Qt::LeftButton);
    QVERIFY(!w.overlay.draggingByHand());
    QVERIFY(w.overlay.bordersShown());
    // A press on the information area drags the overlay (by hand here, with no
    // window manager to do it).
    QTest::mousePress(rc->PaintInfo, Qt::LeftButton);
    QVERIFY(w.overlay.draggingByHand());
    QTest::mouseRelease(&w.overlay, Qt::LeftButton);
    QVERIFY(!w.overlay.draggingByHand());
    // A middle press does nothing.
    QTest::mousePress(rc->PaintInfo, Qt::MiddleButton);
    QVERIFY(!w.overlay.draggingByHand());
    // A double-click on the information area toggles the border; on a ring it does not.
    QTest::mouseDClick(rc->PaintInfo, Qt::LeftButton);
    QVERIFY(!w.overlay.bordersShown());
    QTest::mouseDClick(rc->PanelInfo, Qt::LeftButton, {}, QPoint(0, 0));
    QTest::mouseDClick(rc->PanelRemote, Qt::LeftButton, {}, QPoint(1, 1));
    QVERIFY(!w.overlay.bordersShown());
    // The three buttons cover the button area.
    QRegion buttons;
    for (SpeedButton *b : {rc->SpeedButtonPause, rc->SpeedButtonBorders, rc->SpeedButtonClose})
        buttons += b->geometry();
    QCOMPARE(QRegion(rc->PanelTool->rect()).subtracted(buttons), QRegion());
}

void TestOverlay::informationArea()
{
    Windows w;
    TFrameRC *rc = w.remote.FrameRC;
    QCOMPARE(rc->PaintInfo->size(), QSize(81, 35));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    font.setBold(true);
    rc->PaintInfo->setFont(font);
    RunState run;
    rc->setRunState(&run);
    run.active = true;
    run.cur = 41;
    run.tm = w.clock.now() - 3723000 / MSecsPerDay; // 1 h 2 min 3 s
    const QImage image = rc->PaintInfo->grab().toImage();
    // "Subtitle" in blue on its own row, the number and time below in orange.
    const QColor blue(Qt::blue), orange = TFrameRC::numberColour();
    QCOMPARE_GT(countPixels(image, blue, QRect(23, 4, 50, 10)), 10);
    QCOMPARE(countPixels(image, orange, QRect(23, 4, 50, 9)), 0);
    QCOMPARE_GT(countPixels(image, orange, QRect(23, 14, 50, 10)), 5);
    QCOMPARE_GT(countPixels(image, orange, QRect(20, 24, 55, 10)), 10);
    QCOMPARE(countPixels(image, blue, QRect(0, 14, 81, 21)), 0);
    // Paused: the time stands still at the pause however much later it is drawn.
    run.PsTm = w.clock.now();
    const QImage paused = rc->PaintInfo->grab().toImage();
    w.clock.ms += 5000;
    QCOMPARE(rc->PaintInfo->grab().toImage(), paused);
    run.PsTm = 0;
    QCOMPARE_NE(rc->PaintInfo->grab().toImage(), paused);
    QCOMPARE(CueNumberText(run.cur), QStringLiteral("  #42"));

    // The tick's refresh draws again only what has changed.
    w.go();
    QVERIFY(QTest::qWaitForWindowExposed(&w.remote));
    int paints = 0;
    rc->PaintInfo->OnPaint = [&](QWidget *sender, QPainter &painter) {
        ++paints;
        rc->PaintInfoPaint(sender, painter);
    };
    rc->PaintInfo->repaint();
    QCOMPARE(paints, 1);
    rc->RefreshInfo();
    QCoreApplication::processEvents();
    QCOMPARE(paints, 1);
    w.clock.ms += 1000;
    rc->RefreshInfo();
    QCoreApplication::processEvents();
    QCOMPARE(paints, 2);
    run.cur = 42;
    rc->RefreshInfo();
    QCoreApplication::processEvents();
    QCOMPARE(paints, 3);
}

void TestOverlay::subtitleLabelText()
{
    MnemonicLabel label;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    label.setFont(font);
    label.setText(QStringLiteral("first\n\rsecond"));
    QCOMPARE(label.displayText(), QStringLiteral("first\nsecond"));
    const QFontMetrics metrics(font);
    QCOMPARE(label.textSize().height(), 2 * metrics.height());
    // "&" is hidden, "&&" shows one.
    label.setText(QStringLiteral("A&&B"));
    const int doubled = label.textSize().width();
    label.setText(QStringLiteral("A&B"));
    const int single = label.textSize().width();
    label.setText(QStringLiteral("AB"));
    QCOMPARE(single, label.textSize().width());
    QCOMPARE_GT(doubled, single + metrics.horizontalAdvance(u'&') / 2);
}

void TestOverlay::colourKeyMask()
{
    Windows w;
    w.go();
    QVERIFY(w.overlay.mask().isEmpty()); // a black band is opaque
    // In the key colour everything but the text is see-through.
    w.overlay.FrameView->LabelSubt->setText(QStringLiteral("text"));
    w.overlay.setBackgroundColour(TForm1::colourKey());
    QVERIFY(!w.overlay.mask().isEmpty());
    QCOMPARE_LT(w.overlay.mask().boundingRect().height(), w.overlay.height());
    w.overlay.setBackgroundColour(Qt::black);
    QVERIFY(w.overlay.mask().isEmpty());
}

void TestOverlay::syncMenuInBothMenus_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("overlay's menu") << false;
    QTest::newRow("remote panel's menu, which forwards") << true;
}

void TestOverlay::syncMenuInBothMenus()
{
    QFETCH(bool, remote);
    Windows w;
    w.go();
    TRPopupMenu *menu = remote ? w.remote.FrameRC->PopupMenu : w.overlay.FrameView->PopupMenu;
    // Right after the pause item.
    QCOMPARE(menu->actions().at(1)->menu(), static_cast<QMenu *>(menu->Sync));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("&Sync"));
    // What shows of it: with no second file, no switch for one.
    const auto shownItems = [menu] {
        Q_EMIT menu->Sync->aboutToShow();
        QStringList items;
        for (QAction *a : menu->Sync->actions()) {
            if (a->isVisible())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        return items;
    };
    const QStringList items{"Earlier by 0.1 s", "Later by 0.1 s", "Earlier by 1 s", "Later by 1 s", "-",
                            "Previous cue", "Next cue", "-", "Sync here", "Rate", "-", "Reset sync"};
    QCOMPARE(shownItems(), items);
    w.owner.secondFileOnly = false;
    QCOMPARE(shownItems(), (items + QStringList{"-", "Second file only"}));
    QVERIFY(!menu->Sync->MenuSecondFileOnly->isChecked());
    w.owner.secondFileOnly.reset();
    for (SyncCommand c : {SyncCommand::EarlierSmall, SyncCommand::NextCue, SyncCommand::SyncHere, SyncCommand::Reset})
        menu->Sync->action(c)->trigger();
    QCOMPARE(w.owner.commands, (std::vector<int>{int(SyncCommand::EarlierSmall), int(SyncCommand::NextCue),
                                                 int(SyncCommand::SyncHere), int(SyncCommand::Reset)}));
    // The notice shows on the overlay, whichever menu was used.
    QVERIFY(w.overlay.FrameView->LabelNotice->isVisibleTo(&w.overlay));
    QCOMPARE(w.overlay.FrameView->LabelNotice->text(), QStringLiteral("Subtitles +0.1 s"));
    // The one-second steps have keys of their own on both windows.
    QCOMPARE(menu->Sync->action(SyncCommand::LaterLarge)->shortcut(),
             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Equal));
    QWidget *window = remote ? static_cast<QWidget *>(&w.remote) : &w.overlay;
    QVERIFY(window->actions().contains(menu->Sync->action(SyncCommand::LaterLarge)));
}

void TestOverlay::secondFileOnlySwitch_data()
{
    QTest::addColumn<bool>("remote");
    QTest::newRow("overlay's menu") << false;
    QTest::newRow("remote panel's menu, which forwards") << true;
}

void TestOverlay::secondFileOnlySwitch()
{
    QFETCH(bool, remote);
    Windows w;
    w.go();
    w.owner.secondFileOnly = false;
    SyncMenu *sync = (remote ? w.remote.FrameRC->PopupMenu : w.overlay.FrameView->PopupMenu)->Sync;
    SyncMenu *other = (remote ? w.overlay.FrameView->PopupMenu : w.remote.FrameRC->PopupMenu)->Sync;
    Q_EMIT sync->aboutToShow();
    QVERIFY(sync->MenuSecondFileOnly->isVisible());
    QVERIFY(sync->MenuSecondFileOnly->isCheckable());
    sync->MenuSecondFileOnly->trigger();
    QCOMPARE(w.owner.secondFileOnly, std::optional<bool>(true));
    QCOMPARE(w.overlay.FrameView->LabelNotice->text(), QStringLiteral("Sync moves the second file only"));
    // The other menu shows it checked too, when it next opens.
    Q_EMIT other->aboutToShow();
    QVERIFY(other->MenuSecondFileOnly->isChecked());
    other->MenuSecondFileOnly->trigger();
    QCOMPARE(w.owner.secondFileOnly, std::optional<bool>(false));
    QCOMPARE(w.overlay.FrameView->LabelNotice->text(), QStringLiteral("Sync moves both files"));
    Q_EMIT sync->aboutToShow();
    QVERIFY(!sync->MenuSecondFileOnly->isChecked());
}

void TestOverlay::rateChecksTheCurrentPreset()
{
    Windows w;
    w.go();
    SyncMenu *sync = w.remote.FrameRC->PopupMenu->Sync;
    const auto checked = [sync] {
        QStringList names;
        for (RatePreset p : AllRatePresets) {
            if (sync->rateAction(p)->isChecked())
                names << RatePresetName(p);
        }
        return names;
    };
    Q_EMIT sync->aboutToShow();
    QCOMPARE(checked(), QStringList{"1:1"});
    sync->rateAction(RatePreset::From25To24)->trigger();
    QCOMPARE(w.owner.rate, 0.96);
    Q_EMIT w.overlay.FrameView->PopupMenu->Sync->aboutToShow();
    Q_EMIT sync->aboutToShow();
    QCOMPARE(checked(), QStringList{"25 -> 24"});
    w.owner.rate = 1.0123; // fitted from two sync points: no preset
    Q_EMIT sync->MenuRate->aboutToShow();
    QCOMPARE(checked(), QStringList());
}

void TestOverlay::noticeShowsForAWhile()
{
    Windows w;
    w.go();
    QLabel *notice = w.overlay.FrameView->LabelNotice;
    QCOMPARE(w.overlay.FrameView->PanelRek->height(), 0);
    w.overlay.showNotice(QStringLiteral("Subtitles -1.0 s   Rate x1.0000 (1:1)"), 50);
    QVERIFY(notice->isVisibleTo(&w.overlay));
    // On the strip's right, which grows to hold it, with the text area below.
    QCOMPARE(w.overlay.FrameView->PanelRek->height(), notice->height());
    QCOMPARE(notice->geometry().right(), w.overlay.FrameView->PanelRek->width() - 1);
    QCOMPARE(w.overlay.FrameView->PanelText->y(), notice->height());
    QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisibleTo(&w.overlay), 10000);
    QCOMPARE(w.overlay.FrameView->PanelRek->height(), 0);
    // Closing the run takes a notice away at once.
    w.overlay.showNotice(QStringLiteral("Subtitles +1.0 s"));
    w.overlay.close();
    QVERIFY(!notice->isVisibleTo(&w.overlay));
}

void TestOverlay::outlineWidth_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<int>("width");
    QTest::newRow("tiny") << 6 << 1;
    QTest::newRow("small") << 14 << 1;
    QTest::newRow("22 points at 96 dpi") << 29 << 2;
    QTest::newRow("large") << 35 << 3;
    QTest::newRow("huge") << 96 << 7;
}

void TestOverlay::outlineWidth()
{
    QFETCH(int, pixelSize);
    QTEST(MnemonicLabel::outlineWidth(pixelSize), "width");
}

namespace {

// The shape on the overlay's own area: nothing of it outside the window shows.
QRegion shownPart(const TForm1 &overlay)
{
    return overlay.mask().intersected(overlay.rect());
}

} // namespace

void TestOverlay::seeThroughShapesTheWindowToTheText()
{
    Windows w;
    w.go();
    MnemonicLabel *label = w.overlay.FrameView->LabelSubt;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    label->setFont(font);
    label->setTextColour(Qt::white);
    QVERIFY(w.overlay.mask().isEmpty());

    w.overlay.setSeeThrough(true);
    QCoreApplication::processEvents();
    QCOMPARE(label->outline(), 2);
    // No text: nothing of the band shows, though the window has a shape.
    QVERIFY(!w.overlay.mask().isEmpty());
    QVERIFY(shownPart(w.overlay).isEmpty());

    label->setText(QStringLiteral("Outlined text"));
    QCoreApplication::processEvents();
    const QRegion shape = shownPart(w.overlay);
    QVERIFY(!shape.isEmpty());
    const QRect labelArea(label->mapTo(&w.overlay, QPoint(0, 0)), label->size());
    QVERIFY(labelArea.contains(shape.boundingRect()));
    QCOMPARE_LT(shape.boundingRect().width(), labelArea.width() / 2); // the text, not the band
    // Inside the shape: white text and its dark rim, nothing else.
    const QImage drawn = w.overlay.grab().toImage();
    int white = 0, dark = 0;
    for (const QRect &r : shape) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = drawn.pixelColor(x, y);
                white += c.lightness() > 200;
                dark += c.lightness() < 60;
            }
        }
    }
    QVERIFY2(white > 100 && dark > white / 2, qPrintable(QStringLiteral("%1 %2").arg(white).arg(dark)));

    // Ticks that change nothing shown leave the shape alone.
    const int changes = w.overlay.shapeChanges();
    label->setText(QStringLiteral("Outlined text"));
    w.overlay.setWindowTitle(QStringLiteral("film.srt  < Subtitle: #2  Time: 00:00:01 >"));
    w.remote.FrameRC->RefreshInfo();
    QCoreApplication::processEvents();
    QCOMPARE(w.overlay.shapeChanges(), changes);
    label->setText(QStringLiteral("The next cue"));
    QCoreApplication::processEvents();
    QCOMPARE(w.overlay.shapeChanges(), changes + 1);
    QCOMPARE_NE(shownPart(w.overlay), shape);

    label->setText(QString());
    QCoreApplication::processEvents();
    QVERIFY(shownPart(w.overlay).isEmpty());

    // Off again: the opaque band, unshaped, with plain text.
    w.overlay.setSeeThrough(false);
    QCoreApplication::processEvents();
    QVERIFY(w.overlay.mask().isEmpty());
    QCOMPARE(label->outline(), 0);
}

void TestOverlay::seeThroughBannerMovesTheShape()
{
    Windows w;
    w.go();
    TFrameView *view = w.overlay.FrameView;
    view->LabelRek->setTextColour(Qt::white);
    view->LabelRek->setText(QStringLiteral("Banner text"));
    w.overlay.setSeeThrough(true);
    QCoreApplication::processEvents();
    QVERIFY(shownPart(w.overlay).isEmpty());
    w.overlay.TimerRek->start();
    // The pass enters from the right edge; a few steps bring it into view.
    for (int i = 0; i < 40; ++i)
        w.overlay.TimerRekTimer();
    QCoreApplication::processEvents();
    const QRect before = shownPart(w.overlay).boundingRect();
    QVERIFY(!before.isEmpty());
    QCOMPARE_LT(before.bottom(), view->PanelRek->mapTo(&w.overlay, QPoint(0, view->PanelRek->height())).y());
    w.overlay.TimerRekTimer();
    QCoreApplication::processEvents();
    QCOMPARE(shownPart(w.overlay).boundingRect().left(), before.left() - 1);
}

void TestOverlay::seeThroughFromEitherMenu()
{
    Windows w;
    w.go();
    for (QMenu *menu : {static_cast<QMenu *>(w.overlay.FrameView->PopupMenu),
                        static_cast<QMenu *>(w.remote.FrameRC->PopupMenu)}) {
        const QList<QAction *> items = menu->actions();
        const qsizetype at = items.indexOf(menu == w.overlay.FrameView->PopupMenu
                                               ? w.overlay.FrameView->MenuSeeThrough
                                               : w.remote.FrameRC->MenuSeeThrough);
        const QAction *borders = menu == w.overlay.FrameView->PopupMenu ? w.overlay.FrameView->MenuBorders
                                                                        : w.remote.FrameRC->MenuBorders;
        QCOMPARE(at, items.indexOf(borders) + 1); // after the borders item, before the separator above Close
        QCOMPARE(items[at]->text(), QStringLiteral("See-through"));
        QVERIFY(items[at]->isCheckable());
        QVERIFY(items[at + 1]->isSeparator());
    }
    const auto checks = [&w] {
        return QList<bool>{w.overlay.FrameView->MenuSeeThrough->isChecked(),
                           w.remote.FrameRC->MenuSeeThrough->isChecked()};
    };
    QCOMPARE(checks(), QList<bool>({false, false}));
    w.overlay.FrameView->MenuSeeThrough->trigger();
    QVERIFY(w.overlay.seeThrough());
    QCOMPARE(checks(), QList<bool>({true, true}));
    // The remote panel offers the way back.
    w.remote.FrameRC->MenuSeeThrough->trigger();
    QVERIFY(!w.overlay.seeThrough());
    QCOMPARE(checks(), QList<bool>({false, false}));
}


namespace {

// Words enough to fill a number of lines of the band at the given size.
QString manyWords(int count)
{
    static const QStringList words{"harbour", "ferry", "the", "travellers", "waited", "long", "night",
                                   "and", "at", "last", "morning", "came"};
    QStringList text;
    for (int i = 0; i < count; ++i)
        text << words[i % words.size()];
    return text.join(u' ');
}

} // namespace

void TestOverlay::longCueWrapsAndTheBandGrowsUpward_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QString>("cue");
    QTest::addColumn<bool>("grows");
    QTest::addColumn<bool>("reachesTheScreenTop");
    QTest::newRow("one line, as ever") << 28 << manyWords(3) << false << false;
    QTest::newRow("wraps within the band") << 28 << manyWords(20) << false << false;
    QTest::newRow("a word wider than the band") << 28 << QString(60, u'W') + QStringLiteral(" &end") << false << false;
    QTest::newRow("wraps past the band's height") << 28 << manyWords(120) << true << false;
    QTest::newRow("more than the screen holds") << 40 << manyWords(1000) << true << true;
}

void TestOverlay::longCueWrapsAndTheBandGrowsUpward()
{
    QFETCH(int, pixelSize);
    QFETCH(QString, cue);
    QFETCH(bool, grows);
    QFETCH(bool, reachesTheScreenTop);
    Windows w;
    w.go();
    const QRect band(0, 800 - 222, 800, 222);
    QCOMPARE(w.overlay.frameGeometry(), band);
    TFrameView *view = w.overlay.FrameView;
    MnemonicLabel *label = view->LabelSubt;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    label->setFont(font);
    label->setText(cue);
    QCoreApplication::processEvents();

    // No line is wider than the text area.
    QVERIFY2(label->textSize().width() <= view->PanelText->width(),
             qPrintable(QStringLiteral("%1 > %2").arg(label->textSize().width()).arg(view->PanelText->width())));
    const QRect window = w.overlay.frameGeometry();
    QCOMPARE(window.bottom(), band.bottom()); // the cue stays on the screen's lower edge
    QCOMPARE(window.left(), band.left());
    QCOMPARE(window.width(), band.width());
    QCOMPARE(window.height() > band.height(), grows);
    if (reachesTheScreenTop) {
        QCOMPARE(window.top(), 0);
        // Its last lines on the lower edge, the first ones cut by the screen's top.
        QCOMPARE(label->geometry().bottom(), view->PanelText->height() - 1);
        QVERIFY(label->y() < 0);
    } else {
        // The whole cue shows, and the band is no taller than it needs.
        QCOMPARE(label->y(), grows ? 0 : view->PanelText->height() - label->height());
        QVERIFY(label->y() >= 0);
    }
    // The band as placed stays what the run and the screens know.
    QCOMPARE(w.overlay.outerGeometry(), band);
    QCOMPARE(w.remote.pos(), QPoint(25, 800 - 180));

    // The next cue fits: the band is as it was.
    label->setText(QStringLiteral("Short"));
    QCoreApplication::processEvents();
    QCOMPARE(w.overlay.frameGeometry(), band);
}

void TestOverlay::longNoticeStaysOnTheBand()
{
    Windows w;
    w.go();
    QLabel *notice = w.overlay.FrameView->LabelNotice;
    const QWidget *strip = w.overlay.FrameView->PanelRek;
    w.overlay.showNotice(QStringLiteral("Another program already uses Ctrl+Alt+P, Ctrl+Alt+S, so these keys work "
                                        "only inside Quorvaline. Other keys can be chosen in section Hotkeys "
                                        "of the settings file."),
                         10000);
    // All of it on the strip, its start too: its lines wrap within the strip's width.
    QVERIFY2(strip->rect().contains(notice->geometry()),
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(notice->x()).arg(notice->y()).arg(notice->width()).arg(notice->height())));
    QVERIFY(notice->height() >= 2 * notice->fontMetrics().height());
    QCOMPARE(notice->height(), notice->heightForWidth(notice->width()));
    QCOMPARE(strip->height(), notice->height());
    QCOMPARE(w.overlay.FrameView->PanelText->y(), notice->height());

    // A short one stays one line at the strip's right.
    w.overlay.showNotice(QStringLiteral("Subtitles +1.0 s"));
    QCOMPARE(notice->height(), notice->fontMetrics().height());
    QCOMPARE(notice->geometry().right(), strip->width() - 1);
    QVERIFY(notice->width() < strip->width() / 2);
}

void TestOverlay::widenedShapeIsTheDiscAroundEachPixel_data()
{
    QTest::addColumn<int>("radius");
    QTest::newRow("no rim: the covered pixels") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("2, the usual subtitle rim") << 2;
    QTest::newRow("3") << 3;
    QTest::newRow("7, wider than the gaps") << 7;
}

void TestOverlay::widenedShapeIsTheDiscAroundEachPixel()
{
    QFETCH(int, radius);
    // A dot, a bar, an L and a pixel just under half covered, which does not count.
    QImage picture(40, 24, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    const QRgb half = qRgba(0, 0, 0, 128), under = qRgba(0, 0, 0, 127);
    picture.setPixel(3, 3, qRgba(255, 255, 255, 255));
    for (int x = 10; x < 30; ++x)
        picture.setPixel(x, 6, half);
    for (int y = 12; y < 22; ++y)
        picture.setPixel(14, y, qRgba(200, 200, 200, 255));
    for (int x = 14; x < 25; ++x)
        picture.setPixel(x, 21, qRgba(200, 200, 200, 255));
    picture.setPixel(36, 20, under);
    const QPoint origin(5, -3);
    // The clip cuts into the widened shape on the left and at the top.
    const QRect clip(7, -2, 60, 40);

    QRegion expected;
    for (int y = clip.top(); y <= clip.bottom(); ++y) {
        for (int x = clip.left(); x <= clip.right(); ++x) {
            bool in = false;
            for (int py = 0; py < picture.height() && !in; ++py)
                for (int px = 0; px < picture.width() && !in; ++px) {
                    const int dx = x - (px + origin.x()), dy = y - (py + origin.y());
                    in = qAlpha(picture.pixel(px, py)) >= 128 && dx * dx + dy * dy <= radius * radius + radius;
                }
            if (in)
                expected += QRect(x, y, 1, 1);
        }
    }
    QVERIFY(!expected.isEmpty());
    const QRegion widened = TextShape::widened(picture, origin, radius, clip);
    QCOMPARE(widened, expected);
    QVERIFY(widened.rectCount() <= expected.rectCount()); // rows alike are one band
    if (radius == 0)
        QCOMPARE(TextShape::covered(picture, origin) & clip, expected);
    // Cells of 3 pixels a side, in pixels.
    const QRegion cells = TextShape::enlarged(widened, 3);
    QRegion scaled;
    for (const QRect &r : widened)
        scaled += QRect(r.x() * 3, r.y() * 3, r.width() * 3, r.height() * 3);
    QCOMPARE(cells, scaled);
}

void TestOverlay::seeThroughHugeTextShapesOnlyWhatShows()
{
    Windows w;
    w.go();
    TFrameView *view = w.overlay.FrameView;
    MnemonicLabel *label = view->LabelSubt;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(500); // a rim of 36 pixels, worked out on cells of 3
    label->setFont(font);
    label->setTextColour(Qt::white);
    w.overlay.setSeeThrough(true);
    label->setText(manyWords(30));
    QCoreApplication::processEvents();

    // The band takes the whole screen's height, and the cue its text area's width.
    QCOMPARE(w.overlay.frameGeometry(), QRect(0, 0, 800, 800));
    QVERIFY(label->textSize().width() <= view->PanelText->width());
    QVERIFY(label->height() > 5 * 800);
    // Only what shows is drawn and shaped: the text area's part of the label.
    const QRect area(view->PanelText->mapTo(&w.overlay, QPoint(0, 0)), view->PanelText->size());
    const QRegion shown = label->shownRegion().translated(label->mapTo(&w.overlay, QPoint(0, 0)));
    QVERIFY(!shown.isEmpty());
    QVERIFY(area.contains(shown.boundingRect()));
    // The window's shape holds it, in few rectangles.
    QCOMPARE(shown - shownPart(w.overlay), QRegion());
    QVERIFY(w.overlay.mask().rectCount() <= TForm1::MaxShapeRects);
    // The rim around the huge letters is as wide as they are large: the shape
    // holds the white letters and much dark around them.
    const QImage drawn = w.overlay.grab().toImage();
    qint64 shapeArea = 0, white = 0, whiteOutside = 0;
    for (const QRect &r : shown)
        shapeArea += qint64(r.width()) * r.height();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (drawn.pixelColor(x, y).lightness() > 200) {
                ++white;
                whiteOutside += !shown.contains(QPoint(x, y));
            }
        }
    }
    QVERIFY(white > 1000);
    QCOMPARE(whiteOutside, 0);
    QVERIFY2(shapeArea > white * 3 / 2, qPrintable(QStringLiteral("%1 %2").arg(shapeArea).arg(white)));
}

void TestOverlay::simplifiedShapeHoldsTheRegionInFewRectangles_data()
{
    QTest::addColumn<int>("maxRects");
    QTest::newRow("as many as it has: itself") << 100000;
    QTest::newRow("a tenth") << 0;
    QTest::newRow("a handful") << 5;
    QTest::newRow("one") << 1;
}

void TestOverlay::simplifiedShapeHoldsTheRegionInFewRectangles()
{
    QFETCH(int, maxRects);
    // Outlined text as the band shows it: many rows, each of many runs.
    QImage picture(700, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(40);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Outlined, and shaped"));
    }
    const QRegion exact = TextShape::widened(picture, QPoint(3, 500), 3, QRect(0, 0, 800, 800));
    QVERIFY(exact.rectCount() > 200);
    if (maxRects == 0)
        maxRects = int(exact.rectCount() / 10);
    const QRegion coarse = TextShape::simplified(exact, maxRects);
    QVERIFY2(coarse.rectCount() <= maxRects, qPrintable(QString::number(coarse.rectCount())));
    QCOMPARE(exact - coarse, QRegion()); // it holds the whole text and rim
    QCOMPARE(coarse.boundingRect(), exact.boundingRect());
    if (maxRects >= exact.rectCount())
        QCOMPARE(coarse, exact);
}

void TestOverlay::seeThroughBandShrinksBackToTheCue()
{
    Windows w;
    w.go();
    const QRect band(0, 800 - 222, 800, 222);
    TFrameView *view = w.overlay.FrameView;
    MnemonicLabel *label = view->LabelSubt;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    label->setFont(font);
    label->setTextColour(Qt::white);
    w.overlay.setSeeThrough(true);
    label->setText(manyWords(120));
    QCoreApplication::processEvents();
    const QRect tall = w.overlay.frameGeometry();
    QVERIFY(tall.height() > band.height());
    QCOMPARE(tall.bottom(), band.bottom());
    QVERIFY(!shownPart(w.overlay).isEmpty());

    // The next cue fits: the band as shown is the usual one at the window's
    // foot, and nothing shows above it. (The window itself may stay taller:
    // see-through, only the text shows.)
    label->setText(QStringLiteral("Short"));
    QCoreApplication::processEvents();
    const QRect shown(view->mapTo(&w.overlay, QPoint(0, 0)), view->size());
    const QRect inner = QRect(QPoint(0, 0), w.overlay.size()).marginsRemoved(QMargins(10, 10, 10, 10));
    QCOMPARE(shown.translated(w.overlay.frameGeometry().topLeft()),
             band.marginsRemoved(QMargins(10, 10, 10, 10)));
    QCOMPARE(shown.bottom(), inner.bottom());
    QVERIFY(!shownPart(w.overlay).isEmpty());
    QVERIFY(shown.contains(shownPart(w.overlay).boundingRect()));
    QCOMPARE(w.overlay.outerGeometry(), band);
    QCOMPARE(w.remote.pos(), QPoint(25, 800 - 180));

    // Opaque again: the window is the usual band.
    w.overlay.setSeeThrough(false);
    QCoreApplication::processEvents();
    QCOMPARE(w.overlay.frameGeometry(), band);
    QCOMPARE(view->geometry(), QRect(QPoint(0, 0), band.size()).marginsRemoved(QMargins(10, 10, 10, 10)));
}

namespace {

// The band's two texts as a run dresses them: the first file's in white at
// 28 pixels, the second's at 80 % of that in light yellow.
const QColor SecondColour(0xFF, 0xE6, 0x80);

void dressBothTexts(TFrameView *view)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(28);
    view->LabelSubt->setFont(font);
    view->LabelSubt->setTextColour(Qt::white);
    font.setPixelSize(22);
    view->LabelSecond->setFont(font);
    view->LabelSecond->setTextColour(SecondColour);
}

} // namespace

void TestOverlay::secondTextStandsOnTheFirst_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("firstLines");
    QTest::addColumn<int>("secondLines");

    QTest::newRow("one line each") << "The first file" << "Die zweite Datei" << 1 << 1;
    QTest::newRow("two lines each") << "Line one\n\rline two" << "Zeile eins\n\rZeile zwei" << 2 << 2;
    QTest::newRow("the second alone, waiting for the first") << QString() << "Die zweite Datei" << 0 << 1;
    QTest::newRow("the first alone: as without a second file") << "The first file" << QString() << 1 << 0;
    QTest::newRow("a long second line wraps") << "Short" << manyWords(20) << 1 << 2;
}

void TestOverlay::secondTextStandsOnTheFirst()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, firstLines);
    QFETCH(int, secondLines);
    Windows w;
    w.go();
    TFrameView *view = w.overlay.FrameView;
    dressBothTexts(view);
    view->LabelSubt->setText(first);
    view->LabelSecond->setText(second);
    QCoreApplication::processEvents();

    const QRect area = view->PanelText->rect();
    const QRect firstRect = view->LabelSubt->geometry();
    const QRect secondRect = view->LabelSecond->geometry();
    // The first file's text on the area's lower edge, as it always was.
    QCOMPARE(firstRect.bottom(), area.bottom());
    QCOMPARE(firstRect.height(), view->LabelSubt->textSize().height());
    // The second's right on top of it, across the area, as high as its lines.
    QCOMPARE(view->LabelSecond->isVisibleTo(view), secondLines > 0);
    QCOMPARE(secondRect.height(), secondLines > 0 ? view->LabelSecond->textSize().height() : 0);
    QCOMPARE(secondRect.bottom(), firstRect.top() - 1);
    QCOMPARE(secondRect.width(), area.width());
    QVERIFY(area.contains(secondRect) || secondLines == 0);
    // Smaller letters: each of its lines is lower than one of the first's.
    const int firstLine = QFontMetrics(view->LabelSubt->font()).lineSpacing();
    const int secondLine = QFontMetrics(view->LabelSecond->font()).lineSpacing();
    QCOMPARE_LT(secondLine, firstLine);
    if (firstLines > 0)
        QCOMPARE(qRound(double(firstRect.height()) / firstLine), firstLines);
    QCOMPARE(qRound(double(secondRect.height()) / secondLine), secondLines);
    QCOMPARE(view->neededHeight(),
             view->PanelRek->height() + view->LabelSubt->textSize().height() + secondRect.height());
}

void TestOverlay::bothTextsInTheirColours()
{
    Windows w;
    w.go();
    TFrameView *view = w.overlay.FrameView;
    dressBothTexts(view);
    view->LabelSubt->setText(QStringLiteral("WWWW first WWWW"));
    view->LabelSecond->setText(QStringLiteral("WWWW zweite WWWW"));
    QCoreApplication::processEvents();
    const QImage drawn = w.overlay.grab().toImage();
    const QRect first(view->LabelSubt->mapTo(&w.overlay, QPoint(0, 0)), view->LabelSubt->size());
    const QRect second(view->LabelSecond->mapTo(&w.overlay, QPoint(0, 0)), view->LabelSecond->size());
    // Each text in its own colour, and neither in the other's place.
    QCOMPARE_GT(countPixels(drawn, Qt::white, first), 200);
    QCOMPARE(countPixels(drawn, SecondColour, first), 0);
    QCOMPARE_GT(countPixels(drawn, SecondColour, second), 150);
    QCOMPARE(countPixels(drawn, Qt::white, second), 0);
    // Above: the second's pixels all lie higher than the first's.
    QCOMPARE_LT(second.bottom(), first.top());
}

void TestOverlay::bandGrowsForBothTextsAndShrinksBack_data()
{
    QTest::addColumn<bool>("seeThrough");
    QTest::newRow("opaque") << false;
    QTest::newRow("see-through") << true;
}

void TestOverlay::bandGrowsForBothTextsAndShrinksBack()
{
    QFETCH(bool, seeThrough);
    Windows w;
    w.go();
    w.overlay.setSeeThrough(seeThrough);
    const QRect band(0, 800 - 222, 800, 222);
    TFrameView *view = w.overlay.FrameView;
    dressBothTexts(view);
    // Each fits the band alone; together they do not.
    const QString four = QStringLiteral("one\n\rtwo\n\rthree\n\rfour");
    view->LabelSubt->setText(four);
    QCoreApplication::processEvents();
    QCOMPARE(w.overlay.frameGeometry(), band);
    const int firstHeight = view->LabelSubt->height();
    view->LabelSecond->setText(QStringLiteral("eins\n\rzwei\n\rdrei\n\rvier"));
    QCoreApplication::processEvents();

    // Grown upward, its bottom where it was, neither text cut.
    const QRect grown = w.overlay.frameGeometry();
    QCOMPARE_GT(grown.height(), band.height());
    QCOMPARE(grown.bottom(), band.bottom());
    const QRect area = view->PanelText->rect();
    QVERIFY(area.contains(view->LabelSubt->geometry()));
    QVERIFY(area.contains(view->LabelSecond->geometry()));
    QCOMPARE(view->LabelSecond->geometry().top(), 0);
    QCOMPARE(view->LabelSubt->height(), firstHeight);
    // The band as placed is what the run and the screens still know.
    QCOMPARE(w.overlay.outerGeometry(), band);

    // The second text goes: the band as shown is the usual one again.
    view->LabelSecond->setText(QString());
    QCoreApplication::processEvents();
    const QRect shown(view->mapTo(&w.overlay, QPoint(0, 0)), view->size());
    QCOMPARE(shown.translated(w.overlay.frameGeometry().topLeft()), band.marginsRemoved(QMargins(10, 10, 10, 10)));
    QCOMPARE(view->LabelSubt->geometry().bottom(), view->PanelText->height() - 1);
    if (!seeThrough)
        QCOMPARE(w.overlay.frameGeometry(), band);

    // Both far taller than the screen: the band stops at the screen's top, the
    // first file's lines keep the lower edge.
    view->LabelSecond->setText(manyWords(1000));
    QCoreApplication::processEvents();
    QCOMPARE(w.overlay.frameGeometry().top(), 0);
    QCOMPARE(w.overlay.frameGeometry().bottom(), band.bottom());
    QCOMPARE(view->LabelSubt->geometry().bottom(), view->PanelText->height() - 1);
    QCOMPARE(view->LabelSubt->height(), firstHeight);
}

void TestOverlay::seeThroughOutlinesBothTexts()
{
    Windows w;
    w.go();
    TFrameView *view = w.overlay.FrameView;
    dressBothTexts(view);
    w.overlay.setSeeThrough(true);
    view->LabelSubt->setText(QStringLiteral("The first file"));
    QCoreApplication::processEvents();
    const QRegion firstOnly = shownPart(w.overlay);
    view->LabelSecond->setText(QStringLiteral("Die zweite Datei"));
    QCoreApplication::processEvents();
    QVERIFY(view->LabelSubt->outlined());
    QVERIFY(view->LabelSecond->outlined());
    QCOMPARE(view->LabelSecond->outline(), MnemonicLabel::outlineWidth(22));
    // The shape holds both texts: the second's part lies above the first's.
    const QRegion both = shownPart(w.overlay);
    const QRect second(view->LabelSecond->mapTo(&w.overlay, QPoint(0, 0)), view->LabelSecond->size());
    QVERIFY(!both.intersected(second).isEmpty());
    QCOMPARE(both.subtracted(second), firstOnly);
    // Its letters in their colour, rimmed in black.
    const QImage drawn = w.overlay.grab().toImage();
    QCOMPARE_GT(countPixels(drawn, SecondColour, second), 100);
    QCOMPARE_GT(countPixels(drawn, MnemonicLabel::outlineColour(), second), 100);

    // The second text gone: the shape is the first's alone again.
    view->LabelSecond->setText(QString());
    QCoreApplication::processEvents();
    QCOMPARE(shownPart(w.overlay), firstOnly);
    // Opaque again: neither outlined.
    w.overlay.setSeeThrough(false);
    QVERIFY(!view->LabelSecond->outlined());
}

QTEST_MAIN(TestOverlay)
#include "tst_overlay.moc"
