#pragma once

#include "cues/TSubT.h"

#include <QString>
#include <QtGlobal>

#include <vector>

class TextLineReader;
enum class SubtitleFormat;

// Reads the rest of a WebVTT, ASS/SSA or MicroDVD file through its format's
// reader and lays its events out as the list's entries. Text that is not
// Unicode is decoded in the code page before it is parsed, a line at a time:
// parsed as bytes, the second byte of a character in a code page of two bytes
// a character could pass for "\", "{", "}" or "|". No line break is ever such a
// second byte, so decoding by lines gives what decoding the whole text would.
class EventFileReader
{
public:
    // The entries, in time order; none when the file gave no event, and then
    // noEntryReason says why ("WebVTT: no cue could be read").
    static std::vector<TSubT> read(TextLineReader &reader, SubtitleFormat format,
                                   quint16 codePage, QString &noEntryReason);
};
