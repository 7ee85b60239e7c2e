#pragma once

#include <QByteArray>
#include <QString>

// Which of Qt's window platforms the program asks for. Wayland lets no client
// keep a window above the others or place it on the screen, which is the whole
// of the band; XWayland (Qt's xcb platform) does both. So on a Wayland session
// with XWayland the program runs on xcb, unless the user chose a platform.
struct PlatformChoice
{
    QByteArray platform; // for QT_QPA_PLATFORM; empty: leave the choice as it is
    QString warning;     // what will not work, for the user; empty when all will

    // From the environment (QT_QPA_PLATFORM, WAYLAND_DISPLAY, DISPLAY,
    // XDG_SESSION_TYPE) and whether "-platform" was given on the command line.
    static PlatformChoice choose(const QByteArray &qpaPlatform, bool platformArgument,
                                 const QByteArray &waylandDisplay, const QByteArray &display,
                                 const QByteArray &sessionType);
    static PlatformChoice fromEnvironment(int argc, char **argv);
};
