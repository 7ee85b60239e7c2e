/*
 * Keeps the user's choice of film time source and the one follower object that serves it. A choice
 * is stored as m_player or m_mpvSocket; new choices and changes in the list of players both lead
 * to follow(), which decides whether the follower is replaced, and then to changed().
 * setFollower() is the one place that swaps m_follower, together with its wrapper m_filmTime, to
 * which the film time methods at the end pass their calls. Without a follower these give neutral
 * answers, so callers need no check.
 */
#include "follow/FollowChoice.h"

#include "follow/MprisFollower.h"
#include "follow/MprisNames.h"
#include "follow/MpvFollower.h"
#include "follow/PlayerChoice.h"
#include "follow/PlayerClock.h"
#include "follow/SubtitleBeside.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcFollow)

FollowChoice::FollowChoice(const QDBusConnection &bus, const Clock &clock)
    : m_bus(bus), m_clock(clock), m_players(bus)
{
    m_players.onChange = [this] { playersChanged(); };
}

FollowChoice::~FollowChoice()
{
    // The callback holds this, and m_players outlives the members declared after it: a call during
    // their destruction would reach dead objects.
    m_players.onChange = nullptr;
}

QList<FollowChoice::Entry> FollowChoice::entries() const
{
    QList<Entry> list{Entry{ownClockLabel(), QString(), QString()}};
    const QList<FoundPlayer> found = m_players.players();
    const QStringList labels = PlayerChoice::labels(found);
    // True from the start for the own clock and for mpv, where m_player is empty and no "not
    // running" line is wanted.
    bool chosenFound = m_player.isEmpty();
    const QString followed = m_followedService.isEmpty() ? QString() : Mpris::shortName(m_followedService);
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString name = found[i].shortName();
        list << Entry{labels[i], name, QString()};
        // The followed player counts as the chosen one: with "chromium.instance42" remembered and
        // "chromium.instance97" followed, no "not running" line is added.
        if (!m_player.isEmpty() && (name == m_player || name == followed))
            chosenFound = true;
    }
    if (!chosenFound)
        list << Entry{QStringLiteral("%1 (not running)").arg(m_player), m_player, QString()};
    if (!m_mpvSocket.isEmpty())
        list << Entry{QStringLiteral("mpv at %1").arg(m_mpvSocket), QString(), m_mpvSocket};
    if (found.isEmpty())
        list << Entry{noPlayerLabel(), QString(), QString(), false};
    return list;
}

int FollowChoice::chosenIndex() const
{
    const QList<Entry> list = entries();
    // With mpv chosen, m_followedService holds a socket path, from which no bus name can be cut.
    const QString followed = m_followedService.isEmpty() || !m_mpvSocket.isEmpty()
                                 ? QString()
                                 : Mpris::shortName(m_followedService);
    // The player followed, which may answer to the remembered name under
    // another instance suffix; then the name remembered.
    for (int pass = 0; pass < 2; ++pass) {
        // Starts at 1, since entry 0 is the own clock, which is also the answer when nothing
        // matches.
        for (int i = 1; i < int(list.size()); ++i) {
            const Entry &entry = list[i];
            if (!m_mpvSocket.isEmpty() && entry.mpvSocket == m_mpvSocket)
                return i;
            if (!m_player.isEmpty() && !entry.player.isEmpty()
                && entry.player == (pass == 0 && !followed.isEmpty() ? followed : m_player))
                return i;
        }
    }
    return 0;
}

void FollowChoice::choose(int index)
{
    const QList<Entry> list = entries();
    if (index < 0 || index >= int(list.size()) || !list[index].enabled)
        return;
    // Ends a search begun by chooseMatching(); otherwise the next change of players could
    // overwrite this choice.
    m_matching = false;
    setChoice(list[index].player, list[index].mpvSocket);
}

void FollowChoice::setChoice(const QString &player, const QString &mpvSocket)
{
    // The socket wins when both are given, so a player and a socket are never chosen together.
    m_player = mpvSocket.isEmpty() ? player : QString();
    m_mpvSocket = mpvSocket;
    follow();
    changed();
}

void FollowChoice::chooseMatching(const QString &name)
{
    m_matchName = name;
    m_matching = true;
    m_player.clear();
    m_mpvSocket.clear();
    playersChanged();
}

void FollowChoice::playersChanged()
{
    qCDebug(lcFollow, "%d players%s", int(m_players.players().size()), m_players.looked() ? "" : ", not yet looked");
    if (m_matching && m_players.looked()) {
        const QList<FoundPlayer> found = m_players.players();
        const int i = PlayerChoice::match(m_matchName, found);
        // The first match settles the choice: its name is stored and the search ends, so a better
        // match that comes later does not take over. Without a match the search stays open for the
        // next change.
        if (i >= 0) {
            m_matching = false;
            m_player = found[i].shortName();
        }
    }
    follow();
    changed();
}

