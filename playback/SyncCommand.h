#pragma once

// The commands of the Sync menu, apart from the rate presets.
enum class SyncCommand { EarlierSmall, LaterSmall, EarlierLarge, LaterLarge, PreviousCue, NextCue, SyncHere, Reset };
