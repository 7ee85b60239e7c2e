#pragma once

#include "cues/TSubT.h"

#include <QString>
#include <QStringView>

// What a line of a WebVTT cue's payload shows and which styles its tags set.
namespace WebVttPayload {

// Appends the line as shown to out: ruby text ("<rt>...</rt>") dropped with its
// tags, every other tag removed, then the entities decoded in one pass from the
// left. Not trimmed. Adds italic, bold and underline to style for each opening
// tag "<i>", "<b>", "<u>" (also with classes, "<i.loud>") in the line, ruby
// text included. scratch keeps its capacity from one call to the next.
void appendShown(QStringView line, QString &scratch, QString &out, TFontStyles &style);

// Appends text with its entities decoded: the named ones of HTML that subtitles
// use and numeric references to characters that are neither controls nor
// surrogates; any other "&" stays as written.
void appendDecodedEntities(QStringView text, QString &out);

} // namespace WebVttPayload
