#include "desktop/WindowShape.h"

#include <QGuiApplication>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <vector>

std::unique_ptr<WindowShape> WindowShape::create()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // Known since Qt asked for it at start: no round trip.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(x11->connection(), &xcb_shape_id);
    if (!extension || !extension->present)
        return nullptr;
    return std::unique_ptr<WindowShape>(new WindowShape(x11->connection()));
}

WindowShape::WindowShape(xcb_connection_t *connection) : m_connection(connection) {}

void WindowShape::set(std::uint32_t window, const QRegion &region)
{
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(std::size_t(region.rectCount()));
    for (const QRect &r : region)
        rects.push_back({std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                         std::uint16_t(r.height())});
    // In requests within the server's limit: the first sets, the rest add. A
    // region's rectangles come in bands from top to bottom, as the server keeps them.
    const std::size_t limit = std::size_t(xcb_get_maximum_request_length(m_connection)) * 4;
    const std::size_t perRequest = std::max<std::size_t>(1, (limit - 64) / sizeof(xcb_rectangle_t));
    std::size_t done = 0;
    do {
        const std::size_t count = std::min(perRequest, rects.size() - done);
        xcb_shape_rectangles(m_connection, done == 0 ? XCB_SHAPE_SO_SET : XCB_SHAPE_SO_UNION,
                             XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                             std::uint32_t(count), rects.data() + done);
        done += count;
    } while (done < rects.size());
    xcb_flush(m_connection);
}

void WindowShape::clear(std::uint32_t window)
{
    xcb_shape_mask(m_connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0, XCB_NONE);
    xcb_flush(m_connection);
}
