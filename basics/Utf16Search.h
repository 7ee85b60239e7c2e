#pragma once

#include <QtAlgorithms>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The searches the reader makes through every line of a file: for its end, and
// for a character in it. Where the processor has SSE2 they look at eight units
// a step; beside each is the same search a unit at a time, which the tests hold
// it to. Inline, as they are called once or twice for every line.
namespace Utf16Search {

// Where the first CR or LF at or after from is; size when there is none.
inline qsizetype lineBreakPlain(const char16_t *data, qsizetype from, qsizetype size)
{
    qsizetype i = from;
    while (i < size && data[i] != u'\n' && data[i] != u'\r')
        ++i;
    return i;
}

#if defined(__SSE2__)
inline qsizetype lineBreakSse2(const char16_t *data, qsizetype from, qsizetype size)
{
    qsizetype i = from;
    const __m128i lf = _mm_set1_epi16(u'\n');
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; size - i >= 8; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi16(units, lf), _mm_cmpeq_epi16(units, cr));
        if (const int mask = _mm_movemask_epi8(breaks))
            return i + qCountTrailingZeroBits(quint32(mask)) / 2;
    }
    return lineBreakPlain(data, i, size);
}
#endif

inline qsizetype lineBreak(const char16_t *data, qsizetype from, qsizetype size)
{
#if defined(__SSE2__) && !defined(QLT_PLAIN_LINE_SEARCH)
    return lineBreakSse2(data, from, size);
#else
    return lineBreakPlain(data, from, size);
#endif
}

// Where the first c at or after from is; -1 when there is none.
inline qsizetype unitPlain(const char16_t *data, qsizetype from, qsizetype size, char16_t c)
{
    for (qsizetype i = from; i < size; ++i) {
        if (data[i] == c)
            return i;
    }
    return -1;
}

#if defined(__SSE2__)
inline qsizetype unitSse2(const char16_t *data, qsizetype from, qsizetype size, char16_t c)
{
    qsizetype i = from;
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; size - i >= 8; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted)))
            return i + qCountTrailingZeroBits(quint32(mask)) / 2;
    }
    return unitPlain(data, i, size, c);
}
#endif

inline qsizetype unit(const char16_t *data, qsizetype from, qsizetype size, char16_t c)
{
#if defined(__SSE2__) && !defined(QLT_PLAIN_UNIT_SEARCH)
    return unitSse2(data, from, size, c);
#else
    return unitPlain(data, from, size, c);
#endif
}

} // namespace Utf16Search
