/*
 * Looks a font charset number up in a fixed switch and converts the matching literal for the
 * caller.
 */
#include "subtitles/CharsetNames.h"

void CharsetDisplayName(quint8 charset, QString &name)
{
    const char16_t *text = nullptr;
    switch (charset) {
    case 0: text = u"Western"; break;
    case 1: text = u"Windows Default"; break;
    case 2: text = u"Symbol"; break;
    case 77: text = u"Macintosh"; break;
    case 128: text = u"Japanese"; break;
    // 129 and 130 share a name, as do 134 and 136, so names don't map back.
    case 129:
    case 130: text = u"Korean"; break;
    case 134:
    case 136: text = u"Chinese"; break;
    case 161: text = u"Greek"; break;
    case 162: text = u"Turkish"; break;
    case 163: text = u"Vietnamese"; break;
    case 177: text = u"Hebrew"; break;
    case 178: text = u"Arabic"; break;
    case 186: text = u"Baltic"; break;
    case 204: text = u"Cyrillic"; break;
    case 222: text = u"Thai"; break;
    case 238: text = u"Central European"; break;
    case 255: text = u"OEM/DOS"; break;
    // Returns before the assignment, since a null text would replace the caller's name with an
    // empty one.
    default: return;
    }
    name = QString::fromUtf16(text);
}
