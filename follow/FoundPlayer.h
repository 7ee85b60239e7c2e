#pragma once

#include "follow/PlayerStatus.h"

#include <QString>

// A player found on the bus, as it is offered to be followed.
struct FoundPlayer
{
    QString service;  // its bus name, "org.mpris.MediaPlayer2.vlc"
    QString identity; // the name it gives itself, "VLC media player"; may be empty
    QString title;    // the film or tab it plays; may be empty
    PlayerStatus status = PlayerStatus::Stopped;

    // The bus name after "org.mpris.MediaPlayer2.": "vlc", "chromium.instance42".
    QString shortName() const;

    bool operator==(const FoundPlayer &) const = default;
};
