#include "playback/PlaybackEngine.h"

#include "playback/Banner.h"
#include "playback/Clock.h"
#include "playback/CueSearch.h"
#include "playback/PlaybackView.h"
#include "playback/SyncNotice.h"
#include "playback/TimeText.h"

#include "basics/SystemCodePage.h"

PlaybackEngine::PlaybackEngine(PlaybackState state, const Clock &clock, Random random)
    : m_state(state), m_clock(clock), m_random(std::move(random))
{
}

TTime PlaybackEngine::filmTime() const
{
    return m_run.filmTime(m_clock.now());
}

TTime PlaybackEngine::readMoment() const
{
    return m_run.PsTm != 0 ? m_run.PsTm : m_clock.now();
}

quint16 PlaybackEngine::count() const
{
    return quint16(qMin<std::size_t>(m_state.Cnt1, m_state.Subt1.size()));
}

const FilledEntries &PlaybackEngine::filled()
{
    // Go builds it; the list only changes between runs, which this catches
    // should a list of another length come without a Go.
    if (m_filled.count() != count())
        m_filled.build(m_state.Subt1, count());
    return m_filled;
}

QString PlaybackEngine::startText(quint16 cur)
{
    return QString::number(filled().numberBefore(cur));
}

QString PlaybackEngine::EndOfListNotice() const
{
    return QStringLiteral("Download more powerful standard\n\rversion of Quorvaline - ") + m_homePage;
}

QString PlaybackEngine::RunTitle(const QString &fileText) const
{
    return fileText + QStringLiteral("  < Subtitle: #") + QString::number(int(m_run.cur) + 1)
           + QStringLiteral("  Time: ") + FormatClockTime(filmTime(), m_separator)
           + QStringLiteral(" >");
}

void PlaybackEngine::Go(quint16 n)
{
    const quint16 count = this->count();
    m_filled.build(m_state.Subt1, count);
    // Before the clock is read: the second file's stretches take a while for a
    // long list, and the ticks, started after Go, would lag the film by that long.
    m_second.start();
    const TTime now = m_clock.now();
    // A number no cue filled starts at the next cue, whose time the start field
    // shows beside it.
    const quint16 first = n > 0 && n - 1 < count ? m_filled.firstFrom(quint16(n - 1)) : count;
    if (n == 0) {
        m_run.cur = m_filled.firstFrom(0);
        m_run.tm = now - StartLead;
    } else if (first < count) {
        m_run.cur = first;
        m_run.tm = now - m_state.Subt1[first].Show - StartLead;
    } else {
        // Past the end of the list, holes with no cue after them, or any number
        // with an empty list: the run starts where the list ends and reads
        // nothing beyond it.
        m_run.cur = count;
        m_run.tm = now - (count > 0 ? m_state.Subt1[count - 1].Hide : 0);
    }
    m_run.rate = 1;
    m_run.offset = 0;
    m_run.active = true;
    m_plainOrigin = m_run.tm;
    m_anchor.reset();
    m_second.startAt(filmTime());
}

void PlaybackEngine::Timer1Timer(PlaybackView &view)
{
    // The clock is read once for both files: what is due at one film time
    // reaches both texts on the same tick, never one now and the other next.
    const TTime film = filmTime();
    cueStep(view, film);
    m_second.show(view, film);
    view.repaintRemoteInfo();
    // The title changes once a second; setting it sends it to the window manager.
    const QString title = RunTitle(view.fileText());
    if (title != view.overlayTitle())
        view.setOverlayTitle(title);
    remoteStep(view);
    if (!m_state.IsMenuOpen && view.remoteVisible())
        view.raiseRemote();
}

void PlaybackEngine::followFrom(PlaybackView &view, TTime film)
{
    if (!m_run.active)
        return;
    const TTime before = filmTime();
    m_run.rate = 1;
    m_run.tm = readMoment() - film;
    m_run.offset = 0;
    m_plainOrigin = m_run.tm;
    m_anchor.reset();
    const TTime now = filmTime();
    findCueAgain(view, before, now);
    showPosition(view, now);
}

void PlaybackEngine::filmJumped(PlaybackView &view, TTime before)
{
    if (!m_run.active)
        return;
    const TTime now = filmTime();
    findCueAgain(view, before, now);
    showPosition(view, now);
}

