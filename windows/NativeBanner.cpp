/*
 * Keeps a picture on an X server as the background of one window nested in another, so that moving
 * it takes a single small request. A call to show() compares its arguments with the state
 * remembered from the last call and sends only the differences, then flushes once. A changed
 * parent discards the remembered window ids and builds new windows first, and a changed picture is
 * uploaded into a pixmap held by the server. The connection is borrowed from the Qt application
 * and is not closed here.
 */
#include "windows/NativeBanner.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace {

// A pixel of the given colour in a TrueColor visual of 24 or 32 bits.
std::uint32_t pixelOf(const QColor &colour, std::uint8_t depth)
{
    // Depth 24 takes the bare colour, while in depth 32 the top byte is alpha and has to be
    // opaque: pure red gives 0xFF0000 in the first and 0xFFFF0000 in the second.
    const std::uint32_t rgb = colour.rgb() & 0xFFFFFFu;
    return depth == 32 ? rgb | 0xFF000000u : rgb;
}

// Moves and sizes a window in one request; X has no empty windows, so at least 1 x 1.
void placeWindow(xcb_connection_t *connection, xcb_window_t window, const QRect &rect)
{
    // The values must stand in the order of the mask bits. A negative position survives the cast:
    // -5 travels as 0xFFFFFFFB and the server reads it as signed again.
    const std::uint32_t values[] = {std::uint32_t(rect.x()), std::uint32_t(rect.y()),
                                    std::uint32_t(std::max(1, rect.width())),
                                    std::uint32_t(std::max(1, rect.height()))};
    xcb_configure_window(connection, window,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH
                             | XCB_CONFIG_WINDOW_HEIGHT,
                         values);
}

} // namespace

std::unique_ptr<NativeBanner> NativeBanner::create()
{
    // On another platform, such as Wayland, the interface is null, and the caller gets no banner.
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    // The constructor is private, so std::make_unique could not reach it.
    return std::unique_ptr<NativeBanner>(new NativeBanner(x11->connection()));
}

NativeBanner::NativeBanner(xcb_connection_t *connection) : m_connection(connection) {}

NativeBanner::~NativeBanner()
{
    // The windows go with the overlay's window, which may already be gone; the
    // picture is the server's to keep until freed.
    if (m_pixmap) {
        xcb_free_pixmap(m_connection, m_pixmap);
        // Requests wait in a buffer on the client's side; the flush sends the release now instead
        // of with some later request.
        xcb_flush(m_connection);
    }
}

bool NativeBanner::makeWindows(std::uint32_t parent)
{
    // The picture is written straight into a pixmap of the parent's depth: only
    // the usual TrueColor depths with 32 bits a pixel are taken.
    xcb_get_geometry_reply_t *geometry =
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, parent), nullptr);
    // The reply is null when the request fails, for instance for a window that no longer exists.
    // Otherwise it is allocated memory that the caller frees.
    if (!geometry)
        return false;
    m_depth = geometry->depth;
    std::free(geometry);
    bool fits = false;
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // A server may pack depth 24 into 24 bits a pixel, which would not match the four-byte pixels
    // putPicture() sends, so the depth alone is not enough.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        fits |= it.data->depth == m_depth && it.data->bits_per_pixel == 32;
    if (!fits || (m_depth != 24 && m_depth != 32))
        return false;

    m_parent = parent;
    m_strip = xcb_generate_id(m_connection);
    m_banner = xcb_generate_id(m_connection);
    m_pixmap = 0;
    // The strip's background is filled by the server wherever the banner uncovers it.
    const std::uint32_t stripValues[] = {pixelOf(Qt::black, m_depth), 0};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_strip, parent, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, stripValues);
    const std::uint32_t bannerValues[] = {pixelOf(Qt::black, m_depth), 0};
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_banner, m_strip, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, bannerValues);
    // Mapped at once but not visible yet: a child shows only when its parent is mapped, and show()
    // maps the strip last.
    xcb_map_window(m_connection, m_banner);
    // These values match no real state, so the next show() sends the colour and the picture. Even
    // black differs from 0, as rgb() sets the alpha byte (0xFF000000), and a null image, with key
    // 0, differs by its size of 0 x 0 against the invalid -1 x -1.
    m_stripRect = QRect();
    m_bannerSize = QSize();
    m_pictureKey = 0;
    m_stripColour = 0;
    m_shown = false;
    return true;
}

