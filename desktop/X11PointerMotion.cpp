#include "desktop/X11PointerMotion.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <cstdlib>

Q_DECLARE_LOGGING_CATEGORY(lcPlayback)

namespace {

// The XInput event mask of all master devices, with raw motion or nothing.
// The mask for all master devices on the root window is ours alone: Qt selects
// its state events there for all devices, a separate mask.
struct RawMotionMask
{
    xcb_input_event_mask_t head{XCB_INPUT_DEVICE_ALL_MASTER, 1};
    quint8 bits[4] = {}; // little-endian on the wire, whatever this machine's order

    explicit RawMotionMask(bool on)
    {
        if (on)
            bits[XCB_INPUT_RAW_MOTION / 8] |= quint8(1u << (XCB_INPUT_RAW_MOTION % 8));
    }
};

} // namespace

std::unique_ptr<X11PointerMotion> X11PointerMotion::create(Moved moved)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return nullptr;
    // Known since Qt asked for it at start: no round trip.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_input_id);
    if (!extension || !extension->present)
        return nullptr;
    // Raw motion during another client's grab needs 2.1. Qt announced its own
    // version at start; the server never lowers it for a later query and answers
    // below 2.2 only with the version already in force.
    xcb_input_xi_query_version_reply_t *version = xcb_input_xi_query_version_reply(
        connection, xcb_input_xi_query_version(connection, 2, 2), nullptr);
    const bool recent = version && version->major_version == 2 && version->minor_version >= 1;
    std::free(version);
    if (!recent)
        return nullptr;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return nullptr;
    // Checked once; the same selection later cannot fail.
    const RawMotionMask mask(true);
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_input_xi_select_events_checked(connection, screen->root, 1, &mask.head));
    if (error) {
        std::free(error);
        return nullptr;
    }
    std::unique_ptr<X11PointerMotion> motion(
        new X11PointerMotion(connection, screen->root, extension->major_opcode, std::move(moved)));
    QCoreApplication::instance()->installNativeEventFilter(motion.get());
    qCDebug(lcPlayback, "pointer moves followed by XInput raw motion");
    return motion;
}

X11PointerMotion::X11PointerMotion(xcb_connection_t *connection, quint32 root, quint8 opcode, Moved moved)
    : m_connection(connection), m_root(root), m_opcode(opcode), m_moved(std::move(moved))
{
}

X11PointerMotion::~X11PointerMotion()
{
    // The connection lives as long as the application.
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        if (m_armed)
            selectRawMotion(false);
        xcb_flush(m_connection);
    }
}

void X11PointerMotion::arm()
{
    if (!m_armed)
        selectRawMotion(true);
    m_armed = true;
}

void X11PointerMotion::moved()
{
    m_moved();
    if (m_armed) {
        selectRawMotion(false);
        xcb_flush(m_connection);
    }
    m_armed = false;
}

void X11PointerMotion::selectRawMotion(bool on)
{
    const RawMotionMask mask(on);
    xcb_input_xi_select_events(m_connection, m_root, 1, &mask.head);
}

bool X11PointerMotion::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & 0x7f) {
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        moved();
        break;
    case XCB_GE_GENERIC: {
        const auto *generic = reinterpret_cast<const xcb_ge_generic_event_t *>(event);
        if (generic->extension != m_opcode)
            break;
        switch (generic->event_type) {
        case XCB_INPUT_RAW_MOTION:
        case XCB_INPUT_MOTION:
        case XCB_INPUT_ENTER:
        case XCB_INPUT_LEAVE:
            moved();
            break;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return false; // Qt handles every one of them as before
}
