#pragma once

#include <QRegion>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

// A window's shape set on an X server straight through the SHAPE extension.
// Shaped with QWidget::setMask, the toolkit also clips every repaint to the
// shape and sends the picture one request for each of the shape's rectangles,
// which the server then clips against all of them again: a shape of thousands
// of rectangles (outlined text) made each tick cost seconds of the server's
// time. Shaped here, the toolkit knows nothing of it and sends whole rectangles;
// the server clips them once. The shape shapes input as well.
class WindowShape
{
public:
    // Null unless the program runs on an X server with the SHAPE extension.
    static std::unique_ptr<WindowShape> create();
    WindowShape(const WindowShape &) = delete;
    WindowShape &operator=(const WindowShape &) = delete;

    // Shapes window to region, in the window's pixels; an empty region leaves
    // nothing of it.
    void set(std::uint32_t window, const QRegion &region);
    // The whole window again.
    void clear(std::uint32_t window);

private:
    explicit WindowShape(xcb_connection_t *connection);

    xcb_connection_t *m_connection;
};
