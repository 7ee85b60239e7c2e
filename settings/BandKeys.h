#pragma once

#include "settings/Hotkeys.h"

#include <QKeyCombination>
#include <QString>

#include <optional>

// The keys of a run's menu in the band and the remote panel that are not run
// keys. They are fixed, so no run key may take one of them.
enum class BandKey { PausePlay, Borders, Close, EarlierBySecond, LaterBySecond };

// The key, for the menu item's shortcut.
QKeyCombination BandKeyCombination(BandKey which);

// What the band keeps chord for ("Pause/Play"), or nothing when chord is not one of its keys.
std::optional<QString> BandKeyOn(const KeyChord &chord);
