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

} // namespace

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
