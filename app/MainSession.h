#pragma once

#include "settings/Settings.h"
#include "playback/PlaybackEngine.h"
#include "subtitles/SubtitleStore.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

// Where a subtitle file to load comes from: the open dialog, or the settings
// file at start-up. Only the first words of the failure message differ.
enum class LoadOrigin { Chosen, Recorded };

// What became of loading a subtitle file.
struct LoadOutcome
{
    enum Kind {
        Accepted,  // cues read; the list replaced
        NoCue,     // accepted by the reader, but no cue in it: the list is as it
                   // was, and for the window a failed open
        Refused,   // no such file, not a regular file, UTF-16 text, no line at all: nothing changed
        ReadError, // the file could not be read: nothing changed
    };
    Kind kind = Accepted;
    QString message; // for the user when not loaded
    // Accepted in place of a list read from another file: another film. The
    // same file read again (its name resolved, so that a link or a relative
    // name to it is the same file) is not, whatever it now holds; nor is the
    // first list, which has no film before it.
    bool otherFile = false;

    bool loaded() const { return kind == Accepted; }
};

// The start-number field's text, judged.
struct StartNumber
{
    QString error;       // the text is no integer: the message, and nothing else is decided
    QString text;        // what the field is to hold; differs from the text when it is replaced
    quint16 number = 0;  // modulo 65536, no greater than the number of cues
    QString timeText;    // the start time beside the field; empty while no list is loaded
};

// What Go hands to the engine: the start number as typed, not clamped (the
// engine starts a number past the list at its end), or why there is none.
struct GoStart
{
    std::optional<quint16> number;
    QString error;
};

// The main window's decisions, with no display: the cue list, the start-number
// rules, loading a subtitle file, the fonts, and the settings the window shows
// and writes back.
class MainSession
{
    SubtitleStore m_store; // first: the references below point into it
    SubtitleStore m_secondStore; // the second file's list; empty while there is none

public:
    explicit MainSession(QChar timeSeparator);
    ~MainSession();
    MainSession(const MainSession &) = delete;
    MainSession &operator=(const MainSession &) = delete;

    // The cue list and the playback fields the engine binds.
    SubtitleStore &store() { return m_store; }
    std::vector<TSubT> &Subt1 = m_store.Subt1;
    quint16 &Cnt1 = m_store.Cnt1;
    quint8 ShowTime1 = 0;
    QByteArray sss0;
    QByteArray sss1;

    SubtitleFont FontDialog1; // the font dialog's font: its charset decodes subtitles
    SubtitleFont PreviewFont; // the preview's font, which playback uses
    bool seeThrough = false;  // the band's look, kept with the settings
    SecondFileSettings secondFile; // the second file and its look, kept with the settings
    // Whom a run follows, kept with the settings: a player's bus name after
    // "org.mpris.MediaPlayer2.", or mpv's socket; neither for the own clock.
    QString followPlayer;
    QString mpvSocket;
    // The subtitle chosen for each film followed, kept with the settings.
    QList<std::pair<QByteArray, QByteArray>> subtitleChoices;

    QChar timeSeparator() const { return m_timeSeparator; }

    // Start-number rules for the text of the field.
    StartNumber startNumber(const QString &text) const;
    // The start controls are usable while a list is loaded.
    bool hasList() const { return Cnt1 > 0; }
    GoStart goStart(const QString &startText) const;

    // Loads path into the cue list, in the code page of FontDialog1's charset. A
    // path whose name is not valid UTF-8 reads with replacement characters; it
    // opens the file whose name reads so.
    LoadOutcome load(const QString &path, LoadOrigin origin);
    // The start field's text after an accepted load, given what it holds: another
    // film starts from its beginning, 0, since the old film's cue number means
    // nothing in it; otherwise the field keeps what it holds (an emptied one then
    // takes 1, as when typed empty).
    static QString startTextAfterLoad(const LoadOutcome &outcome, const QString &startText);
    // The first line says the load failed; the second names the file and the reason.
    static QString loadFailureMessage(LoadOrigin origin, const QString &path, const QString &reason);

    // The second file, shown above the first in another language: read by the
    // same reader into a list of its own, decoded in its own charset or the
    // font dialog's. A file that cannot be read, or holds no cue, empties that
    // list, and the first file plays alone; the message names the file.
    LoadOutcome loadSecond(const QString &path);
    void clearSecond();
    const std::vector<TSubT> &secondList() const { return m_secondStore.Subt1; }
    const quint16 &secondCount() const { return m_secondStore.Cnt1; }
    // The charset the second file is decoded in: its own font's, or the font
    // dialog's while it takes the first font.
    quint8 secondCharset() const { return secondFile.charsetBeside(FontDialog1.charset); }
    // Its font chosen: "Same as the first font", or a face and charset of its
    // own (both kept either way); the list is decoded again when its charset changes.
    void chooseSecondFont(const SecondFileSettings &choice);
    // The face the second file is drawn in: its own, or the band font's.
    static QString secondFace(const SecondFileSettings &second, const SubtitleFont &first);
    // What the second file's font button says of the choice, in its tip.
    static QString secondFontText(const SecondFileSettings &second, const SubtitleFont &first);
    // The folder the open dialog starts in for the text of the file field.
    static QString openFolder(const QString &fileText);

    // A font chosen in the dialog: the list is decoded again for its charset and
    // the preview takes it.
    void chooseFont(const SubtitleFont &font);
    // The font label; drawnFamily, when it is another family, is the one that
    // draws in place of a face this machine does not have.
    static QString fontLabelText(const SubtitleFont &font, const QString &drawnFamily = QString());
    static bool isSubstitute(const SubtitleFont &font, const QString &drawnFamily);
    // Whether a key press types a character for the start field's filter.
    // Delete, the arrows, Home and End edit; only Delete carries text (0x7f).
    static bool isTypedCharacter(int key, const QString &text);
    // When no program opens a web page: the address, to be copied.
    static QString noBrowserMessage(const QString &address);
    // When no program opens the help file: its path, to be opened by hand.
    static QString noHelpViewerMessage(const QString &path);

    void setSettingsFile(const SettingsFile &settings);
    const Addresses &addresses() const { return m_addresses; }
    // LoadSettings: the values for a window of outer size window, centred on
    // the primary screen by default; a recorded place whose title bar lies on
    // none of screens is replaced by the centred one. The fonts take the
    // recorded font; the caller shows the rest.
    SettingsValues loadSettings(QRect primaryScreen, const QList<QRect> &screens, QSize window);
    // The run keys, as loadSettings read them.
    const Hotkeys &hotkeys() const { return m_hotkeys; }
    // SaveSettings: the window's place and file field, with the preview font.
    // False, with the message for the user, when the file cannot be written, or
    // could not be read at start-up (it is then never written over).
    bool saveSettings(QPoint topLeft, const QString &fileText, QString *message) const;

    // What a run reads of the session, with the overlay's menu flag.
    PlaybackState playbackState(const bool &isMenuOpen);

private:
    QByteArray m_listFile; // the system's resolved name of the file the list came from
    std::unique_ptr<SettingsFile> m_settings;
    QString m_settingsUnreadable; // why the file could not be read at start-up
    Addresses m_addresses;
    Hotkeys m_hotkeys = Hotkeys::defaults();
    QChar m_timeSeparator;
};
