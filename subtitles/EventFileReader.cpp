#include "subtitles/EventFileReader.h"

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
    CodePageDecoder *decoder = reader.isUnicode() ? nullptr : CodePageDecoder::forCodePage(codePage);
    // A code page of one byte a character the line reader decodes as it reads.
    if (decoder && decoder->singleByteTable()) {
        reader.decodeThrough(*decoder->singleByteTable());
        decoder = nullptr;
    }
    QString decoded;
    QByteArray bytes;
    for (QStringView line; reader.readLine(line);) {
        if (!decoder) {
            events->addLine(line);
            continue;
        }
        // A line of system code-page text holds one character a byte.
        decoded.resize(0); // keeps its capacity
        decoder->appendDecodedSystemText(line, bytes, decoded);
        events->addLine(decoded);
    }
    std::vector<TSubT> entries = OverlapFlattener::flatten(events->takeEvents());
    if (entries.empty())
        noEntryReason = events->noEventReason();
    // The events grew by doubling, and overlaps were given room for as many
    // entries again: the list gives back what it does not fill, as a SubRip
    // list does, unless it is under a 64th of it. Only the entries move, not
    // their texts.
    if (entries.capacity() - entries.size() > entries.size() / 64)
        entries.shrink_to_fit();
    return entries;
}
