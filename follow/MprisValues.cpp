/*
 * Turns the loosely typed values that players send into numbers, statuses, maps and films. The
 * readers of a single value first take off nested variants with unwrapped(), then go by what is
 * inside. What cannot be read comes back as an empty optional, string or map, which leaves the
 * caller to choose what stands in for it. film() puts the others together to read a metadata map.
 */
#include "follow/MprisValues.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace MprisValues {

// Takes off four layers at most; what is nested deeper stays wrapped, and the number readers find
// no type they know.
QVariant unwrapped(const QVariant &value)
{
    QVariant v = value;
    // A variant inside a variant, as some players nest them.
    for (int depth = 0; depth < 4 && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        v = v.value<QDBusVariant>().variant();
    return v;
}

std::optional<qint64> microseconds(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Int:
        return qint64(v.toInt());
    case QMetaType::UInt:
        return qint64(v.toUInt());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return v.toLongLong();
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        // Cast as it is, a value this large would turn negative: 18446744073709551615 would become
        // -1.
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(u);
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        // Beyond this a double has no microseconds left, and llround no answer.
        if (!std::isfinite(d) || std::abs(d) > 9e15)
            return std::nullopt;
        return qint64(std::llround(d));
    }
    case QMetaType::QString: {
        bool ok = false;
        // The whole text must be an integer: " 90000000 " is read, "1:30" is not.
        const qint64 us = v.toString().trimmed().toLongLong(&ok);
        return ok ? std::optional<qint64>(us) : std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

// Takes no text, unlike microseconds(): a rate sent as the string "1.0" gives nothing.
std::optional<double> number(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return v.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<PlayerStatus> status(const QVariant &value)
{
    // The match is exact, so "playing" in lower case gives nothing.
    const QString text = unwrapped(value).toString();
    if (text == QLatin1String("Playing"))
        return PlayerStatus::Playing;
    if (text == QLatin1String("Paused"))
        return PlayerStatus::Paused;
    if (text == QLatin1String("Stopped"))
        return PlayerStatus::Stopped;
    return std::nullopt;
}

QVariantMap map(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    if (v.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument argument = v.value<QDBusArgument>();
        // Checked before the cast, so that a list or a structure gives an empty map.
        if (argument.currentType() != QDBusArgument::MapType)
            return {};
        return qdbus_cast<QVariantMap>(argument);
    }
    return v.toMap();
}

// A track id may come as an object path or as plain text; isTrack() tells whether the text can
// serve as a path.
QString path(const QVariant &value)
{
    const QVariant v = unwrapped(value);
    if (v.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return v.value<QDBusObjectPath>().path();
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

// Holds the id to the D-Bus rules for object paths: "/film/7" passes, while "/film/7/", "/film-7"
// and "/" do not. An id refused here makes seekTo() go by distance.
bool isTrack(const QString &trackId)
{
    if (trackId.size() < 2 || !trackId.startsWith(u'/') || trackId.endsWith(u'/')
        || trackId.contains(QLatin1String("//")) || trackId == QLatin1String("/org/mpris/MediaPlayer2/TrackList/NoTrack"))
        return false;
    return std::all_of(trackId.cbegin(), trackId.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
               || c == u'/';
    });
}

Film film(const QVariantMap &metadata)
{
    Film film;
    film.trackId = path(metadata.value(QStringLiteral("mpris:trackid")));
    const QVariant url = unwrapped(metadata.value(QStringLiteral("xesam:url")));
    if (url.metaType().id() == QMetaType::QString)
        film.url = url.toString();
    const QVariant title = unwrapped(metadata.value(QStringLiteral("xesam:title")));
    if (title.metaType().id() == QMetaType::QString)
        film.title = title.toString();
    film.length = microseconds(metadata.value(QStringLiteral("mpris:length")));
    // A length of zero or less counts as not known.
    if (film.length && *film.length <= 0)
        film.length.reset();
    return film;
}

} // namespace MprisValues
