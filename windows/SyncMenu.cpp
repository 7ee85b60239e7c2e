/*
 * Builds the Sync submenu once and turns its clicks into calls of the std::function members, which
 * can be filled in after construction. The state of the run is not kept here: each opening asks
 * currentRate and secondFileOnly again and sets the check marks from the answers. Marks set that
 * way emit no triggered signal, so a refresh sends no command.
 */
#include "windows/SyncMenu.h"

#include "settings/BandKeys.h"

#include <QActionGroup>

SyncMenu::SyncMenu(QWidget *parent) : QMenu(QStringLiteral("&Sync"), parent)
{
    const auto item = [this](SyncCommand command, const char *caption) {
        QAction *action = addAction(QString::fromLatin1(caption));
        // The callback is looked up at the click, so it may be set or replaced later; while it is
        // empty the click does nothing.
        QObject::connect(action, &QAction::triggered, this, [this, command] {
            if (onCommand)
                onCommand(command);
        });
        // The command's value is the index: the eight items fill the array, and a ninth command
        // needs a larger one.
        m_actions[std::size_t(command)] = action;
    };
    item(SyncCommand::EarlierSmall, "Earlier by 0.1 s");
    item(SyncCommand::LaterSmall, "Later by 0.1 s");
    item(SyncCommand::EarlierLarge, "Earlier by 1 s");
    item(SyncCommand::LaterLarge, "Later by 1 s");
    addSeparator();
    item(SyncCommand::PreviousCue, "Previous cue");
    item(SyncCommand::NextCue, "Next cue");
    addSeparator();
    item(SyncCommand::SyncHere, "Sync here");
    MenuRate = addMenu(QStringLiteral("Rate"));
    m_rateGroup = new QActionGroup(this);
    for (RatePreset preset : AllRatePresets) {
        QAction *action = MenuRate->addAction(RatePresetName(preset));
        action->setCheckable(true);
        m_rateGroup->addAction(action);
        QObject::connect(action, &QAction::triggered, this, [this, preset] {
            if (onRate)
                onRate(preset);
        });
        m_rates[std::size_t(preset)] = action;
    }
    addSeparator();
    item(SyncCommand::Reset, "Reset sync");
    m_secondFileSeparator = addSeparator();
    MenuSecondFileOnly = addAction(QStringLiteral("Second file only"));
    MenuSecondFileOnly->setCheckable(true);
    QObject::connect(MenuSecondFileOnly, &QAction::triggered, this, [this](bool checked) {
        if (onSecondFileOnly)
            onSecondFileOnly(checked);
    });
    // No callback is set yet, so this hides the switch and its separator until an opening finds a
    // second file.
    showSecondFileSwitch();
    // The one-second steps are not run keys, so their keys are fixed.
    action(SyncCommand::EarlierLarge)->setShortcut(QKeySequence(BandKeyCombination(BandKey::EarlierBySecond)));
    action(SyncCommand::LaterLarge)->setShortcut(QKeySequence(BandKeyCombination(BandKey::LaterBySecond)));
    QObject::connect(MenuRate, &QMenu::aboutToShow, this, [this] { checkCurrentRate(); });
    QObject::connect(this, &QMenu::aboutToShow, this, [this] {
        checkCurrentRate();
        showSecondFileSwitch();
    });
}

void SyncMenu::showSecondFileSwitch()
{
    const std::optional<bool> on = secondFileOnly ? secondFileOnly() : std::nullopt;
    // None hides the switch, while false shows it unchecked.
    m_secondFileSeparator->setVisible(on.has_value());
    MenuSecondFileOnly->setVisible(on.has_value());
    MenuSecondFileOnly->setChecked(on.value_or(false));
}

void SyncMenu::checkCurrentRate()
{
    const std::optional<RatePreset> current = PresetOfRate(currentRate ? currentRate() : 1.0);
    // The group stays out of the way while the marks are set one by one; for a rate that matches
    // no preset, current is empty and all of them end unchecked.
    m_rateGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (RatePreset preset : AllRatePresets)
        rateAction(preset)->setChecked(current == preset);
    m_rateGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
}
