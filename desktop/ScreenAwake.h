#pragma once

#include "desktop/LateGrant.h"
#include "desktop/ScreenKeeper.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

// Keeps the screen from blanking and the screen saver from starting while a run
// is on: the film plays in another program, and to the desktop nothing happens.
// It asks, in this order, whichever the session offers: the desktop's
// org.freedesktop.ScreenSaver service, the desktop portal's Inhibit, or, on a
// bare X server, the screen saver extension's suspend. Every one of them ends
// by itself with this program's connection, so a crash releases it too.
class ScreenAwake : public QObject, public ScreenKeeper
{
public:
    enum class Way { Nothing, ScreenSaverService, Portal, XServer };

    explicit ScreenAwake(const QDBusConnection &bus);
    ~ScreenAwake() override;

    void hold() override;
    void release() override;

    bool held() const { return m_grant.wanted(); }
    // The way the screen is kept awake now; Nothing while an answer is awaited.
    Way way() const { return m_grant.held() ? m_grant.held()->way : Way::Nothing; }

private:
    void askScreenSaverService();
    void askPortal();
    void suspendXScreenSaver();
    bool offered(const QString &service) const;
    void answered(QDBusPendingCallWatcher *watcher, Way asked);

    struct Grant
    {
        Way way;
        uint cookie = 0;  // from the ScreenSaver service
        QString request;  // the portal's request object
    };
    void letGo(const Grant &grant);

    QDBusConnection m_bus;
    LateGrant<Grant> m_grant{[this](const Grant &grant) { letGo(grant); }};
};
