#include "playback/PlaybackEngine.h"

#include "playback/Banner.h"
#include "playback/Clock.h"
#include "playback/PlaybackView.h"
#include "playback/TimeText.h"

#include "subtitles/SystemCodePage.h"

PlaybackEngine::PlaybackEngine(PlaybackState state, const Clock &clock, Random random)
    : m_state(state), m_clock(clock), m_random(std::move(random))
{
}

TTime PlaybackEngine::filmTime() const
{
    return m_clock.now() - m_state.tm;
}

QString PlaybackEngine::EndOfListNotice() const
{
    return QStringLiteral("Download more powerful standard\n\rversion of Quorvaline - ") + m_homePage;
}

QString PlaybackEngine::RunTitle(const QString &fileText) const
{
    return fileText + QStringLiteral("  < Subtitle: #") + QString::number(int(m_state.cur) + 1)
           + QStringLiteral("  Time: ") + FormatClockTime(filmTime(), m_separator)
           + QStringLiteral(" >");
}

void PlaybackEngine::Go(quint16 n)
{
    const quint16 count = quint16(qMin<std::size_t>(m_state.Cnt1, m_state.Subt1.size()));
    const TTime now = m_clock.now();
    if (n == 0) {
        m_state.cur = 0;
        m_state.tm = now - StartLead;
    } else if (n - 1 < count) {
        m_state.cur = n - 1;
        m_state.tm = now - m_state.Subt1[n - 1].Show - StartLead;
    } else {
        // Past the end of the list, or any number with an empty one: the run
        // starts where the list ends and reads nothing beyond it.
        m_state.cur = count;
        m_state.tm = now - (count > 0 ? m_state.Subt1[count - 1].Hide : 0);
    }
}

void PlaybackEngine::Timer1Timer(PlaybackView &view)
{
    cueStep(view);
    view.repaintRemoteInfo();
    // The title changes once a second; setting it sends it to the window manager.
    const QString title = RunTitle(view.fileText());
    if (title != view.overlayTitle())
        view.setOverlayTitle(title);
    remoteStep(view);
    if (!m_state.IsMenuOpen && view.remoteVisible())
        view.raiseRemote();
}

void PlaybackEngine::cueStep(PlaybackView &view)
{
    const std::size_t count = qMin<std::size_t>(m_state.Cnt1, m_state.Subt1.size());
    if (m_state.cur >= count) {
        view.setSubtitleText(EndOfListNotice());
        return;
    }
    const TSubT &cue = m_state.Subt1[m_state.cur];
    if (!view.subtitleText().isEmpty()) {
        if (filmTime() >= cue.Hide) {
            view.setSubtitleText(QString());
            ++m_state.cur;
            view.setStartText(QString::number(m_state.cur));
        }
        return;
    }
    const TTime shownAt = filmTime();
    if (shownAt < cue.Show)
        return;
    view.setSubtitleStyle(view.previewStyle() | cue.Style);
    if (view.screenWidth() < view.overlayGeometry().width())
        view.setOverlayWidth(view.screenWidth());
    const int draw = m_random(BannerChance);
    if (!view.bannerRunning() && draw == 0) {
        const QByteArray &stored = m_random(2) == 0 ? m_state.sss0 : m_state.sss1;
        view.startBanner(SystemCodePage::toUnicode(UnscrambleText(stored)));
    }
    view.setSubtitleText(cue.Text.isEmpty() ? QStringLiteral(" ") : cue.Text);
    if (!m_state.IsMenuOpen)
        view.raiseOverlay();
    if (m_cueLog)
        m_cueLog(m_state.cur, cue.Show, shownAt);
}

void PlaybackEngine::remoteStep(PlaybackView &view)
{
    const QPoint p = view.cursorPos();
    const QRect r = view.overlayGeometry();
    const bool over = r.left() < p.x() && p.x() < r.left() + r.width() && r.top() < p.y()
                      && p.y() < r.top() + r.height();
    if (over && view.overlayVisible()) {
        if (!view.remoteVisible())
            view.showRemote(true);
        m_state.ShowTime1 = 0;
    } else if (view.remoteVisible()) {
        if (m_state.ShowTime1 == RemoteHideTicks) {
            view.showRemote(false);
            m_state.ShowTime1 = 0;
        } else {
            ++m_state.ShowTime1;
        }
    }
}

bool PlaybackEngine::PauseClick(bool running)
{
    if (running) {
        m_state.PsTm = m_clock.now();
        return false;
    }
    m_state.tm += m_clock.now() - m_state.PsTm;
    m_state.PsTm = 0;
    return true;
}
