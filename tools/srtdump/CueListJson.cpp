#include "CueListJson.h"

#include <QChar>
#include <QString>

#include <array>
#include <charconv>

namespace CueListJson {

namespace {

// Texts are encoded a slice at a time into the writer's buffer, each slice given
// room for its longest form: six bytes (\uXXXX) per UTF-16 unit.
constexpr std::size_t MaxBytesPerUnit = 6;
constexpr qsizetype SliceUnits = qsizetype(JsonWriter::Capacity / MaxBytesPerUnit);

char *writeEscape(char *at, char16_t unit)
{
    static constexpr char Hex[] = "0123456789abcdef";
    at[0] = '\\';
    at[1] = 'u';
    at[2] = Hex[(unit >> 12) & 15];
    at[3] = Hex[(unit >> 8) & 15];
    at[4] = Hex[(unit >> 4) & 15];
    at[5] = Hex[unit & 15];
    return at + 6;
}

// An ASCII character that needs a backslash.
char *writeAsciiEscape(char *at, char16_t c)
{
    if (c == u'"' || c == u'\\') {
        *at++ = '\\';
        *at++ = char(c);
        return at;
    }
    if (c == u'\n' || c == u'\r') {
        *at++ = '\\';
        *at++ = c == u'\n' ? 'n' : 'r';
        return at;
    }
    return writeEscape(at, c);
}

// Units below U+0800 that stand for themselves in UTF-8 JSON: all but the
// control characters, quote and backslash.
constexpr std::array<bool, 0x800> Plain = [] {
    std::array<bool, 0x800> plain{};
    for (char16_t c = 0x20; c < 0x800; ++c)
        plain[c] = c != u'"' && c != u'\\';
    return plain;
}();

// Length of the valid UTF-8 sequence at the start of bytes, or 0: no overlong
// forms, no surrogates, nothing above U+10FFFF.
qsizetype validSequence(QByteArrayView bytes)
{
    const auto at = [&bytes](qsizetype i) { return quint8(bytes[i]); };
    const quint8 lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    quint8 low = 0x80, high = 0xBF; // range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (bytes.size() < length || at(1) < low || at(1) > high)
        return 0;
    for (qsizetype i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

void appendString(JsonWriter &out, QStringView text)
{
    out.put('"');
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        // A pair that straddles the slice's end is read whole: its four bytes
        // fit in the room of the slice's last unit.
        const char16_t *const stop = end - p > SliceUnits ? p + SliceUnits : end;
        char *o = out.room(MaxBytesPerUnit * std::size_t(stop - p));
        while (p < stop) {
            const char16_t c = *p++;
            if (c < 0x800 && Plain[c]) {
                // Most text: printable ASCII and two-byte letters, written
                // without a branch between the two so that mixed text runs fast.
                const bool wide = c >= 0x80;
                o[0] = char(wide ? 0xc0 | (c >> 6) : c);
                o[1] = char(0x80 | (c & 0x3f));
                o += 1 + int(wide);
            } else if (c < 0x80) {
                o = writeAsciiEscape(o, c);
            } else if (!QChar::isSurrogate(c)) {
                *o++ = char(0xe0 | (c >> 12));
                *o++ = char(0x80 | ((c >> 6) & 0x3f));
                *o++ = char(0x80 | (c & 0x3f));
            } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
                const char32_t u = QChar::surrogateToUcs4(c, *p++);
                *o++ = char(0xf0 | (u >> 18));
                *o++ = char(0x80 | ((u >> 12) & 0x3f));
                *o++ = char(0x80 | ((u >> 6) & 0x3f));
                *o++ = char(0x80 | (u & 0x3f));
            } else {
                o = writeEscape(o, c);
            }
        }
        out.commit(o);
    }
    out.put('"');
}

void appendSystemName(JsonWriter &out, QByteArrayView name)
{
    out.put('"');
    qsizetype i = 0;
    while (i < name.size()) {
        qsizetype valid = i;
        while (valid < name.size()) {
            const qsizetype length = validSequence(name.sliced(valid));
            if (length == 0)
                break;
            valid += length;
        }
        if (valid > i) {
            QByteArray piece;
            {
                JsonWriter pieceOut(&piece);
                appendString(pieceOut, QString::fromUtf8(name.sliced(i, valid - i)));
            }
            out.put(std::string_view(piece.constData() + 1, std::size_t(piece.size() - 2))); // without its quotes
            i = valid;
        } else {
            out.commit(writeEscape(out.room(MaxBytesPerUnit), char16_t(0xDC00 + quint8(name[i]))));
            ++i;
        }
    }
    out.put('"');
}

void appendNumber(JsonWriter &out, double value)
{
    char *at = out.room(32);
    out.commit(std::to_chars(at, at + 32, value).ptr);
}

void appendNumber(JsonWriter &out, int value)
{
    char *at = out.room(16);
    out.commit(std::to_chars(at, at + 16, value).ptr);
}

void appendCues(JsonWriter &out, const std::vector<TSubT> &list, quint16 count)
{
    out.put('[');
    const std::size_t n = qMin<std::size_t>(count, list.size());
    for (std::size_t i = 0; i < n; ++i) {
        const TSubT &cue = list[i];
        out.put(i > 0 ? ",{\"show\":" : "{\"show\":");
        appendNumber(out, cue.Show);
        out.put(",\"hide\":");
        appendNumber(out, cue.Hide);
        out.put(",\"style\":");
        appendNumber(out, int(cue.Style));
        out.put(",\"text\":");
        appendString(out, cue.Text);
        out.put(",\"orig\":");
        appendString(out, cue.TextOrig);
        out.put('}');
    }
    out.put(']');
}

} // namespace CueListJson
