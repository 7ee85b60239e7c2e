/*
 * Picks how run keys are reached in the current desktop session and gives the caller ownership of
 * the result, which is never null: a path that yields no grab or portal ends in a NoGlobalKeys.
 */
#include "desktop/GlobalKeys.h"

#include "desktop/PortalGlobalKeys.h"
#include "desktop/X11GlobalKeys.h"

#include <QGuiApplication>

std::unique_ptr<GlobalKeys> GlobalKeys::forSession()
{
    const QString platform = QGuiApplication::platformName();
    const QByteArray waylandDisplay = qgetenv("WAYLAND_DISPLAY");
    const QByteArray sessionType = qgetenv("XDG_SESSION_TYPE");
    // Asks first as if the portal were offered, so the session bus is queried only when that
    // answer is Portal; the switch below then decides with the real result.
    const bool wayland = ChooseRunKeysWay(platform, waylandDisplay, sessionType, true) == RunKeysWay::Portal;
    const bool portal = wayland && PortalGlobalKeys::offered(QDBusConnection::sessionBus());
    switch (ChooseRunKeysWay(platform, waylandDisplay, sessionType, portal)) {
    case RunKeysWay::X11Grab:
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (auto keys = X11GlobalKeys::onConnection(x11->connection()))
                return keys;
        }
        // Without an X11 connection or keys on it, the fallback carries an empty notice.
        break;
    case RunKeysWay::Portal:
        return std::make_unique<PortalGlobalKeys>(QDBusConnection::sessionBus());
    case RunKeysWay::InsideOnly:
        return std::make_unique<NoGlobalKeys>(QStringLiteral(
            "In this desktop session the run keys work only inside Quorvaline, while its band or "
            "remote panel has the keyboard focus, not while another program has it."));
    case RunKeysWay::None:
        break;
    }
    return std::make_unique<NoGlobalKeys>(QString());
}
