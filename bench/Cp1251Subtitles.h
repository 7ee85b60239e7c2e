#pragma once

#include <QString>

// The benchmarks' subtitle file: CueCount cues in code page 1251 with CR LF line
// ends, one to three lines of Cyrillic words each, some in italics; always the
// same bytes, so that figures from different runs and programs compare.
namespace Cp1251Subtitles {

constexpr int CueCount = 65535;

bool write(const QString &path);

} // namespace Cp1251Subtitles
