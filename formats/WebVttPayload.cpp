#include "formats/WebVttPayload.h"

#include "basics/IntegerText.h"
#include "formats/FormatText.h"

#include <array>

namespace {

// The tag that runs from text[at] (a "<") to the next ">": its end, or -1 when no
// ">" follows, and then no later "<" starts a tag either.
qsizetype tagEnd(QStringView text, qsizetype at)
{
    return FormatText::find(text, u'>', at + 1);
}

// A tag's name: its text up to a class, an annotation or its end.
QStringView tagName(QStringView inside)
{
    qsizetype end = 0;
    while (end < inside.size() && inside[end] != u'.' && inside[end] != u' ' && inside[end] != u'\t')
        ++end;
    return inside.first(end);
}

// "<i>" or "<i.classes>", not "<i annotation>".
bool isNameAloneOrWithClasses(QStringView inside, QStringView name)
{
    return inside.startsWith(name)
           && (inside.size() == name.size() || inside[name.size()] == u'.');
}

struct NamedEntity
{
    QStringView name; // with its ";"
    char16_t unit;
};

constexpr std::array<NamedEntity, 8> NamedEntities = {{
    {u"amp;", u'&'},
    {u"lt;", u'<'},
    {u"gt;", u'>'},
    {u"quot;", u'"'},
    {u"apos;", u'\''},
    {u"nbsp;", 0x00A0},
    {u"lrm;", 0x200E},
    {u"rlm;", 0x200F},
}};

// The numeric reference "&#N;" or "&#xH;" whose "#" is at text[at]: where it ends
// (after its ";") and the code point, or 0 when it is none or names a character
// that stays as written.
qsizetype numericReference(QStringView text, qsizetype at, char32_t &codePoint)
{
    codePoint = 0;
    qsizetype i = at + 1;
    const bool hex = i < text.size() && text[i] == u'x';
    if (hex)
        ++i;
    const int base = hex ? 16 : 10;
    const qsizetype digitsFrom = i;
    quint32 value = 0;
    for (; i < text.size(); ++i) {
        const int digit = hex ? HexDigitValue(text[i].unicode())
                              : FormatText::isDigit(text[i]) ? text[i].unicode() - u'0' : -1;
        if (digit < 0)
            break;
        // Past the last code point the value only has to stay past it.
        value = qMin<quint32>(value * quint32(base) + quint32(digit), 0x110000);
    }
    if (i == digitsFrom || i >= text.size() || text[i] != u';')
        return 0;
    if (value < 0x20 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
        return 0;
    codePoint = value;
    return i + 1;
}

// The style an opening tag sets, from what is between its "<" and ">".
TFontStyles styleOfTag(QStringView inside)
{
    if (isNameAloneOrWithClasses(inside, u"i"))
        return fsItalic;
    if (isNameAloneOrWithClasses(inside, u"b"))
        return fsBold;
    if (isNameAloneOrWithClasses(inside, u"u"))
        return fsUnderline;
    return 0;
}

// The styles of the tags in text (ruby text that is dropped).
TFontStyles stylesOfTags(QStringView text)
{
    TFontStyles styles = 0;
    for (qsizetype at = FormatText::find(text, u'<'); at >= 0; at = FormatText::find(text, u'<', at + 1)) {
        const qsizetype end = tagEnd(text, at);
        if (end < 0)
            break;
        styles |= styleOfTag(text.sliced(at + 1, end - at - 1));
        at = end;
    }
    return styles;
}

} // namespace

namespace WebVttPayload {

void appendShown(QStringView line, QString &scratch, QString &out, TFontStyles &style)
{
    qsizetype at = FormatText::find(line, u'<');
    if (at < 0) {
        appendDecodedEntities(line, out);
        return;
    }
    scratch.resize(0); // keeps its capacity
    qsizetype copiedTo = 0;
    // Where the next "</rt>" is, searched for only past the last one found, so
    // that many ruby tags without an end cost one pass: -2 before the first
    // search, -1 when there is none further on.
    qsizetype rubyEnd = -2;
    while (at >= 0) {
        const qsizetype end = tagEnd(line, at);
        if (end < 0)
            break;
        scratch.append(line.sliced(copiedTo, at - copiedTo));
        copiedTo = end + 1;
        const QStringView inside = line.sliced(at + 1, end - at - 1);
        style |= styleOfTag(inside);
        if (tagName(inside) == u"rt") {
            if (rubyEnd != -1 && rubyEnd < end + 1)
                rubyEnd = line.indexOf(u"</rt>", end + 1);
            if (rubyEnd >= 0) {
                style |= stylesOfTags(line.sliced(end + 1, rubyEnd - end - 1));
                copiedTo = rubyEnd + 5;
            }
        }
        at = FormatText::find(line, u'<', copiedTo);
    }
    scratch.append(line.sliced(copiedTo));
    appendDecodedEntities(scratch, out);
}

void appendDecodedEntities(QStringView text, QString &out)
{
    qsizetype copiedTo = 0;
    for (qsizetype at = FormatText::find(text, u'&'); at >= 0; at = FormatText::find(text, u'&', at + 1)) {
        const QStringView after = text.sliced(at + 1);
        char32_t codePoint = 0;
        qsizetype end = 0;
        if (!after.isEmpty() && after.front() == u'#') {
            end = numericReference(text, at + 1, codePoint);
        } else {
            for (const NamedEntity &entity : NamedEntities) {
                if (after.startsWith(entity.name)) {
                    codePoint = entity.unit;
                    end = at + 1 + entity.name.size();
                    break;
                }
            }
        }
        if (end == 0)
            continue;
        out.append(text.sliced(copiedTo, at - copiedTo));
        if (QChar::requiresSurrogates(codePoint)) {
            out.append(QChar(QChar::highSurrogate(codePoint)));
            out.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            out.append(QChar(char16_t(codePoint)));
        }
        copiedTo = end;
        at = end - 1;
    }
    out.append(text.sliced(copiedTo));
}

} // namespace WebVttPayload
