/*
 * Builds the one-line texts that tell the user where the subtitles stand after a sync. Offsets
 * come in as fractions of a day and are rounded to tenths of a second before anything is decided
 * or printed; rates are named through PresetOfRate where they match. The two-file notices are put
 * together from the same offset and rate pieces.
 */
#include "playback/SyncNotice.h"

#include "playback/RatePreset.h"

#include <QStringList>

#include <cmath>

namespace {

qint64 tenthsOf(TTime offset)
{
    // A day has 864000 tenths of a second; 0.04 s rounds to 0 and so reads "0.0 s" without a sign.
    return qint64(std::llround(offset * 864000.0));
}

// "+1.3 s", "-0.5 s", "0.0 s".
QString SecondsText(TTime offset)
{
    const qint64 tenths = tenthsOf(offset);
    // The sign is added apart because -5 / 10 is 0, which would lose the minus of "-0.5 s".
    const QString magnitude = QStringLiteral("%1.%2").arg(std::abs(tenths) / 10).arg(std::abs(tenths) % 10);
    const QString sign = tenths > 0 ? QStringLiteral("+") : tenths < 0 ? QStringLiteral("-") : QString();
    return sign + magnitude + QStringLiteral(" s");
}

} // namespace

QString OffsetText(TTime offset)
{
    return QStringLiteral("Subtitles ") + SecondsText(offset);
}

QString RateText(double rate)
{
    QString name;
    if (const auto preset = PresetOfRate(rate)) {
        name = RatePresetName(*preset);
    } else {
        name = QStringLiteral("fitted");
        // A fitted rate very close to a preset names it, so the user learns what
        // the file is. The presets lie at least 0.1% apart.
        for (RatePreset p : AllRatePresets) {
            // The limit is under half the gap between presets, so one name at most is added:
            // 1.0425 is 0.02% from 23.976 -> 25 but 0.08% from 24 -> 25.
            if (p != RatePreset::Same && std::abs(rate / RateOf(p) - 1) < 0.0004)
                name += QStringLiteral(", about ") + RatePresetName(p);
        }
    }
    return QStringLiteral("Rate x") + QString::number(rate, 'f', 4) + QStringLiteral(" (") + name
           + QStringLiteral(")");
}

QString SyncNotice(TTime offset, double rate)
{
    return OffsetText(offset) + QStringLiteral("   ") + RateText(rate);
}

QString BothFilesNotice(TTime offset, double rate, TTime secondOffset, std::optional<double> secondRate)
{
    QStringList second;
    // Tested after rounding, so an offset that would read "0.0 s" is left out.
    if (tenthsOf(secondOffset) != 0)
        second << SecondsText(secondOffset);
    if (secondRate)
        second << RateText(*secondRate);
    QString text = QStringLiteral("Both files: ") + SyncNotice(offset, rate);
    if (!second.isEmpty())
        text += QStringLiteral("   Second file ") + second.join(QStringLiteral(", "));
    return text;
}

QString SecondFileOnlyNotice(TTime secondOffset, std::optional<double> secondRate)
{
    QString text = QStringLiteral("Second file only: ") + SecondsText(secondOffset) + QStringLiteral(" against the first");
    if (secondRate)
        text += QStringLiteral("   ") + RateText(*secondRate);
    return text;
}
