#include "windows/TFrameView.h"

#include "windows/MnemonicLabel.h"
#include "windows/TRPopupMenu.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

TFrameView::TFrameView(QWidget *parent) : QWidget(parent)
{
    PanelRek = new QWidget(this);
    PanelText = new QWidget(this);
    LabelSubt = new MnemonicLabel(PanelText);
    LabelSecond = new MnemonicLabel(PanelText);
    LabelSecond->hide();
    LabelRek = new MnemonicLabel(PanelRek);
    LabelRek->setText(QStringLiteral("probe"));
    LabelRek->hide();
    // The banner moves a pixel every 40 ms. Opaque, it is moved by copying what
    // is already drawn, with only the uncovered column to draw again.
    LabelRek->setAttribute(Qt::WA_OpaquePaintEvent);

    QFont design(QStringLiteral("Tahoma"));
    design.setPixelSize(11);
    LabelSubt->setFont(design);
    LabelSubt->setTextColour(Qt::white);

    LabelNotice = new QLabel(PanelRek);
    LabelNotice->setAutoFillBackground(true);
    LabelNotice->setContentsMargins(8, 0, 8, 0);
    LabelNotice->setWordWrap(true);
    LabelNotice->hide();

    PopupMenu = new TRPopupMenu(this);
    PopupMenu->addRunItems(MenuPause, N4, MenuBorders, N6, MenuClose);
    MenuSeeThrough = PopupMenu->insertSeeThroughItem(N6);
    PopupMenu->OnHide = [this](QObject *) { PopupMenuHide(); };

    LabelSubt->onTextSizeChanged = [this] { layoutSubtitle(); };
    LabelSecond->onTextSizeChanged = [this] {
        LabelSecond->setVisible(!LabelSecond->text().isEmpty());
        layoutSubtitle();
    };
    LabelRek->onTextSizeChanged = [this] {
        LabelRek->resize(LabelRek->textSize());
        layoutStrip();
    };
    PanelText->installEventFilter(this);
}

void TFrameView::SpeedButtonPauseClick(bool paused)
{
    MenuPause->setText(paused ? QStringLiteral("&Play") : QStringLiteral("&Pause"));
}

void TFrameView::setSubtitleBottomAligned(bool bottom)
{
    m_bottomAligned = bottom;
    layoutSubtitle();
}

void TFrameView::setBannerVisible(bool visible)
{
    m_bannerShown = visible;
    LabelRek->resize(LabelRek->textSize());
    LabelRek->setVisible(visible && !m_bannerElsewhere);
    layoutStrip();
}

void TFrameView::setNotice(const QString &text)
{
    LabelNotice->setText(text);
    LabelNotice->setVisible(!text.isEmpty());
    layoutStrip();
}

void TFrameView::sizeNotice()
{
    // As wide as its text on one line, up to the strip's width; its lines wrap within that.
    const QMargins margins = LabelNotice->contentsMargins();
    const int oneLine = LabelNotice->fontMetrics()
                            .boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft, LabelNotice->text())
                            .width()
                        + margins.left() + margins.right();
    const int width = std::max(1, std::min(oneLine, this->width()));
    LabelNotice->resize(width, LabelNotice->heightForWidth(width));
}

void TFrameView::setBannerDrawnElsewhere(bool elsewhere)
{
    m_bannerElsewhere = elsewhere;
    setBannerVisible(m_bannerShown);
}

void TFrameView::resizeEvent(QResizeEvent *)
{
    layoutStrip();
}

void TFrameView::layoutStrip()
{
    sizeNotice();
    const int bannerHeight = m_bannerShown ? LabelRek->height() : 0;
    const int noticeHeight = LabelNotice->isVisibleTo(this) ? LabelNotice->height() : 0;
    const int stripHeight = qMax(bannerHeight, noticeHeight);
    PanelRek->setGeometry(0, 0, width(), stripHeight);
    LabelNotice->move(width() - LabelNotice->width(), 0);
    LabelNotice->raise();
    PanelText->setGeometry(0, stripHeight, width(), height() - stripHeight);
    neededHeightMayHaveChanged();
}

int TFrameView::neededHeight() const
{
    return PanelRek->height() + secondHeight() + LabelSubt->textSize().height();
}

int TFrameView::secondHeight() const
{
    return LabelSecond->text().isEmpty() ? 0 : LabelSecond->textSize().height();
}

void TFrameView::neededHeightMayHaveChanged()
{
    const int needed = neededHeight();
    if (needed == m_neededHeight)
        return;
    m_neededHeight = needed;
    if (onNeededHeightChanged)
        onNeededHeightChanged();
}

void TFrameView::layoutSubtitle()
{
    // A cue line wider than the text area wraps rather than being cut at both sides;
    // a cue taller than the area keeps its last lines on the area's lower edge.
    // The second file's text stands on the first's; when both are taller than
    // the area, the first keeps its place and the second is cut at the top.
    LabelSubt->setWrapWidth(PanelText->width());
    LabelSecond->setWrapWidth(PanelText->width());
    const QSize need = LabelSubt->textSize();
    const int second = secondHeight();
    if (m_bottomAligned)
        LabelSubt->setGeometry(0, PanelText->height() - need.height(), PanelText->width(),
                               need.height());
    else
        LabelSubt->setGeometry(0, second, need.width(), need.height());
    LabelSecond->setGeometry(0, LabelSubt->y() - second, PanelText->width(), second);
    neededHeightMayHaveChanged();
}

bool TFrameView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PanelText && event->type() == QEvent::Resize) {
        layoutSubtitle();
        if (onPanelTextResize)
            onPanelTextResize();
    }
    return QWidget::eventFilter(watched, event);
}
