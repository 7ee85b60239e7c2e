#include "subtitles/TextDetection.h"

#include "basics/Utf8Validation.h"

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
    if (!m_valid || chunk.isEmpty())
        return;
    qsizetype from = 0;
    if (m_carried > 0) {
        // The carried start of a sequence with the few bytes that can end it.
        char joined[sizeof m_carry + 3];
        const qsizetype taken = qMin<qsizetype>(chunk.size(), 3);
        std::memcpy(joined, m_carry, std::size_t(m_carried));
        std::memcpy(joined + m_carried, chunk.data(), std::size_t(taken));
        const QByteArrayView both(joined, m_carried + taken);
        const Utf8Validation::Scan carried = Utf8Validation::scan(both);
        if (carried.validLength < m_carried) {
            // Still inside it only when this chunk was too short to end it.
            if (!carried.cutShort || taken < chunk.size()) {
                m_valid = false;
                return;
            }
            std::memcpy(m_carry, joined, std::size_t(both.size()));
            m_carried = both.size();
            return;
        }
        m_sawNonAscii = true;
        from = carried.validLength - m_carried;
        m_carried = 0;
    }
    const QByteArrayView rest = chunk.sliced(from);
    const Utf8Validation::Scan scan = Utf8Validation::scan(rest);
    m_sawNonAscii = m_sawNonAscii || scan.nonAscii;
    if (scan.validLength == rest.size())
        return;
    if (!scan.cutShort) {
        m_valid = false;
        return;
    }
    m_carried = rest.size() - scan.validLength;
    std::memcpy(m_carry, rest.data() + scan.validLength, std::size_t(m_carried));
}
