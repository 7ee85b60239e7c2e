#include "subtitles/SubtitleStore.h"

#include "basics/IntegerText.h"
#include "basics/SystemCodePage.h"
#include "basics/Utf16Search.h"
#include "formats/SubtitleFormat.h"
#include "subtitles/CodePageDecoder.h"
#include "subtitles/EventFileReader.h"
#include "subtitles/TextLineReader.h"
#include "subtitles/UConversion.h"

#include <QFile>

#include <algorithm>
#include <array>

namespace {

// Removes characters of code 32 or less from both ends.
QStringView trimControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.sliced(begin, end - begin);
}

// Where the first c at or after from is in text, or -1.
inline qsizetype indexOfUnit(QStringView text, char16_t c, qsizetype from = 0)
{
    return Utf16Search::unit(text.utf16(), from, text.size(), c);
}

// The style tags by their letters: tag t of 0..3 is "<x>" and t of 4..7 is
// "</x>" for the letter x = TagLetters[t % 4]; they are taken out in that order.
constexpr std::array<char16_t, 4> TagLetters = {u'i', u'b', u'u', u's'};
constexpr std::array<TFontStyles, 4> TagStyles = {fsItalic, fsBold, fsUnderline, fsStrikeOut};
constexpr int TagCount = 8;

// Which tag starts at text[at], which holds "<": its number, or -1.
int tagAt(QStringView text, qsizetype at)
{
    const qsizetype left = text.size() - at;
    const bool closing = left >= 4 && text[at + 1] == u'/';
    const qsizetype letterAt = closing ? at + 2 : at + 1;
    if (left < (closing ? 4 : 3) || text[letterAt + 1] != u'>')
        return -1;
    for (int i = 0; i < 4; ++i) {
        if (text[letterAt] == TagLetters[std::size_t(i)])
            return closing ? i + 4 : i;
    }
    return -1;
}

// Which tags occur in text, bit t for tag t, from one pass over it.
unsigned tagsIn(QStringView text)
{
    unsigned found = 0;
    for (qsizetype at = indexOfUnit(text, u'<'); at >= 0; at = indexOfUnit(text, u'<', at + 1)) {
        if (const int tag = tagAt(text, at); tag >= 0)
            found |= 1u << tag;
    }
    return found;
}

// Takes the style tags out of one text line and gathers their styles: the first
// of each tag in turn, on the line as the tags before it left it.
void takeTags(QString &line, TFontStyles &style)
{
    unsigned found = tagsIn(line);
    for (int tag = 0; tag < TagCount && found != 0; ++tag) {
        if (!(found & (1u << tag)))
            continue;
        qsizetype at = indexOfUnit(line, u'<');
        while (tagAt(line, at) != tag)
            at = indexOfUnit(line, u'<', at + 1);
        if (tag < 4)
            style |= TagStyles[std::size_t(tag)];
        line.remove(at, tag < 4 ? 3 : 4);
        // Taking one out can join the text around it into another.
        found = tagsIn(line);
    }
}

// Where the first "-->" of a line starts, or -1.
qsizetype indexOfArrow(QStringView line)
{
    for (qsizetype at = 0; at + 3 <= line.size(); ++at) {
        if (line[at] == u'-' && line[at + 1] == u'-' && line[at + 2] == u'>')
            return at;
    }
    return -1;
}

// Whether text may read as an integer, judged by its first character: the
// check that lets nearly every text line pass without being parsed.
bool mayBeInteger(QStringView text)
{
    if (text.isEmpty())
        return false;
    const char16_t c = text.front().unicode();
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'$' || c == u' ';
}

// True when text is the decimal form of value (no sign, no leading zeros).
bool isDecimalOf(QStringView text, int value)
{
    if (text.isEmpty() || text.size() > 10 || text[0] == u'0')
        return false;
    qint64 n = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n == value;
}

// The text gathered in buffer, holding exactly its characters so the list keeps
// no spare capacity. A small buffer is copied and kept for the next cue; a large
// one is handed over and shrunk in place, as a copy would double the memory a
// cue of many megabytes takes.
QString takeText(QString &buffer)
{
    constexpr qsizetype KeptCapacity = 64 * 1024;
    if (buffer.isEmpty())
        return QString();
    if (buffer.capacity() <= KeptCapacity)
        return QString(buffer.constData(), buffer.size());
    QString taken = std::move(buffer);
    buffer = QString();
    taken.squeeze();
    return taken;
}

