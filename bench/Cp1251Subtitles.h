#pragma once

#include <QString>

// The benchmarks' subtitle file: CueCount cues in code page 1251 with CR LF line
// ends, one to three lines of Cyrillic words each, some in italics; always the
// same bytes, so that figures from different runs and programs compare. With a
// scale above 1 each cue's text comes that many times over, for a larger file.
namespace Cp1251Subtitles {

constexpr int CueCount = 65535;

bool write(const QString &path, int scale = 1);

} // namespace Cp1251Subtitles
