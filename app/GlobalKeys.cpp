/*
 * Picks, by the name of Qt's platform plugin, the object that handles the run keys outside the
 * program's own windows. An X11 session gets one built on its connection and root window, a
 * Wayland session the portal one where it is offered. The remaining cases end in a NoGlobalKeys,
 * so the caller receives an object and not null.
 */
#include "app/GlobalKeys.h"

#include "app/PortalGlobalKeys.h"
#include "app/X11GlobalKeys.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

std::unique_ptr<GlobalKeys> GlobalKeys::forSession()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // Without the X11 interface, control falls through to the last return.
        if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            xcb_connection_t *connection = x11->connection();
            const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            if (connection && screen)
                return std::make_unique<X11GlobalKeys>(connection, screen->root);
        }
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        if (PortalGlobalKeys::offered(QDBusConnection::sessionBus()))
            return std::make_unique<PortalGlobalKeys>(QDBusConnection::sessionBus());
        return std::make_unique<NoGlobalKeys>(QStringLiteral(
            "In this desktop session the run keys work only inside Quorvaline, while its band or "
            "remote panel has the keyboard focus, not while another program has it."));
    }
    // No display to speak of (the offscreen platform of the tests): nothing to say.
    return std::make_unique<NoGlobalKeys>(QString());
}
