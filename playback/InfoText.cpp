/*
 * Formats the cue number and computes the run time.
 */
#include "playback/InfoText.h"

QString CueNumberText(quint16 cur)
{
    // cur is 0-based: 8 shows as #9.
    const int spaces = cur < 9 ? 3 : cur < 99 ? 2 : cur < 999 ? 1 : 0;
    return QString(spaces, u' ') + u'#' + QString::number(int(cur) + 1);
}

TTime RunTime(TTime tm, TTime PsTm, TTime now)
{
    return (PsTm != 0 ? PsTm : now) - tm;
}
