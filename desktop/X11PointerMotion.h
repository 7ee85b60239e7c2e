#pragma once

#include <QAbstractNativeEventFilter>

#include <functional>
#include <memory>

struct xcb_connection_t;

// Says when the pointer may have moved, on an X server, through the connection
// Qt already has. Every pointer device's raw motion comes from the root window,
// whatever window the pointer is over and whoever holds a grab (XInput 2.1 on).
// A warp (XWarpPointer, as `xdotool mousemove` does) makes no raw motion, so the
// motion and crossing events of this program's own windows count too: a warp
// onto or off the band or the remote panel crosses one of them.
// One report between two asks is enough, and a moving pointer makes a hundred
// raw motions a second or more, each waking the program: so raw motion is
// selected only from an ask (arm()) to the first report after it.
class X11PointerMotion : public QAbstractNativeEventFilter
{
public:
    using Moved = std::function<void()>;

    // Null off X, or when the server has no XInput 2.1.
    static std::unique_ptr<X11PointerMotion> create(Moved moved);
    ~X11PointerMotion() override;
    X11PointerMotion(const X11PointerMotion &) = delete;
    X11PointerMotion &operator=(const X11PointerMotion &) = delete;

    // To be called just before the pointer's place is asked for: the selection
    // goes out with the ask, so a move after the place it answers is reported.
    void arm();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    X11PointerMotion(xcb_connection_t *connection, quint32 root, quint8 opcode, Moved moved);
    void moved();
    void selectRawMotion(bool on);

    xcb_connection_t *m_connection;
    quint32 m_root;
    quint8 m_opcode; // XInput's major opcode: its events carry it
    Moved m_moved;
    bool m_armed = true;
};
