#include "subtitles/SystemCodePage.h"

namespace SystemCodePage {

QByteArray fromUnicode(QStringView text)
{
    // QString::toLatin1 also turns unmappable characters into '?'.
    return text.toLatin1();
}

QString toUnicode(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes);
}

} // namespace SystemCodePage
