#include "windows/TForm1.h"

#include "look/TXPMenu.h"
#include "playback/BandPlacement.h"
#include "windows/MnemonicLabel.h"
#include "windows/NativeBanner.h"
#include "windows/RunOwner.h"
#include "windows/SpeedButton.h"
#include "windows/SyncMenu.h"
#include "look/SystemColours.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/TRPopupMenu.h"
#include "lettering/TextShape.h"
#include "windows/Topmost.h"
#include "desktop/WindowShape.h"

#include <QAction>
#include <QBitmap>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

const QString ShowBorders = QStringLiteral("Show &borders");
const QString HideBorders = QStringLiteral("Hide &borders");

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Quorvaline"));
    applyWindowFlags();
    FrameView = new TFrameView(this);
    setAutoFillBackground(true);
    setBackgroundColour(SystemColours::buttonFace());
    TimerRek = new QTimer(this);
    TimerRek->setInterval(40);
    QObject::connect(TimerRek, &QTimer::timeout, this, [this] { TimerRekTimer(); });

    // The shortcuts act while the overlay has the focus.
    addActions({FrameView->MenuPause, FrameView->MenuBorders, FrameView->MenuClose});
    QObject::connect(FrameView->MenuPause, &QAction::triggered, this, [this] { FrameViewPauseClick(); });
    QObject::connect(FrameView->MenuBorders, &QAction::triggered, this,
                     [this] { FrameViewMenuBordersClick(); });
    QObject::connect(FrameView->MenuClose, &QAction::triggered, this, [this] { FrameViewCloseClick(); });
    QObject::connect(FrameView->MenuSeeThrough, &QAction::triggered, this, [this] { FrameViewSeeThroughClick(); });
    FrameView->LabelSubt->onShownChanged = [this] { shapeDue(); };
    FrameView->LabelSecond->onShownChanged = [this] { shapeDue(); };
    FrameView->LabelRek->onShownChanged = [this] {
        m_bannerPictureDue = true;
        shapeDue();
    };
    QObject::connect(FrameView->PopupMenu, &QMenu::aboutToShow, this,
                     [this] { FrameViewPopupMenuPopup(); });
    FrameView->onPanelTextResize = [this] { PanelTextResize(); };
    FrameView->onNeededHeightChanged = [this] { fitToCue(); };
    if (MenuPainter) // absent only where a test builds the window on its own
        MenuPainter->Add(FrameView->PopupMenu, nullptr);

    SyncMenu *sync = FrameView->PopupMenu->Sync;
    addActions(sync->actions());
    sync->onCommand = [this](SyncCommand command) { FrameViewSyncClick(command); };
    sync->onRate = [this](RatePreset preset) { FrameViewRateClick(preset); };
    sync->currentRate = [this] { return m_owner ? m_owner->RunRate() : 1.0; };
    sync->onSecondFileOnly = [this](bool on) { FrameViewSecondFileOnlyClick(on); };
    sync->secondFileOnly = [this] { return m_owner ? m_owner->SecondFileOnly() : std::nullopt; };
    m_noticeTimer = new QTimer(this);
    m_noticeTimer->setSingleShot(true);
    QObject::connect(m_noticeTimer, &QTimer::timeout, this, [this] { FrameView->setNotice(QString()); });

    for (QWidget *source : {static_cast<QWidget *>(FrameView), FrameView->PanelText,
                            static_cast<QWidget *>(FrameView->LabelSubt),
                            static_cast<QWidget *>(FrameView->LabelSecond), FrameView->PanelRek,
                            static_cast<QWidget *>(FrameView->LabelRek)})
        source->installEventFilter(this);
    installEventFilter(this);

    Banner.FTimerCnt = BannerMotion::Idle;
    resize(400, 222);
}

TForm1::~TForm1() = default;

void TForm1::setPeers(TFormRC1 *remote, RunOwner *owner)
{
    m_remote = remote;
    m_owner = owner;
}

void TForm1::applyWindowFlags()
{
    Qt::WindowFlags flags = Qt::WindowStaysOnTopHint;
    flags |= m_bordersShown ? Qt::Tool : (Qt::Window | Qt::FramelessWindowHint);
    setWindowFlags(flags);
}

void TForm1::setSeeThrough(bool on)
{
    // The window's shape shapes its input as well: clicks beside the text reach
    // the window below, while the text itself still takes them (drag, menu).
    if (on != m_seeThrough) {
        m_seeThrough = on;
        FrameView->LabelSubt->setOutlined(on);
        FrameView->LabelSecond->setOutlined(on);
        FrameView->LabelRek->setOutlined(on);
        if (!on)
            unshape();
        applyColourKey();
        fitToCue(); // opaque again, the band is no taller than the cue needs
    }
    FrameView->MenuSeeThrough->setChecked(on);
    if (m_remote)
        m_remote->FrameRC->MenuSeeThrough->setChecked(on);
}

