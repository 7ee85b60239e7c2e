/*
 * Converts between UTF-16 text and Latin-1 bytes, through Qt's own converters except where a
 * caller's buffer is refilled.
 */
#include "basics/SystemCodePage.h"

namespace SystemCodePage {

QByteArray fromUnicode(QStringView text)
{
    // QString::toLatin1 also turns unmappable characters into '?'.
    return text.toLatin1();
}

void fromUnicode(QStringView text, QByteArray &bytes)
{
    // One byte for each UTF-16 unit, so a surrogate pair becomes two "?".
    bytes.resize(text.size());
    char *out = bytes.data();
    for (const QChar c : text)
        *out++ = byteFor(c.unicode());
}

QString toUnicode(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

void appendUnicode(QByteArrayView bytes, QString &text)
{
    text.append(QLatin1StringView(bytes.data(), bytes.size()));
}

} // namespace SystemCodePage
