#include "subtitles/CodePageDecoder.h"

#include "basics/SystemCodePage.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>
#include <map>
#include <span>

// A byte or byte pair that ICU rejects but Windows defines.
struct CodePageDecoder::ByteFix
{
    quint8 length;
    quint8 bytes[2];
    char16_t unit;
};

// A unit that ICU gives for a byte where Windows gives another. Each such unit
// comes from that one byte only, so it can be put right in the output.
struct CodePageDecoder::UnitFix
{
    char16_t fromIcu;
    char16_t windows;
};

// The corrections that one code page needs.
struct CodePageDecoder::Departures
{
    quint16 codePage;
    std::span<const CodePageDecoder::ByteFix> rejected;
    std::span<const CodePageDecoder::UnitFix> remapped;
};

namespace {

// A benchmark build can leave the tables out, to weigh them against the converter.
#if defined(QLT_PLAIN_BYTE_TABLE)
constexpr bool UseByteTables = false;
#else
constexpr bool UseByteTables = true;
#endif

using ByteFix = CodePageDecoder::ByteFix;
using UnitFix = CodePageDecoder::UnitFix;
using Departures = CodePageDecoder::Departures;

constexpr ByteFix Fixes932[] = {
    {1, {0x80, 0}, 0x0080}, {1, {0xA0, 0}, 0xF8F0}, {1, {0xFD, 0}, 0xF8F1},
    {1, {0xFE, 0}, 0xF8F2}, {1, {0xFF, 0}, 0xF8F3},
    {2, {0x85, 0x40}, 0x30FB}, {2, {0x86, 0x40}, 0x30FB}, {2, {0xEB, 0x40}, 0x30FB},
    {2, {0xEC, 0x40}, 0x30FB}, {2, {0xEF, 0x40}, 0x30FB},
};
// ICU 72 rotates the control characters 1A, 1C and 7F of code page 932.
constexpr UnitFix Units932[] = {{0x001C, 0x001A}, {0x007F, 0x001C}, {0x001A, 0x007F}};

constexpr ByteFix Fixes1253[] = {{1, {0xD2, 0}, 0xF8FA}, {1, {0xFF, 0}, 0xF8FB}};
constexpr UnitFix Units1253[] = {{0x00AA, 0xF8F9}};

constexpr ByteFix Fixes1255[] = {
    {1, {0xCA, 0}, 0x05BA}, {1, {0xD9, 0}, 0xF88D}, {1, {0xDA, 0}, 0xF88E},
    {1, {0xDB, 0}, 0xF88F}, {1, {0xDC, 0}, 0xF890}, {1, {0xDD, 0}, 0xF891},
    {1, {0xDE, 0}, 0xF892}, {1, {0xDF, 0}, 0xF893}, {1, {0xFB, 0}, 0xF894},
    {1, {0xFC, 0}, 0xF895}, {1, {0xFF, 0}, 0xF896},
};

constexpr ByteFix Fixes1257[] = {{1, {0xA1, 0}, 0xF8FC}, {1, {0xA5, 0}, 0xF8FD}};



constexpr std::array<Departures, 14> SupportedCodePages = {{
    {874, {}, {}},
    {932, Fixes932, Units932},
    {936, {}, {}},
    {949, {}, {}},
    {950, {}, {}},
    {1250, {}, {}},
    {1251, {}, {}},
    {1252, {}, {}},
    {1253, Fixes1253, Units1253},
    {1254, {}, {}},
    {1255, Fixes1255, {}},
    {1256, {}, {}},
    {1257, Fixes1257, {}},
    {1258, {}, {}},
}};

const Departures *departuresFor(quint16 codePage)
{
    for (const Departures &d : SupportedCodePages) {
        if (d.codePage == codePage)
            return &d;
    }
    return nullptr;
}

// ICU calls this for every byte sequence it cannot map: write what Windows
// defines for it, or U+FFFD.
void substituteWindowsDefinition(const void *context, UConverterToUnicodeArgs *args,
                                 const char *codeUnits, int32_t length,
                                 UConverterCallbackReason reason, UErrorCode *err)
{
    if (reason > UCNV_IRREGULAR)
        return; // reset, close or clone: nothing to write
    const auto *departures = static_cast<const Departures *>(context);
    UChar unit = 0xFFFD;
    for (const ByteFix &fix : departures->rejected) {
        if (fix.length == length
            && std::equal(codeUnits, codeUnits + length, fix.bytes,
                          [](char a, quint8 b) { return quint8(a) == b; })) {
            unit = fix.unit;
            break;
        }
    }
    *err = U_ZERO_ERROR;
    ucnv_cbToUWriteUChars(args, &unit, 1, 0, err);
}

} // namespace