void TForm1::setBackgroundColour(const QColor &colour)
{
    m_background = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    FrameView->LabelRek->setPalette(pal); // opaque: it paints the background itself
    m_bannerPictureDue = true;
    applyColourKey();
}

QRect TForm1::outerGeometry() const
{
    // Read just after a frame switch, the window's own geometry can be stale.
    const QRect window = m_pendingOuter.isValid() ? m_pendingOuter
                         : m_placedOuter.isValid() ? m_placedOuter
                                                   : frameGeometry();
    return window.adjusted(0, m_growth, 0, 0);
}

void TForm1::setOuterGeometry(const QRect &outer)
{
    placeBand(outer, 0);
    m_placedOuter = m_pendingOuter;
    applyPendingGeometry();
}

void TForm1::placeBand(const QRect &band, int windowGrowth)
{
    m_cueGrowth = growthFor(band);
    m_growth = std::max(windowGrowth, m_cueGrowth);
    m_pendingOuter = band.adjusted(0, -m_growth, 0, 0);
    m_frameChecks = 0;
}

int TForm1::growthFor(const QRect &band) const
{
    // Only a run's band, with the cue on its lower edge, grows.
    if (!FrameView->subtitleBottomAligned() || !band.isValid())
        return 0;
    const bool framed = m_bordersShown && windowHandle() && isVisible();
    const QMargins frame = framed ? windowHandle()->frameMargins() : QMargins();
    const int needed = FrameView->neededHeight() + 2 * BorderWidth + frame.top() + frame.bottom();
    const QScreen *screen = QGuiApplication::screenAt(band.center());
    if (!screen)
        screen = this->screen();
    return band.top() - BandPlacement::grownUpward(band, needed, screen->geometry()).top();
}

void TForm1::fitToCue()
{
    const QRect band = outerGeometry();
    const int cueGrowth = growthFor(band);
    // See-through, nothing shows of the band but the text: a window taller than
    // the cue needs looks the same, and keeping it spares a new backing store,
    // megabytes of fresh memory, whenever one cue needs more lines than the next.
    const int windowGrowth = m_seeThrough ? std::max(cueGrowth, m_growth) : cueGrowth;
    if (cueGrowth == m_cueGrowth && windowGrowth == m_growth)
        return;
    if (windowGrowth == m_growth) {
        m_cueGrowth = cueGrowth;
        layOutFrame();
        return;
    }
    const bool placed = m_placedOuter.isValid();
    placeBand(band, windowGrowth);
    if (placed)
        m_placedOuter = m_pendingOuter;
    applyPendingGeometry();
    layOutFrame();
}

void TForm1::layOutFrame()
{
    // The band as shown is the window's lower part: what the cue needs.
    const int unused = m_growth - m_cueGrowth;
    FrameView->setGeometry(
        rect().marginsRemoved(QMargins(BorderWidth, BorderWidth + unused, BorderWidth, BorderWidth)));
}

void TForm1::applyPendingGeometry()
{
    if (!m_pendingOuter.isValid())
        return;
    const bool framed = m_bordersShown && windowHandle() && isVisible();
    const QMargins frame = framed ? windowHandle()->frameMargins() : QMargins();
    setGeometry(m_pendingOuter.marginsRemoved(frame));
    // With the frame shown the frame goes inside the wanted rectangle. Until the
    // window manager has framed the shown window its margins read 0, so keep the
    // rectangle until they are known; no event says when, so look again shortly,
    // for a while (a window manager may add no frame at all).
    if (!m_bordersShown || !frame.isNull()) {
        m_pendingOuter = QRect();
        m_frameChecks = 0;
    } else if (isVisible() && m_frameChecks < MaxFrameChecks) {
        ++m_frameChecks;
        QTimer::singleShot(FrameCheckInterval, this, [this] { applyPendingGeometry(); });
    }
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FormShow();
    applyPendingGeometry();
    applyColourKey();
    // Shaped before the window is mapped, so that it never shows as a whole band.
    if (m_seeThrough)
        applyShape();
}

void TForm1::FormShow()
{
    writeBorderCaption(m_bordersShown ? HideBorders : ShowBorders);
}

void TForm1::writeBorderCaption(const QString &caption)
{
    FrameView->MenuBorders->setText(caption);
    if (m_remote) {
        m_remote->FrameRC->MenuBorders->setText(caption);
        m_remote->FrameRC->SpeedButtonBorders->setText(caption);
    }
}

void TForm1::FormDblClick()
{
    const QRect outer = outerGeometry();
    const bool wasVisible = isVisible();
    m_bordersShown = !m_bordersShown;
    applyWindowFlags(); // hides the window
    placeBand(outer, m_growth);
    m_placedOuter = m_pendingOuter;
    if (wasVisible)
        show();
    applyPendingGeometry();
    writeBorderCaption(m_bordersShown ? HideBorders : ShowBorders);
}

