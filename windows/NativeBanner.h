#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

// The banner on an X server: a strip window that the server fills with the
// band's colour, and inside it the banner window, whose picture the server keeps
// as the window's background. Moving the banner is then one request: the server
// copies the pixels and fills the column left behind itself, with nothing drawn
// or sent again. Both are children of the overlay's own window and take no input,
// so presses reach the overlay as before.
class NativeBanner
{
public:
    // Null unless the program runs on an X server.
    static std::unique_ptr<NativeBanner> create();
    ~NativeBanner();
    NativeBanner(const NativeBanner &) = delete;
    NativeBanner &operator=(const NativeBanner &) = delete;

    // Shows the banner at left within the strip (the strip's rectangle within the
    // parent window), or follows a new parent window, strip, picture or place.
    // Only what differs from the last call goes to the server.
    // The picture must stay the same image (same cache key) while unchanged.
    void show(std::uint32_t parent, const QRect &strip, const QColor &background,
              const QImage &picture, int left);
    void hide();
    bool shown() const { return m_shown; }

private:
    explicit NativeBanner(xcb_connection_t *connection);
    bool makeWindows(std::uint32_t parent);
    void putPicture(const QImage &picture);

    xcb_connection_t *m_connection;
    std::uint32_t m_parent = 0;
    std::uint32_t m_strip = 0;
    std::uint32_t m_banner = 0;
    std::uint32_t m_pixmap = 0;
    std::uint8_t m_depth = 0;
    QRect m_stripRect;
    QSize m_bannerSize;
    qint64 m_pictureKey = 0;
    QRgb m_stripColour = 0;
    int m_left = 0;
    bool m_shown = false;
};
