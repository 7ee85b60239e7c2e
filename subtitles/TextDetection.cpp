#include "subtitles/TextDetection.h"

#include <cstring>

void Utf16LeEvidence::feed(QByteArrayView chunk)
{
    if (chunk.isEmpty())
        return; // its data may be null, which memchr must not see
    for (qsizetype i = 0; i < chunk.size() && m_bytes + quint64(i) < 2; ++i)
        m_first[m_bytes + quint64(i)] = quint8(chunk[i]);
    // Only the zero bytes count, and ordinary text has none: skip to them.
    const char *begin = chunk.data();
    const char *end = begin + chunk.size();
    for (const char *p = begin; (p = static_cast<const char *>(std::memchr(p, 0, size_t(end - p))));
         ++p)
        ++(((m_bytes + quint64(p - begin)) & 1) ? m_zeroHigh : m_zeroLow);
    m_bytes += quint64(chunk.size());
}

bool Utf16LeEvidence::isUtf16Le() const
{
    if (m_bytes >= 2 && m_first[0] == 0xFF && m_first[1] == 0xFE)
        return true;
    const quint64 units = m_bytes / 2;
    if (units == 0 || m_zeroHigh == 0)
        return false;
    // Most characters of a subtitle file are digits, punctuation, spaces and line
    // breaks, whose high byte is zero; their low bytes almost never are.
    return m_zeroHigh * 4 >= units && m_zeroLow * 8 <= m_zeroHigh;
}

void Utf8Check::feed(QByteArrayView chunk)
{
    const char *p = chunk.data();
    const char *const end = p + chunk.size();
    while (p != end) {
        if (!m_valid)
            return;
        if (m_pending == 0) {
            // Most text is ASCII: pass over it eight bytes at a time.
            while (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, 8);
                if (word & 0x8080808080808080ull)
                    break;
                p += 8;
            }
            if (p == end)
                return;
        }
        const auto byte = quint8(*p++);
        if (m_pending > 0) {
            if (byte < m_low || byte > m_high) {
                m_valid = false;
                return;
            }
            --m_pending;
            m_low = 0x80;
            m_high = 0xBF;
            continue;
        }
        if (byte < 0x80)
            continue;
        m_sawHighByte = true;
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_pending = 1;
        } else if (byte == 0xE0) {
            m_pending = 2;
            m_low = 0xA0; // no overlong three-byte forms
        } else if (byte == 0xED) {
            m_pending = 2;
            m_high = 0x9F; // no surrogates
        } else if (byte >= 0xE1 && byte <= 0xEF) {
            m_pending = 2;
        } else if (byte == 0xF0) {
            m_pending = 3;
            m_low = 0x90; // no overlong four-byte forms
        } else if (byte >= 0xF1 && byte <= 0xF3) {
            m_pending = 3;
        } else if (byte == 0xF4) {
            m_pending = 3;
            m_high = 0x8F; // nothing above U+10FFFF
        } else {
            m_valid = false;
        }
    }
}
