#pragma once

#include <QStringView>
#include <QtGlobal>

// Reads an integer the way the program's text-to-integer conversion always has:
// optional leading spaces, an optional sign, then decimal digits, or hexadecimal
// digits after "$", "0x" or "0X"; nothing may follow. Decimal values must fit a
// signed 32-bit integer; hexadecimal ones may use all 32 bits.
bool ParseIntegerText(QStringView text, qint32 &value);
