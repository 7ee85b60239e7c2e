/*
 * Turns key texts such as "Ctrl+Alt+P" into chords and settles which chord each run key gets.
 * ParseKeyChord splits a text and looks its parts up through modifierNamed and keyNamed; the
 * defaults, the settings and the band's fixed keys all pass through it. Hotkeys::read starts from
 * defaults(), tries the texts in the settings and then hands out fallbacks, checking each
 * candidate against the band and the keys already set. PortalTrigger goes the other way, from
 * chord to text, and ChooseRunKeysWay decides from session facts that its caller passes in.
 */
#include "settings/Hotkeys.h"

#include "settings/BandKeys.h"
#include "settings/IniFile.h"

namespace {

const QString Section = QStringLiteral("Hotkeys");

// name is null in the entries that keyNamed computes for letters, digits and function keys; only
// rows of Named carry one.
struct KeyName
{
    const char *name;
    Qt::Key key;
    quint32 keysym; // X keysym
};

// Named keys beyond letters, digits and function keys. Keysyms as X defines them.
constexpr KeyName Named[] = {
    {"Space", Qt::Key_Space, 0x20},          {"Comma", Qt::Key_Comma, 0x2c},
    {"Period", Qt::Key_Period, 0x2e},        {"Minus", Qt::Key_Minus, 0x2d},
    {"Equal", Qt::Key_Equal, 0x3d},          {"Slash", Qt::Key_Slash, 0x2f},
    {"Backslash", Qt::Key_Backslash, 0x5c},  {"Semicolon", Qt::Key_Semicolon, 0x3b},
    {"Apostrophe", Qt::Key_Apostrophe, 0x27}, {"Grave", Qt::Key_QuoteLeft, 0x60},
    {"BracketLeft", Qt::Key_BracketLeft, 0x5b}, {"BracketRight", Qt::Key_BracketRight, 0x5d},
    {"Left", Qt::Key_Left, 0xff51},          {"Up", Qt::Key_Up, 0xff52},
    {"Right", Qt::Key_Right, 0xff53},        {"Down", Qt::Key_Down, 0xff54},
    {"PageUp", Qt::Key_PageUp, 0xff55},      {"PageDown", Qt::Key_PageDown, 0xff56},
    {"Home", Qt::Key_Home, 0xff50},          {"End", Qt::Key_End, 0xff57},
    {"Insert", Qt::Key_Insert, 0xff63},      {"Delete", Qt::Key_Delete, 0xffff},
    {"Pause", Qt::Key_Pause, 0xff13},        {"Escape", Qt::Key_Escape, 0xff1b},
    {"Return", Qt::Key_Return, 0xff0d},      {"Tab", Qt::Key_Tab, 0xff09},
    {"Backspace", Qt::Key_Backspace, 0xff08},
};

std::optional<KeyName> keyNamed(const QString &name)
{
    if (name.size() == 1) {
        const char16_t c = name.front().toUpper().unicode();
        // Letters get the lowercase keysym whatever case was typed: "P" and "p" both give
        // Qt::Key_P and 0x70, so the two spellings make equal chords.
        if (c >= u'A' && c <= u'Z')
            return KeyName{nullptr, Qt::Key(Qt::Key_A + (c - u'A')), quint32(u'a' + (c - u'A'))};
        if (c >= u'0' && c <= u'9')
            return KeyName{nullptr, Qt::Key(Qt::Key_0 + (c - u'0')), quint32(c)};
        // For punctuation the keysym equals the character code, so "[" (0x5b) finds BracketLeft
        // without a table of its own.
        for (const KeyName &k : Named) {
            if (k.keysym == c)
                return k;
        }
        return std::nullopt;
    }
    if (name.size() >= 2 && name.size() <= 3 && name.front().toUpper() == u'F') {
        bool ok = false;
        const int n = name.mid(1).toInt(&ok);
        // The check for a leading zero refuses "F01", which toInt would read as 1. "F12" gives n =
        // 12 and the keysym 0xffbe + 11 = 0xffc9.
        if (ok && n >= 1 && n <= 24 && name.at(1) != u'0')
            return KeyName{nullptr, Qt::Key(Qt::Key_F1 + n - 1), quint32(0xffbe + n - 1)};
        // No name in Named is an F with one or two characters after it, so giving up here hides
        // none of them.
        return std::nullopt;
    }
    for (const KeyName &k : Named) {
        if (name.compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k;
    }
    return std::nullopt;
}

std::optional<Qt::KeyboardModifier> modifierNamed(const QString &name)
{
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Ctrl") || is("Control"))
        return Qt::ControlModifier;
    if (is("Shift"))
        return Qt::ShiftModifier;
    if (is("Alt"))
        return Qt::AltModifier;
    if (is("Meta") || is("Super") || is("Win"))
        return Qt::MetaModifier;
    return std::nullopt;
}

// Keys that type nothing may stand alone.
bool typesNothing(Qt::Key key)
{
    // Qt numbers F1 to F24 without a gap, which keyNamed relies on too.
    return (key >= Qt::Key_F1 && key <= Qt::Key_F24) || key == Qt::Key_Pause;
}

// read() dereferences the parsed text without a check, so each row needs a readable one. name is
// also the key in the settings file: after a rename, entries under the old name are no longer
// read.
struct Default
{
    RunKey which;
    const char *name;
    const char *title;
    const char *text;
};

// Ctrl+Alt with a key that desktops leave free: their own Ctrl+Alt bindings are
// on T, L, D, Delete, Backspace, the arrows and the function keys.
constexpr Default Defaults[RunKeyCount] = {
    {RunKey::PlayPause, "PlayPause", "Pause/Play", "Ctrl+Alt+P"},
    {RunKey::Earlier, "Earlier", "Earlier by 0.1 s", "Ctrl+Alt+Comma"},
    {RunKey::Later, "Later", "Later by 0.1 s", "Ctrl+Alt+Period"},
    {RunKey::PreviousCue, "PreviousCue", "Previous cue", "Ctrl+Alt+BracketLeft"},
    {RunKey::NextCue, "NextCue", "Next cue", "Ctrl+Alt+BracketRight"},
    {RunKey::SyncHere, "SyncHere", "Sync here", "Ctrl+Alt+S"},
    {RunKey::Close, "Close", "Close the run", "Ctrl+Alt+X"},
};

// Keysym names where they differ from the names above.
constexpr std::pair<quint32, const char *> KeysymNames[] = {
    {0x20, "space"},        {0x2c, "comma"},     {0x2e, "period"},    {0x2d, "minus"},
    {0x3d, "equal"},        {0x2f, "slash"},     {0x5c, "backslash"}, {0x3b, "semicolon"},
    {0x27, "apostrophe"},   {0x60, "grave"},     {0x5b, "bracketleft"}, {0x5d, "bracketright"},
    {0xff55, "Prior"},      {0xff56, "Next"},    {0xff08, "BackSpace"},
};

// KeysymNames comes first because Named, asked last, would give the spelling used in the settings:
// "PageUp" where the keysym is called "Prior". An unknown keysym gives an empty string.
QString keysymName(quint32 keysym)
{
    for (const auto &[sym, name] : KeysymNames) {
        if (sym == keysym)
            return QString::fromLatin1(name);
    }
    if ((keysym >= u'a' && keysym <= u'z') || (keysym >= u'0' && keysym <= u'9'))
        return QString(QChar(char16_t(keysym)));
    if (keysym >= 0xffbe && keysym <= 0xffbe + 23)
        return QStringLiteral("F%1").arg(keysym - 0xffbe + 1);
    for (const KeyName &k : Named) {
        if (k.keysym == keysym)
            return QString::fromLatin1(k.name);
    }
    return QString();
}

} // namespace

// The modifiers come out in a fixed order however the user wrote them: "Shift+Ctrl+A" gives
// "CTRL+SHIFT+a".
QString PortalTrigger(const KeyChord &chord)
{
    QStringList parts;
    if (chord.modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (chord.modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (chord.modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (chord.modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    parts << keysymName(chord.keysym);
    return parts.join(u'+');
}

// Every part but the last must be a modifier, and the last must be a key. why is written only on
// failure.
std::optional<KeyChord> ParseKeyChord(const QString &text, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // "Ctrl++" would be a plus key: not one of ours, so plain splitting will do.
    const QStringList parts = text.split(u'+');
    KeyChord chord;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString part = parts[i].trimmed();
        // An empty text fails here as well, since split gives one empty part for it. The loop
        // therefore runs at least once, and chord.key is set whenever it ends normally.
        if (part.isEmpty())
            return fail(QStringLiteral("a part between two + is missing"));
        if (i + 1 < parts.size()) {
            const auto modifier = modifierNamed(part);
            if (!modifier)
                return fail(QStringLiteral("\"%1\" is not Ctrl, Shift, Alt or Meta").arg(part));
            // A modifier named twice only sets its flag again: "Ctrl+Control+P" equals "Ctrl+P".
            chord.modifiers |= *modifier;
            continue;
        }
        const auto key = keyNamed(part);
        // In "Ctrl+Alt" the last part is itself a modifier, so the reason is the missing key and
        // not an unknown name.
        if (!key)
            return fail(modifierNamed(part) ? QStringLiteral("it has no key after the modifiers")
                                            : QStringLiteral("\"%1\" is not a key name").arg(part));
        chord.key = key->key;
        chord.keysym = key->keysym;
    }
    // Shift does not count, as a letter with Shift still types: "Shift+A" is refused, while
    // "Shift+F5" passes.
    const Qt::KeyboardModifiers commanding = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(chord.modifiers & commanding) && !typesNothing(chord.key))
        return fail(QStringLiteral("without Ctrl, Alt or Meta it would take that key from every program"));
    return chord;
}

Hotkeys Hotkeys::defaults()
{
    Hotkeys h;
    for (const Default &d : Defaults) {
        // Placed by the enum's value, as operator[] looks it up. read() walks keys in this order,
        // so the order of RunKey decides which of two keys wins a chord.
        Hotkey &k = h.keys[std::size_t(d.which)];
        k.which = d.which;
        k.name = QString::fromLatin1(d.name);
        k.title = QString::fromLatin1(d.title);
        k.defaultText = k.text = QString::fromLatin1(d.text);
        k.chord = ParseKeyChord(k.text);
    }
    return h;
}

// Works in two passes so that a fallback cannot take a chord from a key whose own text names it.
// If the text of PlayPause is unreadable and Later is set to "Ctrl+Alt+P", Later gets that chord
// in the first pass; PlayPause then finds its default taken and is off.
Hotkeys Hotkeys::read(const IniFile &ini)
{
    Hotkeys h = defaults();
    // Who keeps chord already, in words, or nothing when it is free.
    const auto keeper = [&h](const KeyChord &chord) -> QString {
        if (const std::optional<QString> band = BandKeyOn(chord))
            return QStringLiteral("the band keeps it for %1").arg(*band);
        for (const Hotkey &k : h.keys) {
            // An empty optional never equals a chord, so keys that are off or not yet settled are
            // passed over.
            if (k.chord == chord)
                return QStringLiteral("%1 keeps it").arg(k.title);
        }
        return QString();
    };
    // First every key's own text, in the order of the table: of two keys on one
    // chord the earlier keeps it.
    std::array<QString, RunKeyCount> why; // why a key's own text cannot be used
    // defaults() has filled the chords in. Left there, a key's default would be found by keeper
    // and the key would seem to be taken by itself.
    for (Hotkey &k : h.keys)
        k.chord.reset();
    for (std::size_t i = 0; i < h.keys.size(); ++i) {
        Hotkey &k = h.keys[i];
        k.text = ini.readString(Section, k.name, k.defaultText);
        // why[i] stays empty here, so the second pass skips the key and reports no problem.
        if (k.text.trimmed().isEmpty())
            continue; // turned off
        const std::optional<KeyChord> chord = ParseKeyChord(k.text, &why[i]);
        // From here an empty why[i] means that the chord is readable and free; otherwise it holds
        // the parser's reason or the keeper's.
        if (chord)
            why[i] = keeper(*chord);
        if (why[i].isEmpty())
            k.chord = chord;
    }
    // Then the defaults of the keys that cannot have their own: a default goes
    // only to a chord no key has taken.
    for (std::size_t i = 0; i < h.keys.size(); ++i) {
        if (why[i].isEmpty())
            continue;
        Hotkey &k = h.keys[i];
        const KeyChord fallback = *ParseKeyChord(k.defaultText);
        const QString taken = keeper(fallback);
        const QString problem = QStringLiteral("%1: \"%2\" cannot be used (%3)").arg(k.title, k.text, why[i]);
        if (taken.isEmpty()) {
            k.chord = fallback;
            h.problems << problem + QStringLiteral("; %1 is used instead.").arg(k.defaultText);
        } else if (ParseKeyChord(k.text) == fallback) {
            // The key's own text already was its default, so the message does not name it twice.
            // With PlayPause set to "Ctrl+Alt+Comma", Earlier ends here if it still has its
            // default text.
            h.problems << problem + QStringLiteral(", so the key is off.");
        } else {
            h.problems << problem + QStringLiteral("; its default %1 is taken as well (%2), so the key is off.")
                                        .arg(k.defaultText, taken);
        }
    }
    return h;
}

void Hotkeys::write(IniFile &ini) const
{
    // Writes the text and not the chord in force, so a key that fell back or went off keeps the
    // text its problem was reported for.
    for (const Hotkey &k : keys)
        ini.writeString(Section, k.name, k.text);
}

RunKeysWay ChooseRunKeysWay(const QString &qtPlatform, const QByteArray &waylandDisplay,
                            const QByteArray &sessionType, bool portalOffered)
{
    // Asked before "xcb", because under XWayland the Qt platform is "xcb" as well. One of the
    // three signs is enough.
    const bool waylandSession =
        !waylandDisplay.isEmpty() || sessionType == "wayland" || qtPlatform.startsWith(QLatin1String("wayland"));
    if (waylandSession)
        return portalOffered ? RunKeysWay::Portal : RunKeysWay::InsideOnly;
    if (qtPlatform == QLatin1String("xcb"))
        return RunKeysWay::X11Grab;
    return RunKeysWay::None; // no desktop to speak of, as the offscreen platform of the tests
}
