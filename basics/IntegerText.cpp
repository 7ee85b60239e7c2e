/*
 * Scans the text once, left to right, gathering digits in a 64-bit magnitude and applying the sign
 * last. The caller's value is written only on success.
 */
#include "basics/IntegerText.h"

int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

bool ParseIntegerText(QStringView text, qint32 &value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text[i] == u'$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // No digits left: empty text, a lone sign or a bare "$" fails.
    if (i == n)
        return false;

    quint64 magnitude = 0;
    // A negative decimal may reach 2147483648, one more than a positive one, so that the lowest
    // qint32 can be read.
    const quint64 limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const int digit = hex ? HexDigitValue(c) : (c >= u'0' && c <= u'9' ? c - u'0' : -1);
        if (digit < 0)
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + quint64(digit);
        // Checked after each digit, so the 64-bit product cannot wrap however long the text.
        if (magnitude > limit)
            return false;
    }
    // Negated as unsigned, where wrapping is defined: "-1" and "$FFFFFFFF" both end as -1.
    const quint32 bits = quint32(magnitude);
    value = qint32(negative ? 0u - bits : bits);
    return true;
}
