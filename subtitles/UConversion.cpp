#include "subtitles/UConversion.h"

#include "subtitles/CodePageDecoder.h"

quint16 CharsetToCodePage(quint8 charset)
{
    switch (charset) {
    case 128: return 932;  // Shift-JIS
    case 129:              // Hangeul
    case 130: return 949;  // Johab reads as Hangeul
    case 134: return 936;  // GB2312
    case 136: return 950;  // Big5
    case 161: return 1253; // Greek
    case 162: return 1254; // Turkish
    case 163: return 1258; // Vietnamese
    case 177: return 1255; // Hebrew
    case 178: return 1256; // Arabic
    case 186: return 1257; // Baltic
    case 204: return 1251; // Russian
    case 222: return 874;  // Thai
    case 238: return 1250; // Eastern Europe
    default: return 1252;  // Western, default, symbol, Macintosh, OEM and the rest
    }
}

void AnsiToWideInCodePage(QByteArrayView bytes, quint16 codePage, QString &result)
{
    result.clear();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes = bytes.first(nul);
    if (bytes.isEmpty())
        return;
    if (CodePageDecoder *decoder = CodePageDecoder::forCodePage(codePage))
        decoder->appendDecoded(bytes, result);
}
