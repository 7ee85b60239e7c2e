/*
 * Settles the window platform in choose from plain values alone, which fromEnvironment reads from
 * the process's environment and arguments. Nothing is set here: the result only says what to set
 * and what to warn of.
 */
#include "desktop/PlatformChoice.h"

#include <cstring>

namespace {

const QString WaylandOnly = QStringLiteral(
    "Quorvaline Lite is running on Wayland without an X server (XWayland). Wayland lets no program keep "
    "its window above the others or place it itself: the subtitle band may be covered by the video "
    "player and may not sit at the bottom of the screen. Install and enable XWayland to have both.");

} // namespace

PlatformChoice PlatformChoice::choose(const QByteArray &qpaPlatform, bool platformArgument,
                                      const QByteArray &waylandDisplay, const QByteArray &display,
                                      const QByteArray &sessionType)
{
    PlatformChoice choice;
    if (platformArgument || !qpaPlatform.isEmpty()) {
        // A prefix test, so that a value such as wayland-egl brings the warning too.
        if (qpaPlatform.startsWith("wayland"))
            choice.warning = WaylandOnly;
        return choice;
    }
    const bool wayland = !waylandDisplay.isEmpty() || sessionType == "wayland";
    if (!wayland)
        return choice;
    // WAYLAND_DISPLAY=wayland-0 with DISPLAY=:0 gives xcb and no warning; with DISPLAY empty the
    // platform stays empty and only the warning is set.
    if (!display.isEmpty())
        choice.platform = "xcb";
    else
        choice.warning = WaylandOnly;
    return choice;
}

PlatformChoice PlatformChoice::fromEnvironment(int argc, char **argv)
{
    bool argument = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0
            || std::strncmp(argv[i], "-platform=", 10) == 0)
            argument = true;
    }
    return choose(qgetenv("QT_QPA_PLATFORM"), argument, qgetenv("WAYLAND_DISPLAY"), qgetenv("DISPLAY"),
                  qgetenv("XDG_SESSION_TYPE"));
}
