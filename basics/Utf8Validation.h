#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The program's one test of whether bytes are UTF-8: the reader deciding a
// file's encoding, the settings file deciding each line's, srtdump writing a
// file name. Strict, as the Unicode standard has it: no overlong forms (C0, C1,
// E0 80..9F, F0 80..8F), no surrogates (ED A0..BF), nothing above U+10FFFF
// (F4 90.. and F5..FF), no continuation byte without its lead, and a sequence
// the bytes end inside is no character. Noncharacters such as U+FFFE are valid.
namespace Utf8Validation {

struct Scan
{
    // How many bytes from the start are whole, valid sequences.
    qsizetype validLength = 0;
    // The bytes after those start a valid sequence that they end inside: more
    // bytes of the same text could complete it.
    bool cutShort = false;
    // Some byte of the valid ones is 0x80 or above.
    bool nonAscii = false;
};

// Scans bytes up to the first that does not belong to a valid sequence.
Scan scan(QByteArrayView bytes);

// True when all of bytes are valid UTF-8 (ASCII included).
inline bool isValid(QByteArrayView bytes)
{
    return scan(bytes).validLength == bytes.size();
}

// scan()'s two ways to the same answer, by name for the tests: a byte at a
// time, portable; and, where the processor has SSE2, through runs of ASCII
// sixteen bytes a step, which scan() takes there (a mostly-ASCII file, such as
// Western subtitles with a few accented letters, loads in about an eighth less
// time).
Scan scanPlain(QByteArrayView bytes);
#if defined(__SSE2__)
Scan scanSse2(QByteArrayView bytes);
#endif

} // namespace Utf8Validation
