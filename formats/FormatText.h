#pragma once

#include "basics/Utf16Search.h"

#include <QStringView>
#include <QtGlobal>

// The small pieces of text handling the readers of WebVTT, ASS/SSA and
// MicroDVD share. Inline: they run on every line of a file.
namespace FormatText {

// Where the first c at or after from is in text, or -1: the reader's own search,
// inline, as it runs several times on every line.
inline qsizetype find(QStringView text, char16_t c, qsizetype from = 0)
{
    return Utf16Search::unit(text.utf16(), from, text.size(), c);
}

inline bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

// A line that holds only spaces and tabs, or nothing.
inline bool isBlank(QStringView line)
{
    for (const QChar c : line) {
        if (!isSpaceOrTab(c))
            return false;
    }
    return true;
}

// The text without the characters up to U+0020 at either end.
inline QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// The text from its first character above U+0020 on.
inline QStringView trimmedStart(QStringView text)
{
    qsizetype begin = 0;
    while (begin < text.size() && text[begin].unicode() <= 0x20)
        ++begin;
    return text.sliced(begin);
}

inline bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

inline bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// More significant digits than this make a number too large to be a time or a
// frame: 10^9 hours is beyond any film, and the sums stay exact in a double.
inline constexpr int MaxSignificantDigits = 9;

// Reads the decimal digits at text[at] on. Returns where they end (at when there
// are none); value is their number, or -1 when it has more significant digits
// than MaxSignificantDigits.
inline qsizetype readDigits(QStringView text, qsizetype at, qint64 &value)
{
    value = 0;
    int significant = 0;
    qsizetype i = at;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (value == 0 && text[i] == u'0')
            continue;
        if (++significant <= MaxSignificantDigits)
            value = value * 10 + (text[i].unicode() - u'0');
    }
    if (significant > MaxSignificantDigits)
        value = -1;
    return i;
}

// Whether a run of decimal digits holds one other than 0, without reading its
// value (a style flag of any length is on or off).
inline bool anyNonZeroDigit(QStringView digits)
{
    for (const QChar c : digits) {
        if (c != u'0')
            return true;
    }
    return false;
}

} // namespace FormatText
