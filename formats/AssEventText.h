#pragma once

#include "cues/TSubT.h"

#include <QString>
#include <QStringView>

// What the text of an ASS/SSA event shows. Override blocks ("{\i1\pos(10,20)}")
// are taken out, a block running from "{" to the next "}" (a "{" inside is part
// of it, one with no "}" after it is text); of their tags \i, \b, \u and \s with
// a number other than 0 give the cue that style, and \p with a number of 1 or
// more starts a drawing, dropped up to \p0. Outside blocks \N breaks the line,
// \n too when the script's WrapStyle is 2 (a space otherwise), and \h is a
// no-break space. Lines are trimmed; empty ones are dropped.
namespace AssEventText {

// The event's lines into out (emptied first, its capacity kept), joined by
// CueLineBreak, and the styles its tags turn on added to style.
void read(QStringView text, bool smallNBreaksLines, QString &out, TFontStyles &style);

} // namespace AssEventText
