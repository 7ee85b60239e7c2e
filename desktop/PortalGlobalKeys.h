#pragma once

#include "desktop/GlobalKeys.h"
#include "desktop/LateGrant.h"

#include <QDBusAbstractInterface>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QSet>
#include <QVariantMap>

#include <memory>

// The answer to a portal call comes later, as the Response signal of a request object.
class PortalRequest : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    PortalRequest(const QString &path, const QDBusConnection &bus, QObject *parent = nullptr);

Q_SIGNALS:
    void Response(uint response, const QVariantMap &results);
};

// The desktop portal's GlobalShortcuts interface, for its Activated signal: a
// run key pressed.
class PortalShortcutsInterface : public QDBusAbstractInterface
{
    Q_OBJECT

public:
    explicit PortalShortcutsInterface(const QDBusConnection &bus, QObject *parent = nullptr);

Q_SIGNALS:
    void Activated(const QDBusObjectPath &session, const QString &id, qulonglong timestamp,
                   const QVariantMap &options);
};

// The run keys on Wayland, through the desktop portal: a session with the run
// keys bound at Go, closed when the run stops. The desktop may ask the user and
// may bind other keys than the ones asked for; what it refuses is reported.
class PortalGlobalKeys : public QObject, public GlobalKeys
{
public:
    static constexpr const char *Service = "org.freedesktop.portal.Desktop";
    static constexpr const char *Path = "/org/freedesktop/portal/desktop";

    // Whether the session's portal has the interface.
    static bool offered(const QDBusConnection &bus);

    explicit PortalGlobalKeys(const QDBusConnection &bus);
    ~PortalGlobalKeys() override;

    QString take(const Hotkeys &keys, Handler handler) override;
    void release() override;

private:
    // Calls method with arguments, whose last is the options holding the
    // request's handle token; then runs answer with the results of a success.
    void request(const QString &method, QList<QVariant> arguments,
                 std::function<void(const QVariantMap &)> answer);
    // A token of its own for every request and every session.
    QString nextToken();
    void bind(const QString &session);
    void closeSession(const QString &session);
    void report(const QString &text);

    QDBusConnection m_bus;
    PortalShortcutsInterface m_portal;
    Hotkeys m_keys;
    Handler m_handler;
    // Wanted between take and release; held: the object path of the session
    // whose keys are bound.
    LateGrant<QString> m_session{[this](const QString &session) { closeSession(session); }};
    int m_token = 0;
    QSet<QString> m_reported;
};
