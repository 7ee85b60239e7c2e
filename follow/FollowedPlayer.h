#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class PlayerClock;

// A video player that a run follows: where its film is, and the commands a run
// sends it. Nothing here waits for the player: the commands go out and the
// player's answer shows in the clock when it comes.
class FollowedPlayer
{
public:
    virtual ~FollowedPlayer() = default;

    // Whether the player is there. While it is not, the clock keeps the last
    // time it had; the player may come back, and is then followed again.
    virtual bool present() const = 0;
    // The name the user knows the player by, as the player gives it.
    virtual QString name() const = 0;
    // The film time, running on between the player's reports.
    virtual const PlayerClock &clock() const = 0;
    // The film the player plays, as an address (file:// for a local file);
    // empty when it does not say.
    virtual QString filmUrl() const = 0;
    virtual bool canSeek() const = 0;

    virtual void playPause() = 0;
    // To a film time, in microseconds.
    virtual void seekTo(qint64 us) = 0;

    // The player came or went.
    std::function<void()> onPresence;
    // Another film began.
    std::function<void()> onFilm;
};
