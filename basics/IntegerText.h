#pragma once

#include <QStringView>
#include <QtGlobal>

// Reads an integer the way the program's text-to-integer conversion always has:
// optional leading spaces, an optional sign, then decimal digits, or hexadecimal
// digits after "$", "0x" or "0X"; nothing may follow. Decimal values must fit a
// signed 32-bit integer; hexadecimal ones may use all 32 bits.
bool ParseIntegerText(QStringView text, qint32 &value);

// The value of a hexadecimal digit (0-9, a-f, A-F); -1 for any other character.
int HexDigitValue(char16_t c);
