#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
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
    // The same for text in the system code page, each character standing for the
    // byte it becomes there; scratch holds those bytes where they are needed.
    void appendDecodedSystemText(QStringView text, QByteArray &scratch, QString &out);
    // The same through the converter, as code pages of two bytes a character
    // always go: the plain way beside the table of a one-byte code page, which
    // the tests hold the table to.
    void appendDecodedByConverter(QByteArrayView bytes, QString &out);
    // For a code page of one byte a character, what each byte decodes to, so a
    // caller can decode as it copies; nullptr for the others, which always go
    // through the converter.
    const std::array<char16_t, 256> *singleByteTable() const
    {
        return m_singleByte ? &m_table : nullptr;
    }

    struct ByteFix;
    struct UnitFix;
    struct Departures;

private:
    CodePageDecoder(const Departures *departures, UConverter *converter);

    void takeSingleByteTable();

    const Departures *m_departures;
    UConverter *m_converter;
    // For a code page of one byte a character, what each byte decodes to, taken
    // from the converter once: a look-up instead of a converter call per line.
    bool m_singleByte = false;
    std::array<char16_t, 256> m_table{};
};
