/*
 * Reads WebVTT line by line through a small state machine and collects the cues as timed events.
 * addLine() acts on the current state: startBlock() sorts out a block's first line, startCue()
 * reads the timing, addPayloadLine() gathers text and styles, and endCue() stores the result. The
 * cue under way lives in m_cue and m_text, which are reused from cue to cue. takeEvents() must
 * come after the last line, as it closes a cue that no blank line ended.
 */
#include "formats/WebVttReader.h"

#include "formats/CueTextBuilder.h"
#include "formats/FormatText.h"
#include "formats/WebVttPayload.h"

namespace {

// Looked for in every line: found by its rarer last character.
bool holdsArrow(QStringView line)
{
    // Starting at 2 keeps the two look-backs below inside the line.
    for (qsizetype at = FormatText::find(line, u'>', 2); at >= 0; at = FormatText::find(line, u'>', at + 1)) {
        if (line[at - 1] == u'-' && line[at - 2] == u'-')
            return true;
    }
    return false;
}

// "NOTE", "STYLE" or "REGION", alone or followed by a space or tab.
bool isSkippedBlock(QStringView line)
{
    for (const QStringView keyword : {QStringView(u"NOTE"), QStringView(u"STYLE"), QStringView(u"REGION")}) {
        if (line.startsWith(keyword)
            && (line.size() == keyword.size() || FormatText::isSpaceOrTab(line[keyword.size()])))
            return true;
    }
    return false;
}

qsizetype skipSpacesAndTabs(QStringView text, qsizetype at)
{
    while (at < text.size() && FormatText::isSpaceOrTab(text[at]))
        ++at;
    return at;
}

// Minutes and seconds are exactly two digits, below 60.
bool isMinutesOrSeconds(qsizetype digits, qint64 value)
{
    return digits == 2 && value < 60;
}

} // namespace

// The first number is hours or minutes depending on whether a second ":" follows, so it is read
// before its meaning is known. "01:02.500" gives 62500 and "1:01:02.500" gives 3662500; hours may
// have any number of digits, minutes and seconds may not.
qsizetype WebVttReader::readTime(QStringView text, qsizetype at, qint64 &milliseconds)
{
    using FormatText::readDigits;
    qint64 first = 0, second = 0, third = 0;
    const qsizetype firstEnd = readDigits(text, at, first);
    if (firstEnd == at || first < 0 || firstEnd >= text.size() || text[firstEnd] != u':')
        return -1;
    const qsizetype secondEnd = readDigits(text, firstEnd + 1, second);
    if (secondEnd >= text.size())
        return -1;
    qint64 hours = 0, minutes = first, seconds = second;
    qsizetype end = secondEnd;
    if (text[secondEnd] == u':') {
        const qsizetype thirdEnd = readDigits(text, secondEnd + 1, third);
        if (!isMinutesOrSeconds(secondEnd - firstEnd - 1, second)
            || !isMinutesOrSeconds(thirdEnd - secondEnd - 1, third))
            return -1;
        hours = first;
        minutes = second;
        seconds = third;
        end = thirdEnd;
    } else if (!isMinutesOrSeconds(firstEnd - at, first)
               || !isMinutesOrSeconds(secondEnd - firstEnd - 1, second)) {
        return -1;
    }
    if (end >= text.size() || (text[end] != u'.' && text[end] != u','))
        return -1;
    qint64 fraction = 0;
    const qsizetype fractionEnd = readDigits(text, end + 1, fraction);
    // Exactly three digits, so the fraction is milliseconds as it stands and needs no scaling;
    // "00:01.5" is refused.
    if (fractionEnd - (end + 1) != 3)
        return -1;
    milliseconds = ((hours * 60 + minutes) * 60 + seconds) * 1000 + fraction;
    return fractionEnd;
}

