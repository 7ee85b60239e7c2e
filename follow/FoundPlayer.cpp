/*
 * Shortens a found player's bus name by the shared naming rule.
 */
#include "follow/FoundPlayer.h"

#include "follow/MprisNames.h"

QString FoundPlayer::shortName() const
{
    return Mpris::shortName(service);
}
