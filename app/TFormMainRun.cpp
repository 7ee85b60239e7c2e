#include "app/TFormMain.h"

#include "run/BandScreens.h"
#include "app/FontDialog.h"
#include "run/RunKeys.h"
#include "run/RunView.h"
#include "desktop/ScreenAwake.h"
#include "desktop/UserDialogs.h"
#include "windows/MnemonicLabel.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTimer>

// What the main window does for a run: Go, the cue tick, and the commands that
// the overlay and the remote panel hand back to the run's owner.

Q_DECLARE_LOGGING_CATEGORY(lcMain)

void TFormMain::setRunWindows(TForm1 *overlay, TFormRC1 *remote, TFormAbout *about)
{
    m_overlay = overlay;
    m_remote = remote;
    m_about = about;
    TFrameRC *rc = remote->FrameRC;
    // For the playback benchmark only (bench/playback_bench.sh), never a user
    // setting: QLT_BENCH_BANNER=1 makes every draw 0, so the first cue starts a
    // banner pass; QLT_BENCH_BANNER=0 makes every draw its highest value, so no
    // pass starts. Unset, the draws are random.
    const QByteArray bench = qgetenv("QLT_BENCH_BANNER");
    m_session.bindRun(overlay->FrameView->IsMenuOpen, m_clock,
                      [bench](int bound) {
                          if (bench == "1")
                              return 0;
                          if (bench == "0")
                              return bound - 1;
                          return int(QRandomGenerator::global()->bounded(bound));
                      });
    rc->setTimeSeparator(m_session.timeSeparator());
    rc->setRunState(&m_session.engine()->run());
    m_runView = std::make_unique<RunView>(overlay, remote, RunFields{EditStart1, EditFile1, &PreviewFont});
    m_bandScreens = std::make_unique<BandScreens>(overlay);
    m_awake = std::make_unique<ScreenAwake>(QDBusConnection::sessionBus());
    m_runKeys = std::make_unique<RunKeys>(overlay, remote);
}

void TFormMain::ButtonGoClick()
{
    if (!m_session.engine())
        return;
    // A start text pasted in that is no number: the run does not start.
    const GoStart start = m_session.goStart(EditStart1->text());
    if (!start.number) {
        m_dialogs.error(this, start.error);
        return;
    }
    setEnabled(false);
    m_overlay->FrameView->LabelSubt->setText(QString());
    QCoreApplication::processEvents();

    m_bandScreens->placeForRun(frameGeometry().center(), PlaybackEngine::OverlayHeight);
    m_overlay->FrameView->setSubtitleBottomAligned(true);
    m_overlay->setBackgroundColour(PanelExmp->palette().color(QPalette::Window));

    m_session.engine()->Go(*start.number);

    const QFont font = qfontOf(PreviewFont);
    const QColor colour = LabelExmp1->palette().color(QPalette::WindowText);
    for (MnemonicLabel *label : {m_overlay->FrameView->LabelSubt, m_overlay->FrameView->LabelRek}) {
        label->setFont(font);
        label->setTextColour(colour);
    }
    m_runView->followPointer(true);
    Timer1->start();
    m_awake->hold();
    hide();
    m_overlay->show();
    m_remote->show();
    m_runKeys->take(m_session.hotkeys());
}

void TFormMain::RunKeyPressed(RunKey key)
{
    if (m_runKeys)
        m_runKeys->pressed(key);
}

void TFormMain::Timer1Timer()
{
    if (m_session.engine() && m_runView)
        m_session.engine()->Timer1Timer(*m_runView);
}

void TFormMain::PauseClockStep()
{
    if (m_session.engine()->PauseClick())
        Timer1->start();
    else
        Timer1->stop();
}

bool TFormMain::RunPaused() const
{
    return m_session.engine() && m_session.engine()->run().paused();
}

void TFormMain::StopCueTick()
{
    Timer1->stop();
    if (m_runView)
        m_runView->followPointer(false);
    if (m_runKeys)
        m_runKeys->release();
    if (m_awake)
        m_awake->release();
    if (m_session.engine())
        m_session.engine()->Stop();
}

QString TFormMain::SyncStep(SyncCommand command)
{
    if (!m_session.engine() || !m_runView)
        return QString();
    const QString notice = m_session.engine()->syncCommand(*m_runView, command);
    qCDebug(lcMain, "sync: %s", qPrintable(notice));
    return notice;
}

QString TFormMain::RateStep(RatePreset preset)
{
    if (!m_session.engine() || !m_runView)
        return QString();
    const QString notice = m_session.engine()->setRate(*m_runView, preset);
    qCDebug(lcMain, "sync: %s", qPrintable(notice));
    return notice;
}

double TFormMain::RunRate() const
{
    return m_session.engine() ? m_session.engine()->run().rate : 1.0;
}

void TFormMain::ReturnFromRun()
{
    show();
    SetForeground(this);
    // After the stop sequence, once the band has gone.
    if (m_heldNewVersionAnswer)
        QMetaObject::invokeMethod(this, &TFormMain::showHeldNewVersionAnswer, Qt::QueuedConnection);
}
