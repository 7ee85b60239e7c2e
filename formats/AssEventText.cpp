#include "formats/AssEventText.h"

#include "formats/CueTextBuilder.h"
#include "formats/FormatText.h"

#include <algorithm>

namespace {

// The tags of one override block, in order: the styles they turn on, and whether
// the text after them is a drawing.
void readOverrides(QStringView block, TFontStyles &style, bool &drawing)
{
    for (qsizetype at = FormatText::find(block, u'\\'); at >= 0;) {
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
        at = FormatText::find(block, u'\\', nameEnd);
    }
}

} // namespace

namespace AssEventText {

void read(QStringView text, bool smallNBreaksLines, QString &out, TFontStyles &style)
{
    CueTextBuilder line(out);
    bool drawing = false;
    // The "}" that ends the block at hand, searched for only past the last one,
    // so that a text of many "{" without a "}" is searched through once: -2 before
    // the first search, -1 when there is none further on.
    qsizetype blockEnd = -2;
    // The next "{" and "\\", each searched for again only once passed; size when
    // there is none further on.
    const qsizetype size = text.size();
    qsizetype nextBrace = -1;
    qsizetype nextBackslash = -1;
    auto nextOf = [&text, size](char16_t c, qsizetype &next, qsizetype from) {
        if (next < from) {
            next = FormatText::find(text, c, from);
            if (next < 0)
                next = size;
        }
        return next;
    };
    qsizetype at = 0;
    while (at < size) {
        const qsizetype special = std::min(nextOf(u'{', nextBrace, at), nextOf(u'\\', nextBackslash, at));
        if (!drawing)
            line.append(text.sliced(at, special - at));
        if (special == size)
            break;
        if (text[special] == u'{') {
            if (blockEnd != -1 && blockEnd <= special)
                blockEnd = FormatText::find(text, u'}', special + 1);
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
            line.breakLine();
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
    line.finish();
}

} // namespace AssEventText
