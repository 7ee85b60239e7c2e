/*
 * Builds numbered SubRip cues from a fixed word list and a generator with a constant seed. Each
 * cue is put together as Unicode text, then encoded and written before the next begins, so memory
 * holds one cue and not the whole file.
 */
#include "Cp1251Subtitles.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QStringList>

namespace Cp1251Subtitles {

namespace {

QString timeCode(qint64 ms)
{
    // 3723004 ms gives 01:02:03,004.
    return QStringLiteral("%1:%2:%3,%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

bool write(const QString &path, int scale)
{
    const QStringList words = QStringLiteral(
        "мы пойдём домой сегодня вечером когда закончится этот долгий дождь и ветер утихнет "
        "над рекой где старый мост ещё стоит несмотря на годы время город свет")
                                  .split(u' ');
    // The order of the draws below shapes the file: one added, dropped or moved changes the text
    // after it.
    QRandomGenerator random(2013);
    QStringEncoder cp1251("windows-1251");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    qint64 ms = 1000;
    for (int n = 1; n <= CueCount; ++n) {
        QString cue = QStringLiteral("%1\r\n%2 --> %3\r\n")
                          .arg(n)
                          .arg(timeCode(ms), timeCode(ms + 2500));
        QString text;
        const int lines = 1 + int(random.bounded(3));
        for (int l = 0; l < lines; ++l) {
            QStringList line;
            const int count = 4 + int(random.bounded(5));
            for (int w = 0; w < count; ++w)
                line << words.at(random.bounded(words.size()));
            QString lineText = line.join(u' ');
            if (random.bounded(6) == 0)
                lineText = QStringLiteral("<i>%1</i>").arg(lineText);
            text += lineText + QStringLiteral("\r\n");
        }
        // The blank line that ends a cue comes after the repeats, which keeps them in one cue.
        cue += text.repeated(scale) + QStringLiteral("\r\n");
        // Starts are 3000 ms apart and a cue lasts 2500, which leaves 500 ms between cues.
        ms += 3000;
        if (file.write(cp1251.encode(cue)) < 0)
            return false;
    }
    return file.flush();
}

} // namespace Cp1251Subtitles