// Room for n more characters at the end of text, whose capacity grows as a
// string's does.
QChar *appendRoom(QString &text, qsizetype n)
{
    const qsizetype at = text.size();
    text.resize(at + n);
    return text.data() + at;
}

// Turns the time line of a cue, whose first "-->" is at arrow (-1: none), into
// its show and hide times.
void readTimeLine(QStringView line, qsizetype arrow, TSubT &entry)
{
    entry.Show = arrow < 0 ? 0 : SubtitleStore::ParseTimeCode(line.first(arrow));
    const qsizetype from = arrow < 0 ? 2 : arrow + 3;
    entry.Hide = from < line.size() ? SubtitleStore::ParseTimeCode(line.sliced(from).first(
                                          qMin<qsizetype>(50, line.size() - from)))
                                    : 0;
}

// The list as the walk sees it: each cue number sets its length, dropping the
// entries above it, and later growth brings empty entries back, marked as holes
// (no cue filled them). Dropping and re-creating tens of thousands of entries at
// every jump down and up would take time far beyond the file's size, so the
// storage only ever grows, and a drop clears just the entries that were
// written, each at most once per write.
class NumberedList
{
public:
    explicit NumberedList(std::vector<TSubT> &list) : m_list(list) { m_hole.Hole = true; }

    // Entry number-1, with the length set to number (1..65535), marked as written.
    TSubT &take(quint16 number)
    {
        if (number == m_list.size() + 1)
            m_list.emplace_back(); // the usual next cue
        else if (number > m_list.size())
            m_list.resize(number, m_hole);
        while (!m_writtenAbove.empty() && m_writtenAbove.back() >= number) {
            const quint16 index = m_writtenAbove.back();
            m_writtenAbove.pop_back();
            m_list[index] = m_hole;
            m_written[index] = false;
        }
        // Every index left on the stack is now below this one, so pushing it
        // keeps the stack in rising order: its top is always the highest.
        const quint16 index = number - 1;
        if (!m_written[index]) {
            m_written[index] = true;
            m_writtenAbove.push_back(index);
        }
        m_length = number;
        m_list[index].Hole = false;
        return m_list[index];
    }

    // Cuts the storage to the length the last cue number set, and gives back
    // the room beyond it: growth by doubling, and a high number whose entries a
    // lower one dropped again, leave room for up to twice the list (a cue
    // numbered 60000 after a few cues, then 60001, left room for 120,000).
    // Giving it back moves the whole list into a block of its own size, while
    // every cue's text is held: for a full list, 4.7 MB above what the load
    // takes otherwise. So room of less than a 64th of the list (a few hundred
    // entries at most, as in a list of 65,535 in room for 65,536) is kept.
    void finish()
    {
        m_list.resize(m_length);
        if (m_list.capacity() - m_list.size() > m_list.size() / 64)
            m_list.shrink_to_fit();
    }

private:
    std::vector<TSubT> &m_list;
    TSubT m_hole; // an entry no cue filled
    std::vector<bool> m_written = std::vector<bool>(65535, false);
    std::vector<quint16> m_writtenAbove; // written entries, in rising order
    quint16 m_length = 0;
};

// Reads the lines up to the first that is not blank, which with the first line
// decides the file's format, and leaves that line to be read again. Blank lines
// before it mean nothing to any of the readers. linesRead tells whether the file
// held a line at all.
SubtitleFormat detectFormat(TextLineReader &reader, bool &linesRead)
{
    FormatDetector detector;
    linesRead = false;
    for (QStringView line; reader.readLine(line);) {
        linesRead = true;
        if (detector.addLine(line)) {
            reader.unreadLine();
            break;
        }
    }
    return detector.format();
}

} // namespace

SubtitleStore::SubtitleStore() : m_fontCharset([] { return quint8(1); }) {}

