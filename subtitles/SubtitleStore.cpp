#include "subtitles/SubtitleStore.h"

#include "subtitles/CodePageDecoder.h"
#include "subtitles/IntegerText.h"
#include "subtitles/SystemCodePage.h"
#include "subtitles/TextLineReader.h"
#include "subtitles/UConversion.h"

#include <QFile>

#include <array>
#include <queue>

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

// Takes the style tags out of one text line and gathers their styles.
void takeTags(QString &line, TFontStyles &style)
{
    if (!line.contains(u'<'))
        return;
    struct Tag
    {
        QLatin1StringView text;
        TFontStyles style;
    };
    static constexpr std::array<Tag, 4> Opening = {{{QLatin1StringView("<i>"), fsItalic},
                                                    {QLatin1StringView("<b>"), fsBold},
                                                    {QLatin1StringView("<u>"), fsUnderline},
                                                    {QLatin1StringView("<s>"), fsStrikeOut}}};
    static constexpr std::array<QLatin1StringView, 4> Closing = {
        QLatin1StringView("</i>"), QLatin1StringView("</b>"), QLatin1StringView("</u>"),
        QLatin1StringView("</s>")};
    for (const Tag &tag : Opening) {
        if (const qsizetype at = line.indexOf(tag.text); at >= 0) {
            style |= tag.style;
            line.remove(at, tag.text.size());
        }
    }
    for (const QLatin1StringView tag : Closing) {
        if (const qsizetype at = line.indexOf(tag); at >= 0)
            line.remove(at, tag.size());
    }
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

// Turns the time line of a cue into its show and hide times.
void readTimeLine(QStringView line, TSubT &entry)
{
    const qsizetype arrow = line.indexOf(u"-->");
    entry.Show = arrow < 0 ? 0 : SubtitleStore::ParseTimeCode(line.first(arrow));
    const qsizetype from = arrow < 0 ? 2 : arrow + 3;
    entry.Hide = from < line.size() ? SubtitleStore::ParseTimeCode(line.sliced(from).first(
                                          qMin<qsizetype>(50, line.size() - from)))
                                    : 0;
}

// The list as the walk sees it: each cue number sets its length, dropping the
// entries above it, and later growth brings empty entries back. Dropping and
// re-creating tens of thousands of entries at every jump down and up would take
// time far beyond the file's size, so the storage only ever grows, and a drop
// clears just the entries that were written, each at most once per write.
class NumberedList
{
public:
    explicit NumberedList(std::vector<TSubT> &list) : m_list(list) {}

    // Entry number-1, with the length set to number (1..65535), marked as written.
    TSubT &take(quint16 number)
    {
        if (number > m_list.size()) {
            m_list.resize(number);
            m_written.resize(number, false);
        }
        while (!m_writtenAbove.empty() && m_writtenAbove.top() >= number) {
            const quint16 index = m_writtenAbove.top();
            m_writtenAbove.pop();
            m_list[index] = TSubT();
            m_written[index] = false;
        }
        const quint16 index = number - 1;
        if (!m_written[index]) {
            m_written[index] = true;
            m_writtenAbove.push(index);
        }
        m_length = number;
        return m_list[index];
    }

    // Cuts the storage to the length the last cue number set.
    void finish() { m_list.resize(m_length); }

private:
    std::vector<TSubT> &m_list;
    std::vector<bool> m_written;
    std::priority_queue<quint16> m_writtenAbove; // written entries, highest first
    quint16 m_length = 0;
};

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
    if (!field(1, 2, hours) || !field(4, 2, minutes) || !field(7, 2, seconds)
        || !field(10, 3, msecs))
        return 0;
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
    if (reader.looksLikeUtf16LittleEndian()) {
        m_failure.kind = LoadFailure::Kind::Utf16Text;
        return false;
    }

    // The walk fills a list of its own, so that a refused or unreadable file
    // leaves the loaded one exactly as it was.
    std::vector<TSubT> list;
    quint16 newCount = count;
    bool foundCue = false;
    if (!walkLines(reader, list, newCount, foundCue)) {
        m_failure = reader.failed() ? reader.failure() : LoadFailure{LoadFailure::Kind::NoText, {}};
        return false;
    }
    m_foundCue = foundCue;
    if (foundCue) {
        Subt1 = std::move(list);
        count = newCount;
        m_textIsUnicode = reader.isUnicode();
    }
    return true;
}

