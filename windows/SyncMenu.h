#pragma once

#include "playback/RatePreset.h"
#include "playback/SyncCommand.h"

#include <QMenu>

#include <array>
#include <functional>
#include <optional>

class QActionGroup;

// The Sync submenu of a run's context menu: nudges, cue jumps, Sync here, the
// rate presets (the current one checked), Reset sync and, with a second file,
// "Second file only". The overlay and the remote panel each carry one; both
// end at the overlay's handlers.
class SyncMenu : public QMenu
{
public:
    explicit SyncMenu(QWidget *parent = nullptr);

    QAction *action(SyncCommand command) const { return m_actions[std::size_t(command)]; }
    QAction *rateAction(RatePreset preset) const { return m_rates[std::size_t(preset)]; }
    QMenu *MenuRate;
    // Checked, the nudges, Sync here and Reset sync move the second file alone.
    QAction *MenuSecondFileOnly;

    std::function<void(SyncCommand)> onCommand;
    std::function<void(RatePreset)> onRate;
    // The rate of the run, for the check mark; no preset is checked for a fitted one.
    std::function<double()> currentRate;
    std::function<void(bool)> onSecondFileOnly;
    // The switch as the run has it; none hides it, as a run without a second file does.
    std::function<std::optional<bool>()> secondFileOnly;

private:
    void checkCurrentRate();
    void showSecondFileSwitch();

    std::array<QAction *, 8> m_actions{};
    std::array<QAction *, std::size(AllRatePresets)> m_rates{};
    QActionGroup *m_rateGroup;
    QAction *m_secondFileSeparator;
};