TTime SubtitleStore::ParseTimeCode(QStringView text)
{
    const QStringView t = trimControls(text);
    // Fields by 1-based position; the separators between them are not looked at.
    auto field = [&t](qsizetype position, qsizetype length, qint32 &value) {
        if (position - 1 >= t.size())
            return false;
        return ParseIntegerText(t.sliced(position - 1).first(qMin(length, t.size() - position + 1)),
                                value);
    };
    qint32 hours = 0, minutes = 0, seconds = 0, msecs = 0;
    // Nearly every time is written in full with digits: read those at once.
    const auto *u = reinterpret_cast<const char16_t *>(t.data());
    auto isDigit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    if (t.size() >= 12 && isDigit(u[0]) && isDigit(u[1]) && isDigit(u[3]) && isDigit(u[4])
        && isDigit(u[6]) && isDigit(u[7]) && isDigit(u[9]) && isDigit(u[10]) && isDigit(u[11])) {
        hours = (u[0] - u'0') * 10 + (u[1] - u'0');
        minutes = (u[3] - u'0') * 10 + (u[4] - u'0');
        seconds = (u[6] - u'0') * 10 + (u[7] - u'0');
        msecs = (u[9] - u'0') * 100 + (u[10] - u'0') * 10 + (u[11] - u'0');
    } else if (!field(1, 2, hours) || !field(4, 2, minutes) || !field(7, 2, seconds)
               || !field(10, 3, msecs)) {
        return 0;
    }
    if (hours >= 24 || minutes >= 60 || seconds >= 60 || msecs >= 1000)
        return 0;
    return (hours * 3600000.0 + minutes * 60000.0 + seconds * 1000.0 + msecs) / MSecsPerDay;
}

bool SubtitleStore::LoadSubtitles(quint16 &count, const QString &fileName)
{
    return LoadSubtitlesFromSystemName(count, QFile::encodeName(fileName));
}

bool SubtitleStore::LoadSubtitlesFromSystemName(quint16 &count, const QByteArray &systemName)
{
    m_loadError.clear();
    m_failure = LoadFailure();
    m_foundCue = false;
    TextLineReader reader;
    if (!reader.open(systemName)) {
        m_loadError = reader.errorString();
        m_failure = reader.failure();
        return false;
    }
    bool linesBefore = false;
    const SubtitleFormat format = detectFormat(reader, linesBefore);
    if (format != SubtitleFormat::SubRip)
        return loadEvents(reader, format, CharsetToCodePage(m_fontCharset()), systemName, count);
    if (reader.hasUtf16LittleEndianMark()) {
        m_failure.kind = LoadFailure::Kind::Utf16Text;
        return false;
    }
    // Whether a file is UTF-16 text is known once it has been read through: at
    // once for a file of ordinary size, after the walk for a large one, which is
    // then read only once.
    const bool verdictFirst = reader.readThroughAtOpen();
    if (verdictFirst && reader.looksLikeUtf16LittleEndian()) {
        m_failure.kind = LoadFailure::Kind::Utf16Text;
        return false;
    }

    // The walk fills a list of its own, so that a refused or unreadable file
    // leaves the loaded one exactly as it was.
    std::vector<TSubT> list;
    quint16 newCount = count;
    bool foundCue = false;
    const bool walked = walkLines(reader, list, newCount, foundCue, linesBefore);
    if (!verdictFirst && reader.looksLikeUtf16LittleEndian()) {
        m_failure.kind = LoadFailure::Kind::Utf16Text;
        return false;
    }
    if (reader.failed()) {
        m_loadError = reader.errorString();
        m_failure = reader.failure();
        return false;
    }
    if (!walked) {
        m_failure = LoadFailure{LoadFailure::Kind::NoText, {}};
        return false;
    }
    m_foundCue = foundCue;
    if (foundCue) {
        Subt1 = std::move(list);
        count = newCount;
        m_textIsUnicode = reader.isUnicode();
        m_eventFile.clear();
    }
    return true;
}

