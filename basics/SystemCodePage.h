#pragma once

#include <QByteArray>
#include <QString>

// The system's code page for non-Unicode text. This platform has none, so it is
// ISO-8859-1: bytes and characters correspond one to one, and a file's bytes
// survive the trip to text and back for re-decoding in another code page.
namespace SystemCodePage {

// The byte a character becomes; one the code page cannot hold becomes "?".
inline char byteFor(char16_t c)
{
    return c < 0x100 ? char(c) : '?';
}

// Text to bytes; a character the code page cannot hold becomes "?".
QByteArray fromUnicode(QStringView text);
// The same into a buffer that keeps its capacity from one call to the next.
void fromUnicode(QStringView text, QByteArray &bytes);

// Bytes to text, one character a byte.
QString toUnicode(QByteArrayView bytes);
// The same onto the end of text.
void appendUnicode(QByteArrayView bytes, QString &text);

} // namespace SystemCodePage
