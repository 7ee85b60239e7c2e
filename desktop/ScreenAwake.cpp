/*
 * Asks one way after another to keep the screen on until one grants it. hold marks m_grant as
 * wanted and starts with the first way offered; the replies from the bus come to answered, which
 * hands a grant to m_grant or goes on to the next way after a refusal, while the X server is asked
 * directly. Giving up goes through m_grant too, which calls letGo with the grant, so that it is
 * undone by the way that gave it.
 */
#include "desktop/ScreenAwake.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QVariantMap>

// Xlib last: its macros (None, Bool, Status) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

Q_LOGGING_CATEGORY(lcAwake, "quorvaline.awake", QtWarningMsg)

namespace {

const QString ScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString ScreenSaverPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString PortalRequest = QStringLiteral("org.freedesktop.portal.Request");
constexpr uint PortalInhibitIdle = 8;
const QString Reason = QStringLiteral("Showing subtitles");

Display *xDisplay()
{
    // Checked, not qGuiApp's plain cast: a process without a display has only a
    // QCoreApplication, and no X server to ask.
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // Null where Qt does not run on X11, as on its Wayland platform; the callers then leave the X
    // screen saver alone.
    auto *x11 = gui ? gui->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

} // namespace

ScreenAwake::ScreenAwake(const QDBusConnection &bus) : m_bus(bus) {}

ScreenAwake::~ScreenAwake()
{
    // LateGrant lets nothing go by itself when destroyed, so a grant still held is given back
    // here.
    release();
}

void ScreenAwake::hold()
{
    // Holds are not counted: a second one asks for nothing more, and a single release ends them
    // all.
    if (m_grant.wanted())
        return;
    m_grant.want();
    if (offered(ScreenSaverService))
        askScreenSaverService();
    else if (offered(PortalService))
        askPortal();
    else
        suspendXScreenSaver();
}

bool ScreenAwake::offered(const QString &service) const
{
    // Without a session bus neither service is offered, and hold goes straight to the X server.
    if (!m_bus.isConnected() || !m_bus.interface())
        return false;
    const QDBusConnectionInterface *bus = m_bus.interface();
    // A service that is not running yet counts too when the bus can start it, as the call to it
    // will do. Both questions wait for the bus to answer.
    return bus->isServiceRegistered(service).value() || bus->activatableServiceNames().value().contains(service);
}

void ScreenAwake::askScreenSaverService()
{
    QDBusMessage call = QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath, ScreenSaverService,
                                                       QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << Reason;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this](QDBusPendingCallWatcher *w) { answered(w, Way::ScreenSaverService); });
}

void ScreenAwake::askPortal()
{
    QDBusMessage call = QDBusMessage::createMethodCall(PortalService, PortalPath, PortalInhibit,
                                                       QStringLiteral("Inhibit"));
    call << QString() << PortalInhibitIdle << QVariantMap{{QStringLiteral("reason"), Reason}};
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, this,
                     [this](QDBusPendingCallWatcher *w) { answered(w, Way::Portal); });
}

void ScreenAwake::answered(QDBusPendingCallWatcher *watcher, Way asked)
{
    watcher->deleteLater();
    const QDBusMessage reply = watcher->reply();
    // A reply without arguments carries neither a cookie nor a request path, so it could not be
    // undone later and counts as a refusal.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcAwake, "%s refused: %s", qPrintable(reply.service().isEmpty() ? QStringLiteral("the session")
                                                                                   : reply.service()),
                qPrintable(reply.errorMessage()));
        // Nothing more to ask when the run has stopped, or an earlier grant holds the screen.
        if (!m_grant.awaited())
            return;
        // The way goes only forward, from the service to the portal to the X server, so refusals
        // cannot send it round in a circle.
        if (asked == Way::ScreenSaverService && offered(PortalService))
            askPortal();
        else
            suspendXScreenSaver();
        return;
    }
    // The service answers with a number to give back at the end, the portal with the path of an
    // object to close; the field that does not belong to the way asked stays zero or empty.
    const uint cookie = asked == Way::ScreenSaverService ? reply.arguments().constFirst().toUInt() : 0;
    const QString request =
        asked == Way::Portal ? qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path() : QString();
    // After hold, release and hold again two replies may come: with cookies 11 and 12, the first
    // is kept and 12 is given back at once by letGo.
    if (m_grant.arrived({asked, cookie, request}))
        qCDebug(lcAwake, "screen kept awake by %s", asked == Way::ScreenSaverService ? "the screen saver service"
                                                                                     : "the portal");
}

void ScreenAwake::suspendXScreenSaver()
{
    Display *display = xDisplay();
    int eventBase = 0;
    int errorBase = 0;
    // The grant then stays wanted but not held, so held() is true while way() says Nothing.
    if (!display || !XScreenSaverQueryExtension(display, &eventBase, &errorBase)) {
        qCDebug(lcAwake, "nothing offered to keep the screen awake");
        return;
    }
    XScreenSaverSuspend(display, True);
    // Xlib collects requests in a buffer; without the flush the suspend could wait there until
    // something else is sent.
    XFlush(display);
    // No reply is awaited here, so the grant is recorded at once. Both callers come only while one
    // is awaited, so it is kept.
    m_grant.arrived({Way::XServer, 0, QString()});
    qCDebug(lcAwake, "screen kept awake by the X server");
}

void ScreenAwake::release()
{
    // A grant still to come is let go when it arrives.
    m_grant.unwant();
}

void ScreenAwake::letGo(const Grant &grant)
{
    qCDebug(lcAwake, "screen let go");
    switch (grant.way) {
    case Way::Nothing:
        return;
    case Way::ScreenSaverService: {
        QDBusMessage call = QDBusMessage::createMethodCall(ScreenSaverService, ScreenSaverPath,
                                                           ScreenSaverService, QStringLiteral("UnInhibit"));
        call << grant.cookie;
        // Sent without waiting for a reply, so that stopping a run or closing the program is not
        // held up by the desktop.
        m_bus.send(call);
        break;
    }
    case Way::Portal:
        m_bus.send(QDBusMessage::createMethodCall(PortalService, grant.request, PortalRequest, QStringLiteral("Close")));
        break;
    case Way::XServer:
        // The display is asked for anew, as the application may be gone by the time the grant is
        // let go.
        if (Display *display = xDisplay()) {
            XScreenSaverSuspend(display, False);
            XFlush(display);
        }
        break;
    }
}
