#pragma once

#include "follow/FollowedPlayer.h"
#include "playback/FilmTimeSource.h"

// A followed player as the run sees it: its clock's film time.
class FollowedFilmTime : public FilmTimeSource
{
public:
    explicit FollowedFilmTime(FollowedPlayer &player) : m_player(player) {}

    bool present() const override;
    TTime filmTime() const override;
    quint64 jumps() const override;
    bool playing() const override;
    QString name() const override;
    void playPause() override;
    bool canSeek() const override;
    void seekTo(TTime film) override;

private:
    FollowedPlayer &m_player;
};
