/*
 * Gives each preset its rate and its text, and finds the preset again from a bare rate by
 * comparing it with RateOf for every entry of AllRatePresets.
 */
#include "playback/RatePreset.h"

#include <cmath>

double RateOf(RatePreset preset)
{
    switch (preset) {
    case RatePreset::Same:
        return 1.0;
    case RatePreset::From23976To25:
        // 23.976 is taken as exactly 24000/1001, which gives about 1.04271, apart from the 1.04167
        // of 24 to 25.
        return 25.0 / (24000.0 / 1001.0);
    case RatePreset::From25To23976:
        return (24000.0 / 1001.0) / 25.0;
    case RatePreset::From24To25:
        return 25.0 / 24.0;
    case RatePreset::From25To24:
        return 24.0 / 25.0;
    }
    return 1.0;
}

QString RatePresetName(RatePreset preset)
{
    switch (preset) {
    case RatePreset::Same:
        return QStringLiteral("1:1");
    case RatePreset::From23976To25:
        return QStringLiteral("23.976 -> 25");
    case RatePreset::From25To23976:
        return QStringLiteral("25 -> 23.976");
    case RatePreset::From24To25:
        return QStringLiteral("24 -> 25");
    case RatePreset::From25To24:
        return QStringLiteral("25 -> 24");
    }
    return QString();
}

std::optional<RatePreset> PresetOfRate(double rate)
{
    for (RatePreset preset : AllRatePresets) {
        // Lets only rounding noise through: 1.0427 is some 8e-6 off the nearest preset and finds
        // none.
        if (std::abs(RateOf(preset) - rate) < 1e-9)
            return preset;
    }
    return std::nullopt;
}
