#pragma once

#include <QString>

struct Hotkeys;

// The run keys, held from Go to stop: the band's and the remote panel's
// shortcuts, and the same commands while another program has the focus.
class RunKeyHolder
{
public:
    virtual ~RunKeyHolder() = default;

    virtual void take(const Hotkeys &keys) = 0;
    virtual void release() = 0;
    // What the user must know about this desktop session, or nothing.
    virtual QString sessionNotice() const = 0;
};
