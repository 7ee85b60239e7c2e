/*
 * Builds the remote panel's buttons, information area and menu at fixed pixel positions and keeps
 * what they show up to date. Commands are not handled here: the host window connects to the public
 * buttons and actions. PaintInfoPaint remembers the texts it drew, and RefreshInfo compares them
 * with fresh ones to decide whether a repaint is due.
 */
#include "windows/TFrameRC.h"

#include "playback/Clock.h"
#include "playback/InfoText.h"
#include "playback/RunState.h"
#include "playback/TimeText.h"
#include "windows/BevelPanel.h"
#include "windows/Glyphs.h"
#include "windows/PixelFont.h"
#include "windows/SpeedButton.h"
#include "look/SystemColours.h"
#include "windows/TRPopupMenu.h"

#include <QAction>
#include <QPainter>

namespace {

// Hints put the shortcut on a second line after a carriage return.
QString hint(const char *text)
{
    // The text must be Latin-1; "Close window\r<Ctrl+C>" comes out as two lines.
    return QString::fromLatin1(text).replace(u'\r', u'\n');
}

} // namespace

void PaintBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (OnPaint)
        OnPaint(this, painter);
}

TFrameRC::TFrameRC(const Clock &clock, QWidget *parent) : QWidget(parent), m_clock(clock)
{
    resize(91, 117);
    PanelRemote = new BevelPanel(this);
    PanelRemote->setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, 1);
    PanelRemote->setColour(SystemColours::light3D());
    PanelRemote->setGeometry(0, 0, 91, 117);

    PanelInfo = new BevelPanel(PanelRemote);
    PanelInfo->setBevels(BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered);
    // The top is 117 - 3 - 39 = 75, just where the tool area ends (3 + 72), so the two meet
    // without a gap.
    PanelInfo->setGeometry(3, 117 - 3 - 39, 85, 39);

    PaintInfo = new PaintBox(PanelInfo);
    // Inset by 2 on each side (85 - 4 = 81, 39 - 4 = 35), which leaves the bevel of PanelInfo
    // uncovered as a ring.
    PaintInfo->setGeometry(2, 2, 81, 35);
    PaintInfo->setToolTip(QStringLiteral("Current information"));
    PaintInfo->setFont(tahoma(9, true));

    PanelTool = new BevelPanel(PanelRemote);
    PanelTool->setColour(SystemColours::light3D());
    PanelTool->setGeometry(3, 3, 85, 72);
    PanelTool->setFont(tahoma(9, false));
    QPalette blue = PanelTool->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    blue.setColor(QPalette::WindowText, Qt::blue);
    PanelTool->setPalette(blue);

    Image2 = Glyphs::pause();
    Image1 = Glyphs::play();

    SpeedButtonPause = new SpeedButton(PanelTool);
    SpeedButtonPause->setGeometry(0, 0, 85, 25);
    SpeedButtonPause->setText(QStringLiteral("&Pause"));
    SpeedButtonPause->setGlyph(Image2);
    SpeedButtonPause->setToolTip(hint("Play/Pause\r<Ctrl+P>"));

    SpeedButtonBorders = new SpeedButton(PanelTool);
    SpeedButtonBorders->setGeometry(0, 25, 85, 25);
    SpeedButtonBorders->setText(QStringLiteral("Show &borders"));
    SpeedButtonBorders->setToolTip(hint("Show/hide window borders\r<Ctrl+B>"));

    SpeedButtonClose = new SpeedButton(PanelTool);
    SpeedButtonClose->setGeometry(0, 50, 85, 25); // the area cuts its lowest rows off
    SpeedButtonClose->setText(QStringLiteral("&Close"));
    SpeedButtonClose->setGlyph(Glyphs::close());
    SpeedButtonClose->setToolTip(hint("Close window\r<Ctrl+C>"));

    PopupMenu = new TRPopupMenu(this);
    // This call sets the action pointers, so it must come before N6 is used below and before
    // PauseClick touches MenuPause.
    PopupMenu->addRunItems(MenuPause, N4, MenuBorders, N6, MenuClose);
    MenuSeeThrough = PopupMenu->insertSeeThroughItem(N6);
}

void TFrameRC::ShowRemote(bool mode)
{
    if (Parent)
        Parent->setVisible(mode);
}

void TFrameRC::PauseClick(bool paused)
{
    if (!paused) {
        SpeedButtonPause->setGlyph(Image2);
        SpeedButtonPause->setText(QStringLiteral("&Pause"));
        MenuPause->setText(QStringLiteral("&Pause"));
    } else {
        SpeedButtonPause->setGlyph(Image1);
        SpeedButtonPause->setText(QStringLiteral("&Play"));
        MenuPause->setText(QStringLiteral("&Play"));
    }
}

// The cue number comes first and the time second, and the painting relies on that order. Without a
// run, a default RunState is shown. The time is worked out from the clock at each call, so later
// calls can differ.
QStringList TFrameRC::infoTexts() const
{
    const RunState run = m_run ? *m_run : RunState();
    return {CueNumberText(run.cur), FormatClockTime(run.filmTime(m_clock.now()), m_separator)};
}

void TFrameRC::setFollowed(const QString &name)
{
    m_followed = name;
    PaintInfo->setToolTip(name.isEmpty() ? QString() : QStringLiteral("Following %1").arg(name));
    // Asked for directly, because RefreshInfo compares only the number and the time and would miss
    // a new name.
    PaintInfo->update();
}

void TFrameRC::RefreshInfo()
{
    // A hidden area can be skipped, since it is painted afresh when it is shown.
    if (PaintInfo->isVisible() && infoTexts() != m_drawnTexts)
        PaintInfo->update();
}

void TFrameRC::PaintInfoPaint(QWidget *sender, QPainter &painter)
{
    const QStringList texts = infoTexts();
    // Recorded here rather than in RefreshInfo, so that repaints asked for by the window system
    // count too.
    m_drawnTexts = texts;
    const QColor panel = PanelRemote->colour();
    painter.setFont(sender->font());
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(panel);
    const auto textAt = [&painter](int x, int y, const QString &text) {
        const QRect box = painter.fontMetrics().boundingRect(text);
        painter.fillRect(QRect(x, y, box.width(), painter.fontMetrics().height()),
                         painter.background());
        // The rectangle only fixes the top left corner; it is far larger than the area so that it
        // never limits the text.
        painter.drawText(QRect(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, text);
    };
    // In the 81 wide area a name gets 81 - 25 = 56 pixels: it starts at 23 and leaves 2 free on
    // the right.
    painter.setPen(QColor(Qt::blue));
    // The player's name where it fits, so that a glance says whose clock this is.
    textAt(23, 4, m_followed.isEmpty() ? QStringLiteral("Subtitle")
                                       : painter.fontMetrics().elidedText(m_followed, Qt::ElideRight,
                                                                          qMax(0, sender->width() - 25)));
    painter.setPen(numberColour());
    textAt(23, 14, texts[0]);
    textAt(20, 24, texts[1]);
}
