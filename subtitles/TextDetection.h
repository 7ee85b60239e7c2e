#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Evidence that bytes are little-endian UTF-16 text, gathered chunk by chunk.
// Text written that way either starts with FF FE or, having no mark, carries a
// zero in the high (odd) byte of most of its characters and hardly ever in the
// low one. Ordinary 8-bit and UTF-8 text holds no zero bytes at all, so short
// even-length sentences that fool statistical tests are never taken for it.
class Utf16LeEvidence
{
public:
    void feed(QByteArrayView chunk);
    bool isUtf16Le() const;

private:
    quint64 m_bytes = 0;
    quint64 m_zeroLow = 0;  // zero at an even offset
    quint64 m_zeroHigh = 0; // zero at an odd offset
    quint8 m_first[2] = {0, 0};
};

// Whether bytes fed chunk by chunk are UTF-8, as Utf8Validation has it; a
// sequence may be split between chunks.
class Utf8Check
{
public:
    void feed(QByteArrayView chunk);
    // Valid UTF-8 with at least one byte of 0x80 or more.
    bool isNonAsciiUtf8() const { return m_valid && m_carried == 0 && m_sawNonAscii; }
    // True once the bytes fed cannot be UTF-8 whatever follows, so feeding can stop.
    bool ruledOut() const { return !m_valid; }

private:
    bool m_valid = true;
    bool m_sawNonAscii = false;
    char m_carry[3] = {0, 0, 0}; // the start of a sequence the last chunk ended inside
    qsizetype m_carried = 0;
};
