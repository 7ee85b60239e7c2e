#include "basics/Utf8Validation.h"

#include <QtAlgorithms>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Utf8Validation {

namespace {

// The sequence that starts at a non-ASCII byte at p, left bytes from the end:
// its length, or 0 when it is not valid or the bytes end inside it (cutShort
// then set).
qsizetype sequenceAt(const quint8 *p, qsizetype left, bool &cutShort)
{
    const quint8 lead = p[0];
    qsizetype length = 0;
    quint8 low = 0x80, high = 0xBF; // what the first continuation byte may be
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong three-byte forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // no overlong four-byte forms
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    const qsizetype have = qMin(length, left);
    for (qsizetype k = 1; k < have; ++k) {
        if (p[k] < low || p[k] > high)
            return 0;
        low = 0x80;
        high = 0xBF;
    }
    if (have < length) {
        cutShort = true;
        return 0;
    }
    return length;
}

} // namespace

Scan scanPlain(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const quint8 *>(bytes.data());
    const qsizetype size = bytes.size();
    Scan result;
    qsizetype i = 0;
    while (i < size) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        const qsizetype length = sequenceAt(p + i, size - i, result.cutShort);
        if (length == 0)
            break;
        result.nonAscii = true;
        i += length;
    }
    result.validLength = i;
    return result;
}

#if defined(__SSE2__)
Scan scanSse2(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const quint8 *>(bytes.data());
    const qsizetype size = bytes.size();
    Scan result;
    qsizetype i = 0;
    while (i < size) {
        if (p[i] < 0x80) {
            // Sixteen bytes a step through a run of ASCII, to its first byte that is not.
            bool found = false;
            for (; size - i >= 16; i += 16) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
                if (const int high = _mm_movemask_epi8(block)) {
                    i += qCountTrailingZeroBits(quint32(high));
                    found = true;
                    break;
                }
            }
            if (!found) {
                while (i < size && p[i] < 0x80)
                    ++i;
                if (i == size)
                    break;
            }
        }
        const qsizetype length = sequenceAt(p + i, size - i, result.cutShort);
        if (length == 0)
            break;
        result.nonAscii = true;
        i += length;
    }
    result.validLength = i;
    return result;
}
#endif

Scan scan(QByteArrayView bytes)
{
#if defined(__SSE2__) && !defined(QLT_PLAIN_UTF8_ASCII)
    return scanSse2(bytes);
#else
    return scanPlain(bytes);
#endif
}

} // namespace Utf8Validation
