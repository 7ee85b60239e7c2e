#pragma once

#include <QString>
#include <QtGlobal>

// Font styles of a cue, one bit each, as the tags set them and playback adds them
// to the style of the chosen font.
using TFontStyles = quint8;
enum TFontStyle : TFontStyles {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

// Film times and times of day are fractions of a day.
using TTime = double;
using TDateTime = double;

inline constexpr double MSecsPerDay = 86400000.0;

// One cue of the list. Lines of a cue are joined by LF then CR.
struct TSubT
{
    QString Text;     // shown text, decoded in the code page of the font charset
    QString TextOrig; // the lines as the file gave them, kept for re-decoding
    TFontStyles Style = 0;
    // An entry no cue filled: a number the file skipped, or one below its first.
    // Its other fields are empty. A cue the file gave, even one with no text at
    // 00:00:00, is never a hole. Beside the style byte it takes no room: a full
    // list of 65,535 entries stays the size it was.
    bool Hole = false;
    TTime Show = 0;
    TDateTime Hide = 0;
};

// The two characters between the lines of a cue.
inline constexpr char16_t CueLineBreak[] = u"\n\r";