bool SubtitleStore::loadEvents(TextLineReader &reader, SubtitleFormat format, quint16 codePage,
                               const QByteArray &systemName, quint16 &count)
{
    // With its mark a UTF-16 file is read; without one it is refused, as SubRip is.
    const bool marked = reader.hasUtf16LittleEndianMark();
    const bool verdictFirst = reader.readThroughAtOpen();
    if (!marked && verdictFirst && reader.looksLikeUtf16LittleEndian()) {
        m_failure.kind = LoadFailure::Kind::Utf16Text;
        return false;
    }
    QString noEntryReason;
    std::vector<TSubT> entries = EventFileReader::read(reader, format, codePage, noEntryReason);
    if (!marked && !verdictFirst && reader.looksLikeUtf16LittleEndian()) {
        m_failure.kind = LoadFailure::Kind::Utf16Text;
        return false;
    }
    if (reader.failed()) {
        m_loadError = reader.errorString();
        m_failure = reader.failure();
        return false;
    }
    if (entries.empty()) {
        m_failure = LoadFailure{LoadFailure::Kind::NoEntry, noEntryReason};
        return false;
    }
    m_foundCue = true;
    Subt1 = std::move(entries);
    count = quint16(Subt1.size());
    m_textIsUnicode = reader.isUnicode();
    m_eventFile = m_textIsUnicode ? QByteArray() : systemName;
    return true;
}

void SubtitleStore::rereadEventFile(quint16 codePage)
{
    // A re-read is no load: what the last load reported stays.
    const QString loadError = m_loadError;
    const LoadFailure failure = m_failure;
    const bool foundCue = m_foundCue;
    const QByteArray file = m_eventFile;
    TextLineReader reader;
    if (reader.open(file)) {
        bool linesRead = false;
        const SubtitleFormat format = detectFormat(reader, linesRead);
        if (format != SubtitleFormat::SubRip)
            loadEvents(reader, format, codePage, file, Cnt1);
    }
    m_loadError = loadError;
    m_failure = failure;
    m_foundCue = foundCue;
}

