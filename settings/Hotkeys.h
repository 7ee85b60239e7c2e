#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class IniFile;

// The run's commands that work anywhere while a run goes on, even while another
// program (the video player) has the keyboard focus.
enum class RunKey { PlayPause, Earlier, Later, PreviousCue, NextCue, SyncHere, Close };
inline constexpr int RunKeyCount = 7;

// A key with its modifiers, as Qt names it for shortcuts and as X names it (the
// keysym) for a grab.
struct KeyChord
{
    Qt::KeyboardModifiers modifiers;
    Qt::Key key = Qt::Key_unknown;
    quint32 keysym = 0;

    bool operator==(const KeyChord &) const = default;
};

// Reads "Ctrl+Alt+P", "ctrl + alt + comma", "Meta+F5", "Ctrl+Alt+[": modifiers
// Ctrl (Control), Shift, Alt and Meta (Super, Win), then one key named by its
// letter, digit, punctuation character or name (Comma, Period, BracketLeft,
// Space, Left, F1 ... F24, Pause, ...). Nothing when the text cannot be read, or
// when it names a typing key without Ctrl, Alt or Meta, which would take typing
// away from every other program. why says which.
std::optional<KeyChord> ParseKeyChord(const QString &text, QString *why = nullptr);

// The chord as the desktop portal's shortcuts take a preferred trigger:
// "CTRL+ALT+p", "LOGO+F8", modifiers in capitals and the key by its keysym name.
QString PortalTrigger(const KeyChord &chord);

// How the run keys reach the program while another program has the focus. On a
// Wayland session X11 grabs see only keys typed into X11 windows, even when the
// program itself runs through XWayland: there only the desktop portal helps.
enum class RunKeysWay { X11Grab, Portal, InsideOnly, None };
RunKeysWay ChooseRunKeysWay(const QString &qtPlatform, const QByteArray &waylandDisplay,
                            const QByteArray &sessionType, bool portalOffered);

// One run key in section "Hotkeys" of the settings file.
struct Hotkey
{
    RunKey which;
    QString name;        // the key in the file: "PlayPause", ...
    QString title;       // for the user: "Pause/Play", ...
    QString defaultText; // "Ctrl+Alt+P", ...
    QString text;        // as the file has it (the default when it has none)
    std::optional<KeyChord> chord; // nothing when empty (the key is off)
};

// The run keys as the settings file sets them. A text that cannot be read, or
// that names a chord the band keeps for itself or a key earlier in the table
// has, falls back to its default, or turns the key off when that default is
// taken too; problems says so in plain words. An empty text turns the key off.
struct Hotkeys
{
    std::array<Hotkey, RunKeyCount> keys;
    QStringList problems;

    static Hotkeys defaults();
    static Hotkeys read(const IniFile &ini);
    // Writes every key as read, so that the user finds them all in the file.
    void write(IniFile &ini) const;

    const Hotkey &operator[](RunKey which) const { return keys[std::size_t(which)]; }
};
