/*
 * Picks a subtitle format from the opening lines of a text and creates the matching event reader.
 * The detector is fed lines until addLine() returns true, after which format() tells which reader
 * makeEventReader() should build.
 */
#include "formats/SubtitleFormat.h"

#include "formats/AssReader.h"
#include "formats/FormatText.h"
#include "formats/MicroDvdReader.h"
#include "formats/WebVttReader.h"

namespace {

bool startsWebVtt(QStringView line)
{
    constexpr QStringView Signature = u"WEBVTT";
    // The signature must stand alone or before a space or tab, so "WEBVTTX" does not count.
    return line.startsWith(Signature)
           && (line.size() == Signature.size() || FormatText::isSpaceOrTab(line[Signature.size()]));
}

// "{digits}{digits}" at the start of text.
bool startsWithTwoFrames(QStringView text)
{
    // For "{0}{25}Hi" at moves from 0 to 3 to 7. Empty braces, as in "{}{25}", fail; the numbers'
    // sizes are not looked at.
    qsizetype at = 0;
    for (int frame = 0; frame < 2; ++frame) {
        if (at >= text.size() || text[at] != u'{')
            return false;
        qsizetype end = at + 1;
        while (end < text.size() && FormatText::isDigit(text[end]))
            ++end;
        if (end == at + 1 || end >= text.size() || text[end] != u'}')
            return false;
        at = end + 1;
    }
    return true;
}

} // namespace

bool FormatDetector::addLine(QStringView line)
{
    if (m_firstLine) {
        // Cleared even when the line is blank, so a signature further down is not recognised.
        m_firstLine = false;
        if (startsWebVtt(line)) {
            m_format = SubtitleFormat::WebVtt;
            return true;
        }
    }
    if (FormatText::isBlank(line))
        return false;
    const QStringView text = FormatText::trimmed(line);
    if (text.compare(u"[Script Info]", Qt::CaseInsensitive) == 0)
        m_format = SubtitleFormat::Ass;
    else if (startsWithTwoFrames(text))
        m_format = SubtitleFormat::MicroDvd;
    // Also reached with the format still SubRip: the first line that is not blank settles it.
    return true;
}

std::unique_ptr<EventReader> makeEventReader(SubtitleFormat format)
{
    switch (format) {
    case SubtitleFormat::SubRip:
        return nullptr;
    case SubtitleFormat::WebVtt:
        return std::make_unique<WebVttReader>();
    case SubtitleFormat::Ass:
        return std::make_unique<AssReader>();
    case SubtitleFormat::MicroDvd:
        return std::make_unique<MicroDvdReader>();
    }
    return nullptr;
}
