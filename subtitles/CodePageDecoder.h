#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <memory>

struct UConverter;

// Decodes bytes in one Windows code page (874, 932, 936, 949, 950, 1250-1258) as
// Windows defines it. ICU's "windows-<N>" converter does the work; the few places
// where ICU departs from the Windows tables are corrected here. Bytes and pairs
// that Windows leaves undefined become U+FFFD. Nothing is composed.
class CodePageDecoder
{
public:
    // The decoder for a code page, opened on first use and kept for reuse;
    // nullptr for a code page outside the supported set.
    static CodePageDecoder *forCodePage(quint16 codePage);

    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

        // Appends the decoded bytes to out. Every code page here gives at most one
    // UTF-16 unit a byte.
    void appendDecoded(QByteArrayView bytes, QString &out);

    struct ByteFix;
    struct UnitFix;
    struct Departures;

private:
    CodePageDecoder(const Departures *departures, UConverter *converter);

    const Departures *m_departures;
    UConverter *m_converter;
};
