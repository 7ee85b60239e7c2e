#pragma once

#include "follow/FoundPlayer.h"

#include <QList>
#include <QStringList>

// How the players found are offered, and which one a name given by the user
// means.
namespace PlayerChoice {

// One text for each player: its name, with the film's title when another
// player has the same name, and its bus name when even that is the same.
QStringList labels(const QList<FoundPlayer> &players);

// The player a name means, matched without regard to case against the bus
// name after "org.mpris.MediaPlayer2." (an instance suffix after it allowed:
// "chromium" names "chromium.instance42") or the player's own name. An empty
// name means the one that plays. Of several, the one that plays, then the
// first. -1 when none fits.
int match(const QString &name, const QList<FoundPlayer> &players);

} // namespace PlayerChoice