CodePageDecoder *CodePageDecoder::forCodePage(quint16 codePage)
{
    // Converters are opened once and kept for the life of the thread.
    thread_local std::map<quint16, std::unique_ptr<CodePageDecoder>> opened;
    if (auto it = opened.find(codePage); it != opened.end())
        return it->second.get();

    const Departures *departures = departuresFor(codePage);
    if (!departures)
        return nullptr;
    const std::string name = "windows-" + std::to_string(codePage);
    UErrorCode err = U_ZERO_ERROR;
    UConverter *converter = ucnv_open(name.c_str(), &err);
    if (U_FAILURE(err))
        return nullptr;
    ucnv_setToUCallBack(converter, substituteWindowsDefinition, departures, nullptr, nullptr,
                        &err);
    if (U_FAILURE(err)) {
        ucnv_close(converter);
        return nullptr;
    }
    auto &slot = opened[codePage];
    slot.reset(new CodePageDecoder(departures, converter));
    slot->takeSingleByteTable();
    return slot.get();
}

CodePageDecoder::CodePageDecoder(const Departures *departures, UConverter *converter)
    : m_departures(departures), m_converter(converter)
{
}

CodePageDecoder::~CodePageDecoder()
{
    ucnv_close(m_converter);
}

void CodePageDecoder::takeSingleByteTable()
{
    if (!UseByteTables || ucnv_getMaxCharSize(m_converter) != 1)
        return;
    // Each byte alone, as the converter and the corrections give it; a code page
    // of one byte a character has no state, so text decodes byte by byte the same.
    for (int b = 0; b < 256; ++b) {
        const char byte = char(b);
        QString unit;
        appendDecodedByConverter(QByteArrayView(&byte, 1), unit);
        if (unit.size() != 1)
            return;
        m_table[std::size_t(b)] = unit.front().unicode();
    }
    m_singleByte = true;
}

void CodePageDecoder::appendDecoded(QByteArrayView bytes, QString &out)
{
    if (!m_singleByte) {
        appendDecodedByConverter(bytes, out);
        return;
    }
    if (bytes.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    char16_t *target = reinterpret_cast<char16_t *>(out.data()) + start;
    for (const char byte : bytes)
        *target++ = m_table[quint8(byte)];
}

void CodePageDecoder::appendDecodedSystemText(QStringView text, QByteArray &scratch, QString &out)
{
    if (!m_singleByte) {
        SystemCodePage::fromUnicode(text, scratch);
        appendDecodedByConverter(scratch, out);
        return;
    }
    if (text.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char16_t *target = reinterpret_cast<char16_t *>(out.data()) + start;
    for (const QChar c : text)
        *target++ = m_table[quint8(SystemCodePage::byteFor(c.unicode()))];
}

void CodePageDecoder::appendDecodedByConverter(QByteArrayView bytes, QString &out)
{
    if (bytes.isEmpty())
        return;
    const qsizetype start = out.size();
    out.resize(start + bytes.size());
    UChar *target = reinterpret_cast<UChar *>(out.data()) + start;
    UChar *const targetStart = target;
    const char *source = bytes.data();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_resetToUnicode(m_converter);
    ucnv_toUnicode(m_converter, &target, target + bytes.size(), &source,
                   source + bytes.size(), nullptr, true, &err);
    const qsizetype written = target - targetStart;
    out.resize(U_FAILURE(err) ? start : start + written);

    const auto remapped = m_departures->remapped;
    if (remapped.empty())
        return;
    for (QChar *c = out.data() + start, *end = out.data() + out.size(); c != end; ++c) {
        for (const UnitFix &fix : remapped) {
            if (c->unicode() == fix.fromIcu) {
                *c = QChar(fix.windows);
                break;
            }
        }
    }
}
