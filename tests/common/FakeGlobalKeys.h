#pragma once

#include "desktop/GlobalKeys.h"

#include <utility>

// Run keys from nowhere: records what is taken, and presses a key when told.
class FakeGlobalKeys : public GlobalKeys
{
public:
    QString take(const Hotkeys &keys, Handler h) override
    {
        ++takes;
        taken = keys;
        handler = std::move(h);
        return QString();
    }
    void release() override
    {
        ++releases;
        handler = nullptr;
    }
    QString sessionNotice() const override { return notice; }

    // A key pressed while another program has the focus; false when none is taken.
    bool press(RunKey key)
    {
        if (!handler)
            return false;
        handler(key);
        return true;
    }

    int takes = 0, releases = 0;
    Hotkeys taken;
    Handler handler;
    QString notice;
};
