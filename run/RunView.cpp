/*
 * Carries a run's output to the overlay and the remote panel, and reads back what the engine asks
 * for. Before a run shows, clearBand empties the old texts and dressBand copies the look set in
 * the main window; showRun then swaps that window for the two run windows. The setters write
 * straight into the widgets, which hold the state that the getters return. Pointer tracking is
 * apart: followPointer sets it up and cursorPos uses it.
 */
#include "run/RunView.h"

#include "desktop/X11PointerMotion.h"
#include "run/BandScreens.h"
#include "settings/Settings.h"
#include "windows/MnemonicLabel.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/Topmost.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScreen>
#include <QTimer>

#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcPlayback)

namespace {
// Longer than a sync notice's: it says that the clock changed hands.
constexpr int NoticeTime = 5000; // ms
} // namespace

RunView::RunView(TForm1 *overlay, TFormRC1 *remote, const RunFields &fields)
    : m_overlay(overlay), m_remote(remote), m_fields(fields)
{
}

RunView::~RunView() = default;

void RunView::clearBand()
{
    m_overlay->FrameView->LabelSubt->setText(QString());
    m_overlay->FrameView->LabelSecond->setText(QString());
    // Handles pending events, repaints among them, while the texts are empty. Other handlers can
    // run in here too; RunController::go has already left Idle by then, so a second Go is refused.
    QCoreApplication::processEvents();
}

void RunView::dressBand()
{
    m_overlay->FrameView->setSubtitleBottomAligned(true);
    m_overlay->setBackgroundColour(m_fields.previewPanel->palette().color(QPalette::Window));
    const QFont font = m_fields.bandFont();
    const QColor colour = m_fields.previewLabel->palette().color(QPalette::WindowText);
    for (MnemonicLabel *label : {m_overlay->FrameView->LabelSubt, m_overlay->FrameView->LabelRek}) {
        label->setFont(font);
        label->setTextColour(colour);
    }
    const SecondFileSettings look = m_fields.secondFile ? *m_fields.secondFile : SecondFileSettings();
    QFont smaller = font;
    if (!look.useFirstFont && !look.fontName.isEmpty())
        smaller.setFamily(look.fontName);
    // QFontInfo gives pixels even for a font set in points, where QFont::pixelSize() is -1. A 40
    // px font at 75 percent gives 30; the lower bound of 1 is there because Qt takes no pixel size
    // of 0.
    smaller.setPixelSize(std::max(1, QFontInfo(font).pixelSize() * look.sizePercent / 100));
    m_overlay->FrameView->LabelSecond->setFont(smaller);
    m_overlay->FrameView->LabelSecond->setTextColour(QColor::fromRgb(QRgb(look.colour)));
}

void RunView::showRun()
{
    m_fields.mainWindow->hide();
    m_overlay->show();
    m_remote->show();
}

void RunView::followPointer(bool on)
{
    m_motion.reset();
    if (on)
        m_motion = X11PointerMotion::create([this] { m_pointer.mayHaveMoved(); });
    // No motion source is left when tracking is off, and create may give none; the pointer is then
    // marked as untracked.
    m_pointer.setTracked(m_motion != nullptr);
}

void RunView::showFollowed(const QString &name)
{
    m_remote->FrameRC->setFollowed(name);
}

void RunView::showNotice(const QString &text)
{
    m_overlay->showNotice(text, NoticeTime);
}

void RunView::showPaused(bool paused)
{
    m_overlay->FrameView->SpeedButtonPauseClick(paused);
    m_remote->FrameRC->PauseClick(paused);
}

QString RunView::subtitleText() const
{
    return m_overlay->FrameView->LabelSubt->text();
}

void RunView::setSubtitleText(const QString &text)
{
    m_overlay->FrameView->LabelSubt->setText(text);
}

void RunView::setSubtitleStyle(TFontStyles style)
{
    styleLabel(m_overlay->FrameView->LabelSubt, style);
}

void RunView::styleLabel(MnemonicLabel *label, TFontStyles style)
{
    // Starts from the label's present font, so that the family and size from dressBand stay and
    // only the four style flags change.
    QFont font = label->font();
    font.setBold(style & fsBold);
    font.setItalic(style & fsItalic);
    font.setUnderline(style & fsUnderline);
    font.setStrikeOut(style & fsStrikeOut);
    label->setFont(font);
}

TFontStyles RunView::previewStyle() const
{
    return TFontStyles((m_fields.previewFont->bold ? fsBold : 0) | (m_fields.previewFont->italic ? fsItalic : 0));
}

void RunView::setSecondText(const QString &text)
{
    m_overlay->FrameView->LabelSecond->setText(text);
}

void RunView::setSecondStyle(TFontStyles style)
{
    styleLabel(m_overlay->FrameView->LabelSecond, style);
}

QRect RunView::overlayGeometry() const
{
    return m_overlay->outerGeometry();
}

bool RunView::overlayVisible() const
{
    return m_overlay->isVisible();
}

void RunView::setOverlayWidth(int width)
{
    QRect outer = m_overlay->outerGeometry();
    outer.setWidth(width);
    m_overlay->setOuterGeometry(outer);
}

QString RunView::overlayTitle() const
{
    return m_overlay->windowTitle();
}

void RunView::setOverlayTitle(const QString &title)
{
    m_overlay->setWindowTitle(title);
}

void RunView::raiseOverlay()
{
    Topmost::raise(m_overlay);
}

int RunView::screenWidth() const
{
    // The screen is looked up on each call, so the width follows a band moved to another screen.
    return BandScreens::screenOf(m_overlay->outerGeometry()).width();
}

bool RunView::bannerRunning() const
{
    return m_overlay->TimerRek->isActive();
}

void RunView::startBanner(const QString &text)
{
    qCDebug(lcPlayback, "banner pass starts");
    m_overlay->FrameView->LabelRek->setText(text);
    // From here bannerRunning() is true until the timer stops.
    m_overlay->TimerRek->start();
}

bool RunView::remoteVisible() const
{
    return m_remote->isVisible();
}

void RunView::showRemote(bool show)
{
    m_remote->FrameRC->ShowRemote(show);
}

void RunView::raiseRemote()
{
    Topmost::raise(m_remote);
}

void RunView::repaintRemoteInfo()
{
    m_remote->FrameRC->RefreshInfo();
}

void RunView::setStartText(const QString &text)
{
    // RunController's Binding keeps the engine's start number to itself, so the ticks of a run do
    // not come through here.
    m_fields.startEdit->setText(text);
}

QString RunView::fileText() const
{
    return m_fields.fileEdit->text();
}

QPoint RunView::cursorPos() const
{
    // On X11 QCursor::pos() is a round trip to the server; the motion source is
    // armed first, so that its selection goes out with the ask.
    m_pointer.setUnwatched(m_overlay->seeThroughArea());
    // The query is handed over as a callable, so it costs a round trip only if position() calls
    // it. Without a motion source there is nothing to arm.
    return m_pointer.position([this] {
        if (m_motion)
            m_motion->arm();
        return QCursor::pos();
    });
}
