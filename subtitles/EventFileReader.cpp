#include "subtitles/EventFileReader.h"

#include "basics/SystemCodePage.h"
#include "formats/EventReader.h"
#include "formats/OverlapFlattener.h"
#include "formats/SubtitleFormat.h"
#include "subtitles/CodePageDecoder.h"
#include "subtitles/TextLineReader.h"

std::vector<TSubT> EventFileReader::read(TextLineReader &reader, SubtitleFormat format,
                                         quint16 codePage, QString &noEntryReason)
{
    const std::unique_ptr<EventReader> events = makeEventReader(format);
    if (!events)
        return {};
    const bool unicode = reader.isUnicode();
    CodePageDecoder *decoder = unicode ? nullptr : CodePageDecoder::forCodePage(codePage);
    const auto *byteTable = decoder ? decoder->singleByteTable() : nullptr;
    QString decoded;
    QByteArray bytes;
    for (QStringView line; reader.readLine(line);) {
        if (unicode) {
            events->addLine(line);
            continue;
        }
        // A line of system code-page text holds one character a byte.
        decoded.resize(0); // keeps its capacity
        if (byteTable) {
            decoded.resize(line.size());
            auto *to = reinterpret_cast<char16_t *>(decoded.data());
            for (const QChar c : line)
                *to++ = (*byteTable)[quint8(SystemCodePage::byteFor(c.unicode()))];
        } else if (decoder) {
            decoder->appendDecodedSystemText(line, bytes, decoded);
        }
        events->addLine(decoded);
    }
    std::vector<TSubT> entries = OverlapFlattener::flatten(events->takeEvents());
    if (entries.empty())
        noEntryReason = events->noEventReason();
    return entries;
}
