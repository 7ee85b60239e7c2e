#pragma once

#include "desktop/GlobalKeys.h"
#include "run/RunKeyHolder.h"

#include <memory>

class TForm1;
class TFormRC1;

// The run's keys: the shortcuts of the overlay's and the remote panel's menus,
// and the same commands as keys that work while another program has the focus.
// Taken at Go, given back when the run stops.
class RunKeys : public RunKeyHolder
{
public:
    // global: the desktop's way to the keys, made for this session.
    RunKeys(TForm1 *overlay, TFormRC1 *remote, GlobalKeys &global);
    ~RunKeys() override;

    void take(const Hotkeys &keys) override;
    void release() override;
    QString sessionNotice() const override;
    // A run key pressed anywhere: the overlay's command, while a run shows.
    void pressed(RunKey key);

private:
    TForm1 *m_overlay;
    TFormRC1 *m_remote;
    GlobalKeys *m_global;
};