void TForm1::FormMouseDown(Qt::MouseButton button)
{
    if (button != Qt::LeftButton)
        return;
    m_pendingOuter = QRect(); // the user places the window from here on
    m_placedOuter = QRect();
    // The window manager moves the window with the pointer; without one, follow
    // the pointer by hand until the button is released.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    m_dragOffset = QCursor::pos() - frameGeometry().topLeft();
    grabMouse();
}

void TForm1::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        move(QCursor::pos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void TForm1::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging) {
        m_dragging = false;
        releaseMouse();
    }
    QWidget::mouseReleaseEvent(event);
}

void TForm1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    applyPendingGeometry();
    OverlayMoved();
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutFrame();
    applyPendingGeometry();
    applyColourKey();
    // The frame's margins count in the height the cue needs once they are known.
    fitToCue();
}

void TForm1::OverlayMoved()
{
    if (!m_remote)
        return;
    const QRect outer = frameGeometry();
    const int top = FrameView->subtitleBottomAligned() ? outer.top() + outer.height() - 180
                                                       : outer.top() + 25;
    m_remote->move(outer.left() + 25, top);
}

void TForm1::PanelTextResize()
{
    OverlayMoved();
}

void TForm1::contextMenuEvent(QContextMenuEvent *event)
{
    FrameView->PopupMenu->Popup(event->globalPos().x(), event->globalPos().y());
}

void TForm1::FrameViewPopupMenuPopup()
{
    FrameView->PopupMenuPopup();
    if (m_remote)
        Topmost::raise(m_remote);
}

void TForm1::FrameViewPauseClick()
{
    if (m_owner)
        m_owner->PauseClockStep();
    // The captions show the clock's state rather than keep one of their own.
    const bool paused = m_owner && m_owner->RunPaused();
    FrameView->SpeedButtonPauseClick(paused);
    if (m_remote)
        m_remote->FrameRC->PauseClick(paused);
}

void TForm1::FrameViewSyncClick(SyncCommand command)
{
    if (m_owner)
        showNotice(m_owner->SyncStep(command));
}

void TForm1::FrameViewRateClick(RatePreset preset)
{
    if (m_owner)
        showNotice(m_owner->RateStep(preset));
}

void TForm1::FrameViewSecondFileOnlyClick(bool on)
{
    if (!m_owner)
        return;
    m_owner->SetSecondFileOnly(on);
    showNotice(on ? QStringLiteral("Sync moves the second file only") : QStringLiteral("Sync moves both files"));
}

void TForm1::showNotice(const QString &text, int ms)
{
    if (text.isEmpty())
        return;
    QFont font = FrameView->LabelSubt->font();
    font.setPixelSize(qMax(12, QFontInfo(font).pixelSize() / 2));
    FrameView->LabelNotice->setFont(font);
    QPalette palette = FrameView->LabelNotice->palette();
    palette.setColor(QPalette::Window, m_background);
    palette.setColor(QPalette::WindowText, FrameView->LabelSubt->textColour());
    FrameView->LabelNotice->setPalette(palette);
    FrameView->setNotice(text);
    m_noticeTimer->start(ms);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    event->accept();
}

void TForm1::FormCloseQuery()
{
    if (m_owner && m_owner->RunPaused())
        FrameViewPauseClick();
    if (m_owner)
        m_owner->StopCueTick();
    FrameView->LabelSubt->setText(QString());
    FrameView->LabelSecond->setText(QString());
    m_noticeTimer->stop();
    FrameView->setNotice(QString());
    if (m_owner)
        m_owner->ReturnFromRun();
    if (m_remote)
        m_remote->close();
}

void TForm1::TimerRekTimer()
{
    const BannerMotion::Step step =
        Banner.TimerRekTimer(FrameView->width(), FrameView->LabelRek->textSize().width());
    if (step.show) {
        if (!m_nativeBannerTried) {
            m_nativeBannerTried = true;
            // The native windows are placed in device pixels: only unscaled.
            if (devicePixelRatioF() == 1.0)
                m_nativeBanner = NativeBanner::create();
            FrameView->setBannerDrawnElsewhere(m_nativeBanner != nullptr);
        }
        FrameView->setBannerVisible(true);
        shapeDue();
    }
    if (step.move) {
        // Drawn elsewhere, the label is hidden and moving it costs nothing.
        FrameView->LabelRek->move(step.left, 0);
        if (m_seeThrough)
            applyShape(); // the banner's shape moves with it, a pixel a step
    }
    if (step.finished) {
        FrameView->setBannerVisible(false);
        TimerRek->stop();
        shapeDue();
    }
    if (m_nativeBanner)
        placeNativeBanner();
}

