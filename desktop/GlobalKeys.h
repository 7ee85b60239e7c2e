#pragma once

#include "settings/Hotkeys.h"

#include <QString>

#include <functional>
#include <memory>

// Keys that reach the program while another program has the keyboard focus: the
// run keys, taken at Go and given back when the run stops.
class GlobalKeys
{
public:
    using Handler = std::function<void(RunKey)>;

    virtual ~GlobalKeys() = default;

    // Takes every key that has a chord; pressed, each calls handler. Gives, in
    // plain words, the keys another program holds, each said once per session.
    virtual QString take(const Hotkeys &keys, Handler handler) = 0;
    virtual void release() = 0;
    // What the user must know about this session from the start, or nothing.
    virtual QString sessionNotice() const { return QString(); }

    // For news that comes after take has returned (the portal answers later).
    std::function<void(const QString &)> onReport;

    // The way this desktop session offers: a grab on X11, the desktop portal on
    // Wayland when it has the interface, otherwise none.
    static std::unique_ptr<GlobalKeys> forSession();
};

// A session that offers no way to reach keys pressed in other programs: the run
// keys work only while the overlay or the remote panel has the focus.
class NoGlobalKeys : public GlobalKeys
{
public:
    explicit NoGlobalKeys(QString notice) : m_notice(std::move(notice)) {}

    QString take(const Hotkeys &, Handler) override { return QString(); }
    void release() override {}
    QString sessionNotice() const override { return m_notice; }

private:
    QString m_notice;
};
