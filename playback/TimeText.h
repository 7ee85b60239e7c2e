#pragma once

#include "cues/TSubT.h"

#include <QChar>
#include <QString>

// "hh:mm:ss" of the time of day a day fraction stands for (whole days dropped),
// with separator in place of ":".
QString FormatClockTime(TTime time, QChar separator);

// The user's time separator: the character between hours and minutes in the
// locale's short time format.
QChar LocaleTimeSeparator();
