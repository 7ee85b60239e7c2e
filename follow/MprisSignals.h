#pragma once

#include "follow/MprisNames.h"

#include <QDBusAbstractInterface>
#include <QStringList>
#include <QVariantMap>


// A player's Seeked signal: it jumped to a position of its own accord or ours.
class MprisPlayerSignals : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    MprisPlayerSignals(const QString &service, const QDBusConnection &bus, QObject *parent = nullptr);

Q_SIGNALS:
    void Seeked(qlonglong position);
};

// A player's PropertiesChanged signal: its status, rate or film changed.
class MprisPropertySignals : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    MprisPropertySignals(const QString &service, const QDBusConnection &bus, QObject *parent = nullptr);

Q_SIGNALS:
    void PropertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);
};

// The bus's NameOwnerChanged signal: a name taken, given up or passed on.
class BusNameSignals : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    explicit BusNameSignals(const QDBusConnection &bus, QObject *parent = nullptr);

Q_SIGNALS:
    void NameOwnerChanged(const QString &name, const QString &oldOwner, const QString &newOwner);
};
