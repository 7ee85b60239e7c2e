/*
 * Turns day fractions into clock text and reads the user's time separator off the system locale;
 * neither function keeps state.
 */
#include "playback/TimeText.h"

#include <QLocale>

#include <cmath>

QString FormatClockTime(TTime time, QChar separator)
{
    const qint64 msPerDay = qint64(MSecsPerDay);
    qint64 ms = qint64(std::floor(time * MSecsPerDay + 0.5));
    ms %= msPerDay;
    // The remainder keeps the sign of ms: -1000 ms is lifted to 86399000, which reads 23:59:59.
    if (ms < 0)
        ms += msPerDay;
    const qint64 seconds = ms / 1000;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(seconds / 3600) + separator + two(seconds / 60 % 60) + separator + two(seconds % 60);
}

QChar LocaleTimeSeparator()
{
    // Qt 6.4 has no separator of its own to ask for; read it off the format.
    const QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
    // Text before the hours, such as an AM/PM mark, is passed over.
    bool inHours = false;
    for (const QChar c : format) {
        if (c == u'h' || c == u'H')
            inHours = true;
        else if (c == u'm')
            break;
        else if (inHours)
            return c;
    }
    return QLatin1Char(':');
}
