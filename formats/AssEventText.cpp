#include "formats/AssEventText.h"

#include "formats/FormatText.h"

namespace {

void appendLine(QStringView line, QString &out)
{
    const QStringView text = FormatText::trimmed(line);
    if (text.isEmpty())
        return;
    if (!out.isEmpty())
        out.append(CueLineBreak);
    out.append(text);
}

// The tags of one override block, in order: the styles they turn on, and whether
// the text after them is a drawing.
void readOverrides(QStringView block, TFontStyles &style, bool &drawing)
{
    for (qsizetype at = block.indexOf(u'\\'); at >= 0;) {
        qsizetype nameEnd = at + 1;
        while (nameEnd < block.size() && FormatText::isAsciiLetter(block[nameEnd]))
            ++nameEnd;
        qsizetype digitsEnd = nameEnd;
        while (digitsEnd < block.size() && FormatText::isDigit(block[digitsEnd]))
            ++digitsEnd;
        // \i1, not \iclip; \b700, not \bord2 or \be1.
        if (nameEnd == at + 2 && digitsEnd > nameEnd) {
            const bool on = FormatText::anyNonZeroDigit(block.sliced(nameEnd, digitsEnd - nameEnd));
            switch (block[at + 1].unicode()) {
            case u'i': style |= on ? fsItalic : 0; break;
            case u'b': style |= on ? fsBold : 0; break;
            case u'u': style |= on ? fsUnderline : 0; break;
            case u's': style |= on ? fsStrikeOut : 0; break;
            case u'p': drawing = on; break;
            default: break;
            }
        }
        at = block.indexOf(u'\\', nameEnd);
    }
}

} // namespace

namespace AssEventText {

void append(QStringView text, bool smallNBreaksLines, QString &line, QString &out,
            TFontStyles &style)
{
    line.resize(0); // keeps its capacity
    bool drawing = false;
    // The "}" that ends the block at hand, searched for only past the last one,
    // so that a text of many "{" without a "}" is searched through once: -2 before
    // the first search, -1 when there is none further on.
    qsizetype blockEnd = -2;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        qsizetype special = at;
        while (special < size && text[special] != u'{' && text[special] != u'\\')
            ++special;
        if (!drawing)
            line.append(text.sliced(at, special - at));
        if (special == size)
            break;
        if (text[special] == u'{') {
            if (blockEnd != -1 && blockEnd <= special)
                blockEnd = text.indexOf(u'}', special + 1);
            if (blockEnd < 0) {
                if (!drawing)
                    line.append(u'{');
                at = special + 1;
                continue;
            }
            readOverrides(text.sliced(special + 1, blockEnd - special - 1), style, drawing);
            at = blockEnd + 1;
            continue;
        }
        at = special + 1;
        if (drawing)
            continue;
        const QChar next = at < size ? text[at] : QChar();
        if (next == u'N' || (next == u'n' && smallNBreaksLines)) {
            appendLine(line, out);
            line.resize(0);
            ++at;
        } else if (next == u'n') {
            line.append(u' ');
            ++at;
        } else if (next == u'h') {
            line.append(QChar(0x00A0));
            ++at;
        } else {
            line.append(u'\\');
        }
    }
    appendLine(line, out);
}

} // namespace AssEventText