void TForm1::placeNativeBanner()
{
    if (!FrameView->bannerShown()) {
        m_nativeBanner->hide();
        return;
    }
    MnemonicLabel *label = FrameView->LabelRek;
    if (m_bannerPictureDue) {
        m_bannerPictureDue = false;
        // At least a pixel: an empty banner text shows as the band's own colour.
        m_bannerPicture = QImage(label->textSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        m_bannerPicture.fill(m_background);
        // The whole text: the label itself keeps only what the strip shows near it.
        QPainter painter(&m_bannerPicture);
        painter.drawImage(0, 0, label->picture(QRect(QPoint(0, 0), label->textSize())));
    }
    const QWidget *strip = FrameView->PanelRek;
    // Sends only what changed: a step while holding sends nothing.
    m_nativeBanner->show(quint32(internalWinId()), QRect(strip->mapTo(this, QPoint(0, 0)), strip->size()),
                         m_background, m_bannerPicture, label->x());
}

void TForm1::shapeDue()
{
    // Text, size and layout change together: shape the window once they have settled.
    if (!m_seeThrough || m_shapeDue)
        return;
    m_shapeDue = true;
    QMetaObject::invokeMethod(this, [this] { applyShape(); }, Qt::QueuedConnection);
}

void TForm1::applyShape()
{
    m_shapeDue = false;
    if (!m_seeThrough)
        return;
    QRegion shape;
    for (MnemonicLabel *label : {FrameView->LabelSubt, FrameView->LabelSecond, FrameView->LabelRek}) {
        const bool visible = label == FrameView->LabelRek ? FrameView->bannerShown() : label->isVisibleTo(this);
        if (!visible)
            continue;
        const QWidget *area = label->parentWidget();
        const QRegion shown = label->shownRegion().translated(label->mapTo(this, QPoint(0, 0)));
        shape += shown.intersected(QRect(area->mapTo(this, QPoint(0, 0)), area->size()));
    }
    shape = TextShape::simplified(shape, MaxShapeRects);
    // An empty region would take the shape away altogether and show the whole
    // window: a pixel outside the window leaves nothing of it.
    if (shape.isEmpty())
        shape = QRegion(-1, -1, 1, 1);
    if (WindowShape *server = windowShape()) {
        const quint32 window = quint32(internalWinId());
        // A window not made yet is shaped when it is shown; a new one (the border
        // toggle makes one) has no shape yet.
        if (window == 0 || (shape == m_shape && window == m_shapedWindow))
            return;
        if (!mask().isEmpty())
            clearMask(); // the colour key's, by the toolkit
        server->set(window, shape);
        m_shape = shape;
        m_shapedWindow = window;
    } else {
        if (shape == mask())
            return;
        setMask(shape);
    }
    ++m_shapeChanges;
}

WindowShape *TForm1::windowShape()
{
    if (!m_windowShapeTried) {
        m_windowShapeTried = true;
        // The shape is given in device pixels: only unscaled.
        if (devicePixelRatioF() == 1.0)
            m_windowShape = WindowShape::create();
    }
    return m_windowShape.get();
}

void TForm1::unshape()
{
    if (m_windowShape && m_shapedWindow != 0 && quint32(internalWinId()) == m_shapedWindow)
        m_windowShape->clear(m_shapedWindow);
    m_shape = QRegion();
    m_shapedWindow = 0;
}

void TForm1::applyColourKey()
{
    if (m_seeThrough) {
        shapeDue();
        return;
    }
    // Only a window that paints the key colour has anything to cut away.
    if (m_background != colourKey() && FrameView->LabelSubt->textColour() != colourKey()
        && FrameView->LabelSecond->textColour() != colourKey() && FrameView->LabelRek->textColour() != colourKey()) {
        if (!mask().isEmpty())
            clearMask();
        return;
    }
    // In a pixmap's mask, MaskInColor makes the matching pixels transparent.
    setMask(grab().createMaskFromColor(colourKey(), Qt::MaskInColor));
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    const bool banner = watched == FrameView->PanelRek || watched == FrameView->LabelRek;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!banner)
            FormMouseDown(static_cast<QMouseEvent *>(event)->button());
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonDblClick:
        if (!banner)
            FormDblClick();
        return true;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == FrameView->LabelSubt || watched == FrameView->LabelSecond || watched == FrameView->LabelRek)
            shapeDue();
        return QWidget::eventFilter(watched, event);
    case QEvent::Resize:
        // The labels draw and shape only what their areas show.
        if (watched == FrameView->PanelText || watched == FrameView->PanelRek)
            shapeDue();
        return QWidget::eventFilter(watched, event);
    default:
        return QWidget::eventFilter(watched, event);
    }
}
