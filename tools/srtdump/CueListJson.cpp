#include "CueListJson.h"

#include <charconv>

namespace CueListJson {

namespace {

void appendEscape(QByteArray &out, char16_t unit)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const char escape[] = {'\\', 'u', Hex[(unit >> 12) & 15], Hex[(unit >> 8) & 15],
                           Hex[(unit >> 4) & 15], Hex[unit & 15]};
    out.append(escape, sizeof escape);
}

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

void appendSystemName(QByteArray &out, QByteArrayView name)
{
    out += '"';
    QByteArray piece;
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
            piece.resize(0);
            appendString(piece, QString::fromUtf8(name.sliced(i, valid - i)));
            out += QByteArrayView(piece).sliced(1, piece.size() - 2); // without its quotes
            i = valid;
        } else {
            appendEscape(out, char16_t(0xDC00 + quint8(name[i])));
            ++i;
        }
    }
    out += '"';
}

void appendString(QByteArray &out, QStringView text)
{
    out += '"';
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c == u'\r') {
            out += "\\r";
        } else if (c < 0x20) {
            appendEscape(out, c);
        } else if (c < 0x80) {
            out += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            out += text.sliced(i, 2).toUtf8();
            ++i;
        } else if (QChar::isSurrogate(c)) {
            appendEscape(out, c);
        } else {
            out += text.sliced(i, 1).toUtf8();
        }
    }
    out += '"';
}

void appendNumber(QByteArray &out, double value)
{
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr - buffer);
}

void appendCues(QByteArray &out, const std::vector<TSubT> &list, quint16 count)
{
    out += '[';
    const std::size_t n = qMin<std::size_t>(count, list.size());
    for (std::size_t i = 0; i < n; ++i) {
        const TSubT &cue = list[i];
        if (i > 0)
            out += ',';
        out += "{\"show\":";
        appendNumber(out, cue.Show);
        out += ",\"hide\":";
        appendNumber(out, cue.Hide);
        out += ",\"style\":";
        out += QByteArray::number(cue.Style);
        out += ",\"text\":";
        appendString(out, cue.Text);
        out += ",\"orig\":";
        appendString(out, cue.TextOrig);
        out += '}';
    }
    out += ']';
}

} // namespace CueListJson
