/*
 * Builds display labels and resolves a typed name to an index in the same list. Labels start as
 * bare names and grow only where they clash, first by a title and then by a bus name, with case
 * ignored when clashes are counted. Matching walks the list once, stops at the first fitting
 * player that plays, and otherwise falls back on the first that fitted.
 */
#include "follow/PlayerChoice.h"

#include <QHash>

namespace PlayerChoice {

namespace {

QString nameOf(const FoundPlayer &player)
{
    return player.identity.isEmpty() ? player.shortName() : player.identity;
}

// Whether each text is shared, without regard to case.
QList<bool> shared(const QStringList &texts)
{
    QHash<QString, int> counts;
    for (const QString &text : texts)
        ++counts[text.toCaseFolded()];
    QList<bool> result;
    for (const QString &text : texts)
        result << (counts.value(text.toCaseFolded()) > 1);
    return result;
}

} // namespace

QStringList labels(const QList<FoundPlayer> &players)
{
    QStringList texts;
    for (const FoundPlayer &player : players)
        texts << nameOf(player);
    const QList<bool> sameName = shared(texts);
    for (qsizetype i = 0; i < players.size(); ++i) {
        if (sameName[i] && !players[i].title.isEmpty())
            texts[i] = QStringLiteral("%1: %2").arg(texts[i], players[i].title);
    }
    // Counted afresh, since the titles may have told players apart: two named "mpv" showing A and
    // B are now unique, while two both showing A still clash.
    const QList<bool> sameLabel = shared(texts);
    for (qsizetype i = 0; i < players.size(); ++i) {
        if (sameLabel[i])
            texts[i] = QStringLiteral("%1 (%2)").arg(texts[i], players[i].shortName());
    }
    return texts;
}

int match(const QString &name, const QList<FoundPlayer> &players)
{
    const auto fits = [&name](const FoundPlayer &player) {
        if (name.isEmpty())
            return true;
        const QString bus = player.shortName();
        // The dot test keeps "chrom" from fitting "chromium.instance42", and the size test before
        // it keeps the index in range.
        return bus.compare(name, Qt::CaseInsensitive) == 0
               || (bus.startsWith(name, Qt::CaseInsensitive) && bus.size() > name.size()
                   && bus[name.size()] == u'.')
               || (!player.identity.isEmpty() && player.identity.compare(name, Qt::CaseInsensitive) == 0);
    };
    int first = -1;
    for (int i = 0; i < int(players.size()); ++i) {
        if (!fits(players[i]))
            continue;
        if (players[i].status == PlayerStatus::Playing)
            return i;
        if (first < 0)
            first = i;
    }
    // With no name, only one that plays will do.
    return name.isEmpty() ? -1 : first;
}

} // namespace PlayerChoice
