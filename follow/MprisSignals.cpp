/*
 * Gives each signal class its service, path and interface. QDBusAbstractInterface then relays a
 * bus signal to the Qt signal of the same name and parameters, once something is connected to it.
 */
#include "follow/MprisSignals.h"

MprisPlayerSignals::MprisPlayerSignals(const QString &service, const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(service, QString::fromLatin1(Mpris::Path), Mpris::PlayerInterface, bus, parent)
{
}

MprisPropertySignals::MprisPropertySignals(const QString &service, const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(service, QString::fromLatin1(Mpris::Path), Mpris::PropertiesInterface, bus, parent)
{
}

BusNameSignals::BusNameSignals(const QDBusConnection &bus, QObject *parent)
    : QDBusAbstractInterface(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                             "org.freedesktop.DBus", bus, parent)
{
}
