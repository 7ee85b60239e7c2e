#pragma once

#include <QString>

// The names of MPRIS on the bus.
namespace Mpris {
inline constexpr char ServicePrefix[] = "org.mpris.MediaPlayer2.";
inline constexpr char Path[] = "/org/mpris/MediaPlayer2";
inline constexpr char RootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char PlayerInterface[] = "org.mpris.MediaPlayer2.Player";
inline constexpr char PropertiesInterface[] = "org.freedesktop.DBus.Properties";

// Whether a bus name is a player's.
inline bool isPlayer(const QString &service)
{
    return service.startsWith(QLatin1String(ServicePrefix)) && service.size() > qsizetype(sizeof ServicePrefix - 1);
}

// The bus name after the prefix: "vlc", "chromium.instance42".
inline QString shortName(const QString &service)
{
    return isPlayer(service) ? service.mid(qsizetype(sizeof ServicePrefix - 1)) : service;
}
} // namespace Mpris
