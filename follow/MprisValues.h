#pragma once

#include "follow/PlayerStatus.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// What an MPRIS player's properties say, read leniently: players send numbers
// in whatever D-Bus type they like, and maps wrapped or not.
namespace MprisValues {

// A count of microseconds from any integer or floating type, or from digits in
// a string; none from anything else.
std::optional<qint64> microseconds(const QVariant &value);
// A number of any numeric type; none from anything else.
std::optional<double> number(const QVariant &value);
// "Playing", "Paused" or "Stopped"; none from anything else.
std::optional<PlayerStatus> status(const QVariant &value);
// A map (a{sv}) whether it came decoded or as a D-Bus argument still to read.
QVariantMap map(const QVariant &value);
// An object path, or a string in its place.
QString path(const QVariant &value);
// The value with any D-Bus variant around it taken off.
QVariant unwrapped(const QVariant &value);

// Whether a track id names a film: a valid object path, and not MPRIS's
// "no track".
bool isTrack(const QString &trackId);

// The film in a player's Metadata.
struct Film
{
    QString trackId;
    QString url;
    QString title;
    std::optional<qint64> length;

    bool operator==(const Film &) const = default;
};
Film film(const QVariantMap &metadata);

} // namespace MprisValues