void PlaybackEngine::cueStep(PlaybackView &view, TTime film)
{
    const std::size_t count = qMin<std::size_t>(m_state.Cnt1, m_state.Subt1.size());
    if (m_run.cur >= count) {
        view.setSubtitleText(EndOfListNotice());
        return;
    }
    const TSubT &cue = m_state.Subt1[m_run.cur];
    if (!view.subtitleText().isEmpty()) {
        if (film >= cue.Hide) {
            view.setSubtitleText(QString());
            const quint16 taken = m_run.cur;
            // Holes after it are passed at once, not one a tick: a closing cue
            // numbered thousands on is then waited for at its own time.
            m_run.cur = filled().firstFrom(quint16(taken + 1));
            view.setStartText(QString::number(taken + 1));
        }
        return;
    }
    const TTime shownAt = film;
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
        m_cueLog(m_run.cur, cue.Show, shownAt);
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

bool PlaybackEngine::PauseClick()
{
    if (!m_run.active)
        return false;
    const TTime now = m_clock.now();
    if (m_run.PsTm == 0) {
        m_run.PsTm = now;
        return false;
    }
    m_run.tm += now - m_run.PsTm;
    m_plainOrigin += now - m_run.PsTm;
    m_run.PsTm = 0;
    return true;
}

void PlaybackEngine::Stop()
{
    if (m_run.paused())
        PauseClick();
    m_run.active = false;
}

void PlaybackEngine::setFilmTime(TTime film)
{
    setFilmTimeAndRate(film, m_run.rate);
}

void PlaybackEngine::setFilmTimeAndRate(TTime film, double rate)
{
    // The jump is measured at the rate the film time ran at until now.
    const TTime before = filmTime();
    m_run.rate = rate;
    m_run.tm = readMoment() - film / rate;
    m_run.offset += before - film;
}

void PlaybackEngine::showPosition(PlaybackView &view, TTime film)
{
    m_second.place(view, film);
    view.repaintRemoteInfo();
    view.setOverlayTitle(RunTitle(view.fileText()));
}

void PlaybackEngine::placeCue(PlaybackView &view, quint16 target, TTime film)
{
    const bool shown = !view.subtitleText().isEmpty();
    const bool same = target == m_run.cur;
    if (same && shown && target < count() && CueHolds(m_state.Subt1[target], film))
        return; // the cue on screen stays, without a flicker
    if (shown)
        view.setSubtitleText(QString());
    m_run.cur = target;
    cueStep(view, film); // shows the cue now when the film time has reached it
    if (!same)
        view.setStartText(startText(m_run.cur));
}

void PlaybackEngine::findCueAgain(PlaybackView &view, TTime before, TTime film)
{
    quint16 target;
    if (film >= before) {
        // Forwards: the cues before the current one are behind us. A cue of no
        // length that is due where the run stands is shown for a tick, as the
        // tick would show it.
        const quint16 here = m_run.cur;
        const bool dueEmpty = here < count() && view.subtitleText().isEmpty()
                              && m_state.Subt1[here].Hide <= m_state.Subt1[here].Show
                              && m_state.Subt1[here].Show <= film;
        target = dueEmpty ? here : FindCue(m_state.Subt1, count(), here, film);
    } else {
        target = FindCue(m_state.Subt1, count(), 0, film);
    }
    placeCue(view, target, film);
}

QString PlaybackEngine::shiftSubtitles(PlaybackView &view, TTime delay)
{
    if (!m_run.active)
        return QString();
    if (secondAlone()) {
        m_second.setOffset(m_second.offset() + delay);
        showPosition(view, filmTime());
        return notice(Moved::SecondFile);
    }
    const TTime before = filmTime();
    setFilmTime(before - delay);
    const TTime film = filmTime();
    findCueAgain(view, before, film);
    showPosition(view, film);
    return notice(Moved::Both);
}

QString PlaybackEngine::jumpToCue(PlaybackView &view, quint16 target)
{
    setFilmTime(jumpTime(target));
    const TTime film = filmTime();
    if (target >= count()) {
        // Past the last cue: the end of the list, as Go starts a number past it.
        placeCue(view, count(), film);
    } else {
        // The cue itself, even one overlapped by an earlier cue or shorter than
        // the lead: Go shows its start cue the same way.
        if (!view.subtitleText().isEmpty())
            view.setSubtitleText(QString());
        const bool moved = target != m_run.cur;
        m_run.cur = target;
        cueStep(view, film);
        if (moved)
            view.setStartText(startText(m_run.cur));
    }
    showPosition(view, film);
    return notice(Moved::Both);
}

std::optional<quint16> PlaybackEngine::cueJumpIndex(const PlaybackView &view, SyncCommand command)
{
    if (!m_run.active || count() == 0)
        return std::nullopt;
    if (command == SyncCommand::PreviousCue) {
        // Before the first cue, the first.
        const quint16 before = filled().numberBefore(m_run.cur);
        return before > 0 ? quint16(before - 1) : filled().firstFrom(0);
    }
    if (command == SyncCommand::NextCue) {
        // While a cue shows, the next is the one after it; while waiting, the one waited for.
        const bool shown = m_run.cur < count() && !view.subtitleText().isEmpty();
        return shown ? filled().firstFrom(quint16(m_run.cur + 1)) : filled().firstFrom(m_run.cur);
    }
    return std::nullopt;
}

TTime PlaybackEngine::jumpTime(quint16 target) const
{
    if (target >= count())
        return count() > 0 ? m_state.Subt1[count() - 1].Hide : filmTime();
    return m_state.Subt1[target].Show + StartLead;
}

std::optional<TTime> PlaybackEngine::cueJumpTarget(const PlaybackView &view, SyncCommand command)
{
    const std::optional<quint16> target = cueJumpIndex(view, command);
    if (!target)
        return std::nullopt;
    return jumpTime(*target);
}

QString PlaybackEngine::previousCue(PlaybackView &view)
{
    const std::optional<quint16> target = cueJumpIndex(view, SyncCommand::PreviousCue);
    return target ? jumpToCue(view, *target) : QString();
}

QString PlaybackEngine::nextCue(PlaybackView &view)
{
    const std::optional<quint16> target = cueJumpIndex(view, SyncCommand::NextCue);
    return target ? jumpToCue(view, *target) : QString();
}

QString PlaybackEngine::syncHere(PlaybackView &view)
{
    if (!m_run.active)
        return QString();
    if (secondAlone())
        return syncSecondHere(view);
    if (m_run.cur >= count())
        return QStringLiteral("No cue to sync to: the list has run out");
    const quint16 target = m_run.cur;
    const SyncPoint point{m_state.Subt1[target].Show, readMoment() - m_plainOrigin};
    QString refused;
    double rate = m_run.rate;
    if (m_anchor && point.film - m_anchor->film >= SyncSpan) {
        const TTime ran = point.elapsed - m_anchor->elapsed;
        const double fitted = ran > 0 ? (point.film - m_anchor->film) / ran : 0;
        if (fitted >= MinRate && fitted <= MaxRate)
            rate = fitted;
        else
            refused = QStringLiteral("Rate %1 refused: not within 0.9 to 1.1   ")
                          .arg(ran > 0 ? QStringLiteral("x") + QString::number(fitted, 'f', 4)
                                       : QStringLiteral("change"));
    }
    // The later point is the better reference for the next fit.
    m_anchor = point;
    setFilmTimeAndRate(point.film, rate);
    const TTime film = filmTime();
    // A cue on screen is the one synced to, and it starts now: it stays. Read
    // back, the film time can fall a rounding short of its start.
    if (view.subtitleText().isEmpty())
        placeCue(view, target, film);
    showPosition(view, film);
    return refused + notice(Moved::Both);
}

QString PlaybackEngine::syncSecondHere(PlaybackView &view)
{
    const TTime film = filmTime();
    const std::optional<TTime> start = m_second.syncStart(film);
    if (!start)
        return QStringLiteral("No cue of the second file to sync to: its list has run out");
    // Its cue on screen, or the next, starts now; the first file stays where it is.
    m_second.syncTo(film, *start);
    showPosition(view, film);
    return notice(Moved::SecondFile);
}

QString PlaybackEngine::setRate(PlaybackView &view, RatePreset preset)
{
    if (!m_run.active)
        return QString();
    // The film time runs on from where it stands: no jump, the cue stays.
    const TTime film = filmTime();
    if (secondAlone()) {
        m_second.setScale(film, RateOf(preset) / m_run.rate);
        showPosition(view, film);
        return SecondFileOnlyNotice(m_second.offset(), secondRate());
    }
    m_run.rate = RateOf(preset);
    m_run.tm = readMoment() - film / m_run.rate;
    showPosition(view, filmTime());
    return notice(Moved::Both);
}

QString PlaybackEngine::resetSync(PlaybackView &view)
{
    if (!m_run.active)
        return QString();
    // The second file's own offset and rate go either way: it then follows the first.
    m_second.reset();
    if (secondAlone()) {
        showPosition(view, filmTime());
        return notice(Moved::SecondFile);
    }
    const TTime before = filmTime();
    m_run.rate = 1;
    m_run.tm = m_plainOrigin;
    m_run.offset = 0;
    m_anchor.reset();
    const TTime film = filmTime();
    findCueAgain(view, before, film);
    showPosition(view, film);
    return notice(Moved::Both);
}

bool PlaybackEngine::secondAlone() const
{
    return m_secondOnly && m_second.loaded();
}

QString PlaybackEngine::notice(Moved moved) const
{
    if (!m_second.loaded())
        return SyncNotice(m_run.offset, m_run.rate);
    // The second file's rate is named only while it runs at one of its own.
    const std::optional<double> secondRate =
        m_second.scale() != 1 ? std::optional<double>(this->secondRate()) : std::nullopt;
    if (moved == Moved::SecondFile)
        return SecondFileOnlyNotice(m_second.offset(), secondRate);
    return BothFilesNotice(m_run.offset, m_run.rate, m_second.offset(), secondRate);
}

QString PlaybackEngine::syncCommand(PlaybackView &view, SyncCommand command)
{
    constexpr TTime tenth = 0.1 / 86400, second = 1.0 / 86400;
    switch (command) {
    case SyncCommand::EarlierSmall:
        return shiftSubtitles(view, -tenth);
    case SyncCommand::LaterSmall:
        return shiftSubtitles(view, tenth);
    case SyncCommand::EarlierLarge:
        return shiftSubtitles(view, -second);
    case SyncCommand::LaterLarge:
        return shiftSubtitles(view, second);
    case SyncCommand::PreviousCue:
        return previousCue(view);
    case SyncCommand::NextCue:
        return nextCue(view);
    case SyncCommand::SyncHere:
        return syncHere(view);
    case SyncCommand::Reset:
        return resetSync(view);
    }
    return QString();
}
