#pragma once

#include "desktop/GlobalKeys.h"

#include <memory>

class TForm1;
class TFormRC1;

// The run's keys: the shortcuts of the overlay's and the remote panel's menus,
// and the same commands as keys that work while another program has the focus.
// Taken at Go, given back when the run stops.
class RunKeys
{
public:
    RunKeys(TForm1 *overlay, TFormRC1 *remote);
    ~RunKeys();

    void take(const Hotkeys &keys);
    void release();
    // What the user must know about this desktop session, or nothing.
    QString sessionNotice() const;
    // A run key pressed anywhere: the overlay's command, while a run shows.
    void pressed(RunKey key);

private:
    TForm1 *m_overlay;
    TFormRC1 *m_remote;
    std::unique_ptr<GlobalKeys> m_global;
};
