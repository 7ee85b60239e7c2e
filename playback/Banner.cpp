/*
 * Decodes a stored promotion text through a QString.
 */
#include "playback/Banner.h"

#include "basics/SystemCodePage.h"

#include <QString>

QByteArray UnscrambleText(QByteArrayView stored)
{
    QString text;
    text.reserve(stored.size());
    // Through quint8, as char may be signed; byte 3 becomes 0xFFFC.
    for (const char c : stored)
        text += QChar(char16_t(quint8(c) - BannerTextOffset)); // wraps below 0
    return SystemCodePage::fromUnicode(text);
}
