#pragma once

#include "formats/EventReader.h"

#include <QStringList>
#include <QtMath>

#include <vector>

// Events and entries as the format tests compare them, one line each:
// "show-hide styles 'text'", the times in milliseconds, the styles as the
// letters of bold, italic, underline and strike-out ("-" for none) and each line
// break LF CR as "|".
namespace EventDescription {

inline QString line(TTime show, TTime hide, TFontStyles style, QString text)
{
    QString styles;
    const char *letters = "bius";
    for (int bit = 0; bit < 4; ++bit) {
        if (style & (1 << bit))
            styles += QLatin1Char(letters[bit]);
    }
    return QStringLiteral("%1-%2 %3 '%4'")
        .arg(qRound64(show * MSecsPerDay))
        .arg(qRound64(hide * MSecsPerDay))
        .arg(styles.isEmpty() ? QStringLiteral("-") : styles,
             text.replace(QStringLiteral("\n\r"), QStringLiteral("|")));
}

inline QStringList ofEvents(const std::vector<TimedEvent> &events)
{
    QStringList out;
    for (const TimedEvent &event : events)
        out << line(event.Show, event.Hide, event.Style, event.Text);
    return out;
}

inline QStringList ofEntries(const std::vector<TSubT> &entries)
{
    QStringList out;
    for (const TSubT &entry : entries)
        out << line(entry.Show, entry.Hide, entry.Style, entry.Text);
    return out;
}

// Feeds the lines of text (split at LF) to reader and takes its events.
inline std::vector<TimedEvent> read(EventReader &reader, const QString &text)
{
    for (const QString &textLine : text.split(u'\n'))
        reader.addLine(textLine);
    return reader.takeEvents();
}

} // namespace EventDescription
