#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The code page in which text for a font charset is decoded.
quint16 CharsetToCodePage(quint8 charset);

// Decodes bytes, up to the first NUL, in a Windows code page. A code page that
// cannot be converted gives empty text.
void AnsiToWideInCodePage(QByteArrayView bytes, quint16 codePage, QString &result);
