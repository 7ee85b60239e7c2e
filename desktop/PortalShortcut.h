#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>

class QDBusArgument;

// One entry of the shortcut lists the portal's GlobalShortcuts interface takes
// and gives: an id and its properties, on the bus as (sa{sv}).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;

    // Makes the entry and a list of them known to QtDBus; before the first call
    // that carries one.
    static void registerDBusTypes();
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut);

Q_DECLARE_METATYPE(PortalShortcut)
