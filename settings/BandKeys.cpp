/*
 * Keeps the band's fixed shortcuts in one table of texts and answers from it both ways: which keys
 * a command has, and which command holds a given chord. Both lookups parse the texts anew through
 * ParseKeyChord.
 */
#include "settings/BandKeys.h"

namespace {

struct Fixed
{
    BandKey which;
    const char *text;
    const char *title;
};

// The one-second steps move the subtitles as the offset's sign does: minus and plus.
constexpr Fixed Table[] = {
    {BandKey::PausePlay, "Ctrl+P", "Pause/Play"},
    {BandKey::Borders, "Ctrl+B", "Show borders"},
    {BandKey::Close, "Ctrl+C", "Close"},
    {BandKey::EarlierBySecond, "Ctrl+Alt+Minus", "Earlier by 1 s"},
    {BandKey::LaterBySecond, "Ctrl+Alt+Equal", "Later by 1 s"},
};

KeyChord chordOf(const Fixed &fixed)
{
    // Dereferenced without a check, so each text in Table must be one that ParseKeyChord accepts.
    return *ParseKeyChord(QString::fromLatin1(fixed.text));
}

} // namespace

QKeyCombination BandKeyCombination(BandKey which)
{
    for (const Fixed &fixed : Table) {
        if (fixed.which == which) {
            const KeyChord chord = chordOf(fixed);
            return QKeyCombination(chord.modifiers, chord.key);
        }
    }
    return QKeyCombination();
}

std::optional<QString> BandKeyOn(const KeyChord &chord)
{
    for (const Fixed &fixed : Table) {
        if (chordOf(fixed) == chord)
            return QString::fromLatin1(fixed.title);
    }
    return std::nullopt;
}
