#include "subtitles/SubtitleStore.h"

#include "subtitles/CodePageDecoder.h"
#include "subtitles/IntegerText.h"
#include "subtitles/SystemCodePage.h"
#include "subtitles/TextLineReader.h"
#include "subtitles/UConversion.h"

#include <QFileInfo>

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

// A copy that holds exactly its characters, so the list keeps no spare capacity.
QString exactCopy(const QString &text)
{
    return text.isEmpty() ? QString() : QString(text.constData(), text.size());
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
    m_loadError.clear();
    m_foundCue = false;
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir())
        return false;
    TextLineReader reader;
    if (!reader.open(fileName)) {
        m_loadError = reader.errorString();
        return false;
    }
    if (IsUnicodeTextFile(fileName))
        return false;

    // The walk fills a list of its own, so that a refused or unreadable file
    // leaves the loaded one exactly as it was.
    std::vector<TSubT> list;
    quint16 newCount = count;
    bool foundCue = false;
    if (!walkLines(reader, list, newCount, foundCue))
        return false;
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
    QStringView line;
    QString text, textOrig, textLine;
    QByteArray bytes;

    bool haveLine = reader.readLine(line);
    const bool anyLine = haveLine;
    while (haveLine) {
        qint32 number = 0;
        if (!ParseIntegerText(trimControls(line), number)) {
            haveLine = reader.readLine(line);
            continue;
        }
        const quint16 k = quint16(number);
        foundCue = true;
        count = k;
        list.resize(k);
        if (k == 0) {
            haveLine = reader.readLine(line);
            continue;
        }
        TSubT &entry = list[k - 1];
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
            const QStringView trimmed = trimControls(line);
            if (isDecimalOf(trimmed, nextNumber))
                break;
            textLine.resize(0); // keeps its capacity
            textLine.append(trimmed);
            takeTags(textLine, entry.Style);
            if (textLine.isEmpty())
                continue;
            if (!textOrig.isEmpty()) {
                textOrig += QStringView(CueLineBreak);
                text += QStringView(CueLineBreak);
            }
            textOrig += textLine;
            if (unicode) {
                text += textLine;
            } else if (decoder) {
                SystemCodePage::fromUnicode(textLine, bytes);
                decoder->appendDecoded(bytes, text);
            }
        }
        entry.TextOrig = exactCopy(textOrig);
        entry.Text = unicode ? entry.TextOrig : exactCopy(text);
    }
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