bool SubtitleStore::walkLines(TextLineReader &reader, std::vector<TSubT> &list, quint16 &count,
                              bool &foundCue, bool linesBefore)
{
    const bool unicode = reader.isUnicode();
    CodePageDecoder *decoder =
        unicode ? nullptr : CodePageDecoder::forCodePage(CharsetToCodePage(m_fontCharset()));
    const auto *byteTable = decoder ? decoder->singleByteTable() : nullptr;
    NumberedList numbered(list);
    QStringView line;
    QString text, textOrig, textLine;
    QString numberLine; // a cue number met in a cue's text, while the line after it is looked at
    QByteArray bytes;

    // The place of the last cue that came with a time line (a number line with a
    // "-->" line after it, or a "-->" line alone). A number with a time line that
    // is not above it is only a label: files joined from parts that each count
    // from 1, or that count from 0, read whole, one cue after another.
    int last = 0;
    bool haveLine = reader.readLine(line);
    const bool anyLine = haveLine || linesBefore;
    while (haveLine) {
        const QStringView candidate = trimControls(line);
        int place = 0; // the entry number the cue takes, 1-based
        bool haveTimeLine = true;
        qsizetype arrow = -1;
        if (qint32 number = 0; mayBeInteger(candidate) && ParseIntegerText(candidate, number)) {
            const quint16 k = quint16(number);
            haveTimeLine = reader.readLine(line);
            if (haveTimeLine)
                arrow = indexOfArrow(line);
            if (arrow >= 0) {
                place = k > last ? int(k) : last + 1;
                last = place;
            } else if (k == 0) {
                // A lone 0 (or a number that wraps to it) is passed over, so that
                // a trailing 0 does not empty the list; the line after it may
                // start a cue.
                haveLine = haveTimeLine;
                continue;
            } else {
                // A number without a time line after it takes its own place, and
                // is not counted as the last cue.
                place = k;
            }
        } else if (arrow = indexOfArrow(line); arrow >= 0) {
            // A time line whose number line is missing.
            place = last + 1;
            last = place;
        } else {
            haveLine = reader.readLine(line);
            continue;
        }
        // The list holds 65535 cues; nothing after the last of them can have a place.
        if (place > 65535)
            break;
        foundCue = true;
        count = quint16(place);
        TSubT &entry = numbered.take(quint16(place));
        entry.Text.clear();
        entry.TextOrig.clear();
        entry.Style = 0;
        if (!haveTimeLine)
            break;
        readTimeLine(line, arrow, entry);

        // A line that reads the number of the entry after this one ends the text
        // (before the 16-bit wrap: 65535 ends at 65536). Under a label that is not
        // the label's next number: in a part that counts from 1 again, its cues
        // end at numbers with a time line after them, and a line of text that
        // reads a small number (or a year) stays text.
        const int nextNumber = place + 1;
        bool afterBlankLine = false;
        text.resize(0); // keeps its capacity
        textOrig.resize(0);
        for (;;) {
            haveLine = reader.readLine(line);
            if (!haveLine)
                break;
            QStringView trimmed = trimControls(line);
            if (trimmed.isEmpty()) {
                afterBlankLine = true;
                continue;
            }
            // A time line after a blank line is the next cue's, whose number line is missing.
            if (afterBlankLine && indexOfArrow(line) >= 0)
                break;
            afterBlankLine = false;
            if (mayBeInteger(trimmed) && isDecimalOf(trimmed, nextNumber))
                break;
            // Any cue number directly followed by a time line starts the next cue
            // too, so a gap or a new count from 1 does not merge cues.
            if (qint32 other = 0; mayBeInteger(trimmed) && ParseIntegerText(trimmed, other)) {
                numberLine = trimmed.toString();
                QStringView after;
                const bool haveAfter = reader.readLine(after);
                const bool timeLineAfter = haveAfter && indexOfArrow(after) >= 0;
                if (haveAfter)
                    reader.unreadLine();
                line = numberLine;
                trimmed = line;
                if (timeLineAfter)
                    break;
            }
            // Only a line with tags is copied, to take them out.
            QStringView piece = trimmed;
            if (indexOfUnit(trimmed, u'<') >= 0) {
                textLine.resize(0); // keeps its capacity
                textLine.append(trimmed);
                takeTags(textLine, entry.Style);
                piece = textLine;
            }
            if (piece.isEmpty())
                continue;
            const QStringView lineBreak = textOrig.isEmpty() ? QStringView() : CueLineBreak;
            QChar *orig = appendRoom(textOrig, lineBreak.size() + piece.size());
            std::copy(lineBreak.begin(), lineBreak.end(), orig);
            std::copy(piece.begin(), piece.end(), orig + lineBreak.size());
            // Unicode text is shown as read, so it is gathered once.
            if (unicode)
                continue;
            if (byteTable) {
                // Decoded as it is copied, without a call for each line.
                QChar *shown = appendRoom(text, lineBreak.size() + piece.size());
                shown = std::copy(lineBreak.begin(), lineBreak.end(), shown);
                auto *to = reinterpret_cast<char16_t *>(shown);
                for (const QChar c : piece)
                    *to++ = (*byteTable)[quint8(SystemCodePage::byteFor(c.unicode()))];
            } else {
                text += lineBreak;
                if (decoder)
                    decoder->appendDecodedSystemText(piece, bytes, text);
            }
        }
        // Unicode text, and code-page text that decodes to the very characters
        // read (plain ASCII in most code pages), is held once for both.
        const bool heldOnce = unicode || text == textOrig;
        entry.TextOrig = takeText(textOrig);
        entry.Text = heldOnce ? entry.TextOrig : takeText(text);
    }
    numbered.finish();
    // A file without a single line is refused. (A read error is the caller's to report.)
    return anyLine;
}

void SubtitleStore::RecodeSubtitles(quint16 count, quint16 codePage)
{
    if (!m_eventFile.isEmpty()) {
        if (count > 0)
            rereadEventFile(codePage);
        return;
    }
    const std::size_t n = qMin<std::size_t>(count, Subt1.size());
    for (std::size_t i = 0; i < n; ++i) {
        TSubT &entry = Subt1[i];
        if (!m_textIsUnicode) {
            AnsiToWideInCodePage(SystemCodePage::fromUnicode(entry.TextOrig), codePage,
                                 entry.Text);
            if (entry.Text != entry.TextOrig)
                continue;
        }
        entry.Text = entry.TextOrig; // once for both, as the load holds it
    }
}
