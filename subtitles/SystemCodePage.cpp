/*
 * Turns UTF-16 text into Latin-1 bytes and back, one byte to a QChar; one above U+00FF becomes
 * '?', so it cannot be recovered.
 */
#include "subtitles/SystemCodePage.h"

namespace SystemCodePage {

QByteArray fromUnicode(QStringView text)
{
    // QString::toLatin1 also turns unmappable characters into '?'.
    return text.toLatin1();
}

void fromUnicode(QStringView text, QByteArray &bytes)
{
    bytes.resize(text.size());
    char *out = bytes.data();
    for (const QChar c : text)
        *out++ = c.unicode() < 0x100 ? char(c.unicode()) : '?';
}

QString toUnicode(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

} // namespace SystemCodePage