// Writes show and hide only when the whole line has been accepted. Whatever follows the end time
// after a space or tab is ignored, but "00:02.000x" is refused.
bool WebVttReader::readTimingLine(QStringView line, TTime &show, TTime &hide)
{
    qint64 start = 0, end = 0;
    qsizetype at = readTime(line, skipSpacesAndTabs(line, 0), start);
    if (at < 0)
        return false;
    at = skipSpacesAndTabs(line, at);
    if (!line.sliced(at).startsWith(u"-->"))
        return false;
    at = readTime(line, skipSpacesAndTabs(line, at + 3), end);
    if (at < 0 || (at < line.size() && !FormatText::isSpaceOrTab(line[at])))
        return false;
    show = timeFromMilliseconds(double(start));
    hide = timeFromMilliseconds(double(end));
    return true;
}

void WebVttReader::addLine(QStringView line)
{
    const bool blank = FormatText::isBlank(line);
    switch (m_state) {
    // The header is passed over like a skipped block: nothing counts until a blank line.
    case State::Header:
    case State::SkippingBlock:
        if (blank)
            m_state = State::BetweenBlocks;
        return;
    case State::BetweenBlocks:
        if (!blank)
            startBlock(line);
        return;
    // Only the line directly after an identifier may hold the timing; without an arrow there, the
    // whole block is skipped.
    case State::AfterIdentifier:
        if (blank)
            m_state = State::BetweenBlocks;
        else if (holdsArrow(line))
            startCue(line);
        else
            m_state = State::SkippingBlock;
        return;
    case State::Payload:
        if (blank) {
            // The flag allows one blank line only; a second one ends the cue.
            if (m_rightAfterTiming) {
                m_rightAfterTiming = false;
                return;
            }
            endCue();
            m_state = State::BetweenBlocks;
        } else if (holdsArrow(line)) {
            // The old cue is stored first, because startBlock() may overwrite its times and text.
            endCue();
            startBlock(line);
        } else {
            addPayloadLine(line);
            m_rightAfterTiming = false;
        }
        return;
    }
}

void WebVttReader::startBlock(QStringView line)
{
    // Keywords are tested before the arrow, so "NOTE a --> b" is skipped, not taken for a timing
    // line.
    if (isSkippedBlock(line))
        m_state = State::SkippingBlock;
    else if (holdsArrow(line))
        startCue(line);
    else
        m_state = State::AfterIdentifier;
}

void WebVttReader::startCue(QStringView timingLine)
{
    if (!readTimingLine(timingLine, m_cue.Show, m_cue.Hide)) {
        m_state = State::SkippingBlock;
        return;
    }
    m_cue.Style = 0;
    // Text can remain from a cue that endCue() dropped for its times, so it is cleared here.
    m_text.resize(0); // keeps its capacity
    m_state = State::Payload;
    m_rightAfterTiming = true;
}

void WebVttReader::addPayloadLine(QStringView line)
{
    // The line goes onto the end of the cue's text and is trimmed there.
    const qsizetype lineFrom = m_text.size();
    if (lineFrom > 0)
        m_text.append(CueLineBreak);
    // For the first line both positions are 0; after that they lie on either side of the line
    // break.
    const qsizetype lineStart = m_text.size();
    // Styles add up over the cue's lines, so one "<i>" in any of them makes the whole cue italic.
    WebVttPayload::appendShown(line, m_scratch, m_text, m_cue.Style);
    trimLineInPlace(m_text, lineFrom, lineStart);
}

void WebVttReader::endCue()
{
    // A cue without text, or whose end is not after its start, is dropped.
    if (m_text.isEmpty() || !(m_cue.Hide > m_cue.Show))
        return;
    m_cue.Text = takeCueText(m_text);
    m_events.push_back(std::move(m_cue));
    m_cue = TimedEvent();
}

std::vector<TimedEvent> WebVttReader::takeEvents()
{
    if (m_state == State::Payload)
        endCue();
    // Leaving the payload state keeps a second call from closing the same cue again.
    m_state = State::SkippingBlock;
    return std::move(m_events);
}

QString WebVttReader::noEventReason() const
{
    return QStringLiteral("WebVTT: no cue could be read");
}