bool SubtitleStore::walkLines(TextLineReader &reader, std::vector<TSubT> &list, quint16 &count,
                              bool &foundCue)
{
    const bool unicode = reader.isUnicode();
    CodePageDecoder *decoder =
        unicode ? nullptr : CodePageDecoder::forCodePage(CharsetToCodePage(m_fontCharset()));
    NumberedList numbered(list);
    QStringView line;
    QString text, textOrig, textLine;
    QString numberLine; // a cue number met in a cue's text, while the line after it is looked at
    QByteArray bytes;

    bool haveLine = reader.readLine(line);
    const bool anyLine = haveLine;
    while (haveLine) {
        qint32 number = 0;
        const quint16 k = ParseIntegerText(trimControls(line), number) ? quint16(number) : 0;
        // Cue 0 (a number that wraps to it) is passed over like any other line, so
        // that a trailing 0 does not empty the list.
        if (k == 0) {
            haveLine = reader.readLine(line);
            continue;
        }
        foundCue = true;
        count = k;
        TSubT &entry = numbered.take(k);
        entry.Text.clear();
        entry.TextOrig.clear();
        entry.Style = 0;
        if (!reader.readLine(line))
            break;
        readTimeLine(line, entry);

        const int nextNumber = int(k) + 1; // before the 16-bit wrap: 65535 ends at 65536
        text.resize(0); // keeps its capacity
        textOrig.resize(0);
        for (;;) {
            haveLine = reader.readLine(line);
            if (!haveLine)
                break;
            QStringView trimmed = trimControls(line);
            if (isDecimalOf(trimmed, nextNumber))
                break;
            // Any cue number directly followed by a time line starts the next cue
            // too, so a gap in the numbering does not merge cues.
            if (qint32 other = 0; ParseIntegerText(trimmed, other)) {
                numberLine = trimmed.toString();
                QStringView after;
                const bool haveAfter = reader.readLine(after);
                const bool timeLineAfter = haveAfter && after.contains(u"-->");
                if (haveAfter)
                    reader.unreadLine();
                line = numberLine;
                trimmed = line;
                if (timeLineAfter)
                    break;
            }
            // Only a line with tags is copied, to take them out.
            QStringView piece = trimmed;
            if (trimmed.contains(u'<')) {
                textLine.resize(0); // keeps its capacity
                textLine.append(trimmed);
                takeTags(textLine, entry.Style);
                piece = textLine;
            }
            if (piece.isEmpty())
                continue;
            if (!textOrig.isEmpty()) {
                textOrig += QStringView(CueLineBreak);
                if (!unicode)
                    text += QStringView(CueLineBreak);
            }
            textOrig += piece;
            // Unicode text is shown as read, so it is gathered once.
            if (!unicode && decoder) {
                SystemCodePage::fromUnicode(piece, bytes);
                decoder->appendDecoded(bytes, text);
            }
        }
        entry.TextOrig = takeText(textOrig);
        entry.Text = unicode ? entry.TextOrig : takeText(text);
    }
    numbered.finish();
    if (reader.failed()) {
        m_loadError = reader.errorString();
        return false;
    }
    // A file without a single line is refused.
    return anyLine;
}

void SubtitleStore::RecodeSubtitles(quint16 count, quint16 codePage)
{
    const std::size_t n = qMin<std::size_t>(count, Subt1.size());
    for (std::size_t i = 0; i < n; ++i) {
        TSubT &entry = Subt1[i];
        if (m_textIsUnicode)
            entry.Text = entry.TextOrig;
        else
            AnsiToWideInCodePage(SystemCodePage::fromUnicode(entry.TextOrig), codePage,
                                 entry.Text);
    }
}
