#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The code page in which text for a font charset is decoded.
quint16 CharsetToCodePage(quint8 charset);

// Decodes bytes, up to the first NUL, in a Windows code page. A code page that
// cannot be converted gives empty text.
void AnsiToWideInCodePage(QByteArrayView bytes, quint16 codePage, QString &result);

// True when the file holds little-endian UTF-16 text. A file that cannot be
// read gives false; reading it for real then reports the failure.
bool IsUnicodeTextFile(const QString &fileName);
