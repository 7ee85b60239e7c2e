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

// Strict UTF-8 validation, chunk by chunk: no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut short at the end.
class Utf8Check
{
public:
    void feed(QByteArrayView chunk);
    // Valid UTF-8 with at least one byte of 0x80 or more.
    bool isNonAsciiUtf8() const { return m_valid && m_pending == 0 && m_sawHighByte; }
    // True once the bytes fed cannot be UTF-8 whatever follows, so feeding can stop.
    bool ruledOut() const { return !m_valid; }

private:
    bool m_valid = true;
    bool m_sawHighByte = false;
    int m_pending = 0;       // continuation bytes still expected
    quint8 m_low = 0x80;     // allowed range of the next continuation byte
    quint8 m_high = 0xBF;
};