void NativeBanner::putPicture(const QImage &picture)
{
    // The banner may still have this pixmap as its background; the server keeps the pixels until
    // nothing refers to them.
    if (m_pixmap)
        xcb_free_pixmap(m_connection, m_pixmap);
    // Both formats use four bytes a pixel, so rows carry no padding and can be sent as they lie in
    // memory.
    const QImage image = picture.convertToFormat(m_depth == 32 ? QImage::Format_ARGB32_Premultiplied
                                                               : QImage::Format_RGB32);
    m_pixmap = xcb_generate_id(m_connection);
    const int width = std::max(1, image.width());
    const int height = std::max(1, image.height());
    xcb_create_pixmap(m_connection, m_depth, m_pixmap, m_banner, width, height);
    const xcb_gcontext_t gc = xcb_generate_id(m_connection);
    xcb_create_gc(m_connection, gc, m_pixmap, 0, nullptr);
    // In bands of rows, each request within the server's limit.
    const std::size_t limit = std::size_t(xcb_get_maximum_request_length(m_connection)) * 4 - 64;
    const int rowBytes = int(image.bytesPerLine());
    // An empty banner text gives no picture at all.
    const int rowsPerRequest = rowBytes > 0 ? std::max(1, int(limit / std::size_t(rowBytes))) : 1;
    for (int y = 0; rowBytes > 0 && y < image.height(); y += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, image.height() - y);
        xcb_put_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_pixmap, gc, image.width(), rows, 0, y,
                      0, m_depth, std::uint32_t(rows * rowBytes), image.constScanLine(y));
    }
    xcb_free_gc(m_connection, gc);
    const std::uint32_t values[] = {m_pixmap};
    // Setting the background repaints nothing by itself; clearing with zero width and height
    // covers the whole window and shows the new picture.
    xcb_change_window_attributes(m_connection, m_banner, XCB_CW_BACK_PIXMAP, values);
    xcb_clear_area(m_connection, 0, m_banner, 0, 0, 0, 0);
}

void NativeBanner::show(std::uint32_t parent, const QRect &strip, const QColor &background,
                        const QImage &picture, int left)
{
    if (parent != m_parent) {
        // A new overlay window (the border toggle makes one): ours went with the old one.
        if (m_pixmap)
            xcb_free_pixmap(m_connection, m_pixmap);
        // The parent is cleared before makeWindows() runs, so after a failure the next call with
        // the same window tries again.
        m_parent = m_strip = m_banner = m_pixmap = 0;
        m_shown = false;
        if (parent == 0 || !makeWindows(parent))
            return;
    }
    bool sent = false;
    if (background.rgb() != m_stripColour) {
        m_stripColour = background.rgb();
        const std::uint32_t values[] = {pixelOf(background, m_depth)};
        xcb_change_window_attributes(m_connection, m_strip, XCB_CW_BACK_PIXEL, values);
        // Without the clear, the old colour would stay until something else uncovered the strip.
        xcb_clear_area(m_connection, 0, m_strip, 0, 0, 0, 0);
        sent = true;
    }
    if (strip != m_stripRect) {
        m_stripRect = strip;
        placeWindow(m_connection, m_strip, strip);
        sent = true;
    }
    if (picture.cacheKey() != m_pictureKey || picture.size() != m_bannerSize) {
        m_pictureKey = picture.cacheKey();
        m_bannerSize = picture.size();
        placeWindow(m_connection, m_banner, QRect(QPoint(left, 0), picture.size()));
        // Already placed with the new size, so the test below does not send the same move again.
        m_left = left;
        putPicture(picture);
        sent = true;
    }
    if (left != m_left) {
        m_left = left;
        const std::uint32_t values[] = {std::uint32_t(left)};
        xcb_configure_window(m_connection, m_banner, XCB_CONFIG_WINDOW_X, values);
        sent = true;
    }
    if (!m_shown) {
        m_shown = true;
        // Mapped after everything else is set, so the strip does not appear with an old colour,
        // place or picture.
        xcb_map_window(m_connection, m_strip);
        sent = true;
    }
    if (sent)
        xcb_flush(m_connection);
}

void NativeBanner::hide()
{
    if (!m_shown || m_parent == 0)
        return;
    m_shown = false;
    // Unmapping the strip hides the banner inside it too. Windows and picture stay on the server,
    // so showing them again unchanged needs only a map request.
    xcb_unmap_window(m_connection, m_strip);
    xcb_flush(m_connection);
}
