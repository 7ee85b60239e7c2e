#pragma once

#include "desktop/GlobalKeys.h"

#include <QAbstractNativeEventFilter>
#include <QSet>

#include <memory>
#include <vector>

struct xcb_connection_t;

// The run keys on X11: passive grabs on the root window through the connection Qt
// already has. Each key is grabbed with and without NumLock and CapsLock, which
// X counts as modifiers; the presses come to nativeEventFilter.
class X11GlobalKeys : public GlobalKeys, public QAbstractNativeEventFilter
{
public:
    X11GlobalKeys(xcb_connection_t *connection, quint32 root);
    ~X11GlobalKeys() override;

    // The grab on the first screen's root window; nothing without a working
    // connection to the X server.
    static std::unique_ptr<X11GlobalKeys> onConnection(xcb_connection_t *connection);

    QString take(const Hotkeys &keys, Handler handler) override;
    void release() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab
    {
        RunKey which;
        quint8 keycode;
        quint16 modifiers; // X modifier mask, without the lock variants
    };

    quint8 keycodeOf(quint32 keysym) const;
    quint16 maskOfKeysym(quint32 keysym) const;
    std::vector<quint16> lockVariants() const;

    xcb_connection_t *m_connection;
    quint32 m_root;
    std::vector<Grab> m_grabs;
    Handler m_handler;
    quint16 m_ignored = 0;      // NumLock and CapsLock
    QSet<QString> m_reported;   // keys said to be held, once per session
    bool m_filtering = false;
};
