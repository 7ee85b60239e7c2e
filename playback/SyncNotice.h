#pragma once

#include "cues/TSubT.h"

#include <QString>

#include <optional>

// What the user reads for a moment after changing the sync: how much later the
// subtitles stand and at what rate they run, as "Subtitles +1.3 s" and
// "Rate x1.0427 (23.976 -> 25)".
QString OffsetText(TTime offset);
QString RateText(double rate);
QString SyncNotice(TTime offset, double rate);
// With a second file, the notice names what moved: "Both files: " and the
// above, with the second file's own offset unless it is nil, or "Second file
// only: +0.5 s against the first". The second file's rate, when given, follows.
QString BothFilesNotice(TTime offset, double rate, TTime secondOffset,
                        std::optional<double> secondRate = std::nullopt);
QString SecondFileOnlyNotice(TTime secondOffset, std::optional<double> secondRate = std::nullopt);