// Tries the exact name, then another instance of the same family, then simply the prefix with the
// name, so that a player not running yet still has a service to wait for. "vlc" has no suffix to
// strip and skips the second step.
QString FollowChoice::serviceFor(const QString &player) const
{
    const QList<FoundPlayer> found = m_players.players();
    for (const FoundPlayer &each : found) {
        if (each.shortName() == player)
            return each.service;
    }
    // "chromium.instance42" remembered, "chromium.instance97" there now.
    const QString family = player.section(u'.', 0, 0);
    const int i = PlayerChoice::match(family, found);
    if (i >= 0 && family != player)
        return found[i].service;
    return QString::fromLatin1(Mpris::ServicePrefix) + player;
}

void FollowChoice::follow()
{
    if (!m_mpvSocket.isEmpty()) {
        if (m_followedService != m_mpvSocket)
            setFollower(std::make_unique<MpvFollower>(m_mpvSocket, m_clock), m_mpvSocket);
        return;
    }
    if (m_player.isEmpty()) {
        if (m_follower)
            setFollower(nullptr, QString());
        return;
    }
    // A player that went away may come back under another instance suffix;
    // one that is there is kept.
    if (m_follower && m_follower->present())
        return;
    const QString service = serviceFor(m_player);
    // A follower already waiting for this service is kept; replacing it would also count as a
    // jump.
    if (service != m_followedService)
        setFollower(std::make_unique<MprisFollower>(m_bus, service, m_clock), service);
}

void FollowChoice::setFollower(std::unique_ptr<FollowedPlayer> follower, const QString &service)
{
    // Read before the old follower goes. If its clock counted 3 jumps on a base of 0, the base
    // becomes 4, so the change itself shows as a jump even if the next clock starts at 0.
    if (m_follower)
        m_jumpBase += m_follower->clock().jumps() + 1;
    // The wrapper refers to the follower, so it goes first.
    m_filmTime.reset();
    m_follower = std::move(follower);
    if (m_follower)
        m_filmTime = std::make_unique<FollowedFilmTime>(*m_follower);
    m_followedService = service;
    // checkFilm() is not reached without a follower; cleared here, the same film is told again
    // when a player is next followed.
    if (!m_follower)
        m_filmUrl.clear();
    qCInfo(lcFollow, "following %s", m_follower ? qPrintable(service) : "the own clock");
    if (!m_follower)
        return;
    // Only told here: the follower must not be replaced from within its own call.
    m_follower->onPresence = [this] {
        changed();
        checkFilm();
    };
    m_follower->onFilm = [this] { checkFilm(); };
    checkFilm();
}

void FollowChoice::checkFilm()
{
    const QString url = filmUrl();
    if (url == m_filmUrl)
        return;
    // Stored before onFilm runs, so a handler that leads back here does not tell the film twice.
    // An empty address is stored but not told: A, empty, A tells A twice.
    m_filmUrl = url;
    if (onFilm && !url.isEmpty())
        onFilm();
}

QString FollowChoice::subtitleBeside(const QStringList &languages) const
{
    const QString film = filmUrl();
    const QList<SubtitleBeside::Candidate> found =
        m_subtitleChoices.ordered(film, SubtitleBeside::find(film, languages));
    return found.isEmpty() ? QString() : found.first().path;
}

bool FollowChoice::subtitleOpened(const QString &path)
{
    const QString film = filmUrl();
    // The languages only order the candidates; any will do here.
    return m_subtitleChoices.opened(film, SubtitleBeside::find(film, {}), path);
}

void FollowChoice::changed()
{
    if (onChange)
        onChange();
}

bool FollowChoice::present() const
{
    return m_filmTime && m_filmTime->present();
}

TTime FollowChoice::filmTime() const
{
    return m_filmTime ? m_filmTime->filmTime() : 0;
}

quint64 FollowChoice::jumps() const
{
    return m_jumpBase + (m_filmTime ? m_filmTime->jumps() : 0);
}

bool FollowChoice::playing() const
{
    return m_filmTime && m_filmTime->playing();
}

QString FollowChoice::name() const
{
    // The player's own name comes first; until it gives one, the chosen name stands in, which is
    // empty for the own clock.
    if (m_filmTime && !m_filmTime->name().isEmpty())
        return m_filmTime->name();
    return m_mpvSocket.isEmpty() ? m_player : QStringLiteral("mpv");
}

void FollowChoice::playPause()
{
    if (m_filmTime)
        m_filmTime->playPause();
}

bool FollowChoice::canSeek() const
{
    return m_filmTime && m_filmTime->canSeek();
}

void FollowChoice::seekTo(TTime film)
{
    if (m_filmTime)
        m_filmTime->seekTo(film);
}
