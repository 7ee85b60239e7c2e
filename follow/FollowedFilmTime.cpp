#include "follow/FollowedFilmTime.h"

#include "follow/PlayerClock.h"

#include <cmath>

bool FollowedFilmTime::present() const
{
    // A player that has not yet said where it is has no film time to follow.
    return m_player.present() && m_player.clock().anchored();
}

TTime FollowedFilmTime::filmTime() const
{
    return m_player.clock().filmTime();
}

quint64 FollowedFilmTime::jumps() const
{
    return m_player.clock().jumps();
}

bool FollowedFilmTime::playing() const
{
    return m_player.clock().status() == PlayerStatus::Playing;
}

QString FollowedFilmTime::name() const
{
    return m_player.name();
}

void FollowedFilmTime::playPause()
{
    m_player.playPause();
}

bool FollowedFilmTime::canSeek() const
{
    return m_player.present() && m_player.canSeek();
}

void FollowedFilmTime::seekTo(TTime film)
{
    m_player.seekTo(std::llround(film * MSecsPerDay * 1000));
}
