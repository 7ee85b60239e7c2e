#pragma once

#include <QString>

#include <optional>

// The frame-rate corrections a user picks from a menu: a file timed for one
// frame rate played against a film running at another. "23.976 -> 25" is a file
// timed at 23.976 fps with a film sped up to 25 fps, so film time runs faster.
enum class RatePreset { Same, From23976To25, From25To23976, From24To25, From25To24 };

inline constexpr RatePreset AllRatePresets[] = {RatePreset::Same, RatePreset::From23976To25,
                                                RatePreset::From25To23976, RatePreset::From24To25,
                                                RatePreset::From25To24};

double RateOf(RatePreset preset);
// "1:1", "23.976 -> 25", ...
QString RatePresetName(RatePreset preset);
// The preset whose rate is rate, to the precision a menu check needs.
std::optional<RatePreset> PresetOfRate(double rate);
