#include "formats/MicroDvdReader.h"

#include "formats/CueTextBuilder.h"
#include "formats/FormatText.h"

#include <cmath>

namespace {

// "{digits}" at text[at]: where it ends, or -1; value as readDigits gives it.
qsizetype readFrame(QStringView text, qsizetype at, qint64 &value)
{
    if (at >= text.size() || text[at] != u'{')
        return -1;
    const qsizetype end = FormatText::readDigits(text, at + 1, value);
    if (end == at + 1 || end >= text.size() || text[end] != u'}')
        return -1;
    return end + 1;
}

// The styles a control block's letters set ("i", "b,u", "ibs").
TFontStyles controlStyles(QStringView letters)
{
    TFontStyles style = 0;
    for (const QChar c : letters) {
        switch (c.toLower().unicode()) {
        case u'i': style |= fsItalic; break;
        case u'b': style |= fsBold; break;
        case u'u': style |= fsUnderline; break;
        case u's': style |= fsStrikeOut; break;
        default: break;
        }
    }
    return style;
}

// Appends plain text (no blocks in it) to the cue: "|" breaks the line, and a
// line whose first character is "/" makes the cue italic and loses the "/".
void appendPlain(QStringView plain, CueTextBuilder &lines, TFontStyles &style)
{
    for (;;) {
        if (!plain.isEmpty() && plain.front() == u'/' && lines.lineIsEmpty()) {
            style |= fsItalic;
            plain = plain.sliced(1);
        }
        const qsizetype bar = FormatText::find(plain, u'|');
        lines.append(bar < 0 ? plain : plain.first(bar));
        if (bar < 0)
            return;
        lines.breakLine();
        plain = plain.sliced(bar + 1);
    }
}

// The cue's lines from its raw text into text: "{y:...}" / "{Y:...}" blocks set
// styles, every "{x:...}" block goes, then lines as appendPlain has them.
void readText(QStringView raw, QString &text, TFontStyles &style)
{
    CueTextBuilder lines(text);
    // The "}" that ends the block at hand, searched for only past the last one:
    // -2 before the first search, -1 when there is none further on.
    qsizetype blockEnd = -2;
    qsizetype copiedTo = 0;
    for (qsizetype at = FormatText::find(raw, u'{'); at >= 0; at = FormatText::find(raw, u'{', at + 1)) {
        if (at + 2 >= raw.size() || !FormatText::isAsciiLetter(raw[at + 1]) || raw[at + 2] != u':')
            continue;
        if (blockEnd != -1 && blockEnd <= at)
            blockEnd = FormatText::find(raw, u'}', at + 3);
        if (blockEnd < 0)
            break;
        if (raw[at + 1] == u'y' || raw[at + 1] == u'Y')
            style |= controlStyles(raw.sliced(at + 3, blockEnd - at - 3));
        appendPlain(raw.sliced(copiedTo, at - copiedTo), lines, style);
        copiedTo = blockEnd + 1;
        at = blockEnd;
    }
    appendPlain(raw.sliced(copiedTo), lines, style);
    lines.finish();
}

} // namespace

double MicroDvdReader::readFrameRate(QStringView text)
{
    qsizetype at = 0;
    double rate = 0;
    while (at < text.size() && FormatText::isDigit(text[at]))
        rate = rate * 10 + (text[at++].unicode() - u'0');
    if (at == 0)
        return 0;
    if (at < text.size() && (text[at] == u'.' || text[at] == u',')) {
        const qsizetype fractionFrom = ++at;
        double scale = 1;
        while (at < text.size() && FormatText::isDigit(text[at])) {
            scale /= 10;
            rate += (text[at++].unicode() - u'0') * scale;
        }
        if (at == fractionFrom)
            return 0;
    }
    if (at != text.size() || !std::isfinite(rate) || !(rate > 0))
        return 0;
    return rate;
}

void MicroDvdReader::addLine(QStringView line)
{
    const QStringView text = FormatText::trimmedStart(line);
    qint64 first = 0, last = 0;
    qsizetype at = readFrame(text, 0, first);
    if (at >= 0)
        at = readFrame(text, at, last);
    if (at < 0 || first < 0 || last < 0)
        return;
    const QStringView rest = text.sliced(at);
    const bool firstCueLine = !m_sawCueLine;
    m_sawCueLine = true;
    if (firstCueLine && first <= 1 && last <= 1) {
        if (const double rate = readFrameRate(FormatText::trimmed(rest)); rate > 0) {
            m_frameRate = rate;
            return;
        }
    }
    TimedEvent event;
    readText(rest, m_text, event.Style);
    if (m_text.isEmpty())
        return;
    event.Show = timeFromMilliseconds(double(first) * 1000 / m_frameRate);
    event.Hide = timeFromMilliseconds(double(last) * 1000 / m_frameRate);
    if (!(event.Hide > event.Show))
        return;
    event.Text = takeCueText(m_text);
    m_events.push_back(std::move(event));
}

std::vector<TimedEvent> MicroDvdReader::takeEvents()
{
    return std::move(m_events);
}

QString MicroDvdReader::noEventReason() const
{
    return QStringLiteral("MicroDVD: no cue could be read");
}
