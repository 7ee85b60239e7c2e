#pragma once

#include "settings/Hotkeys.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

// The subtitle font as the program keeps it: a face, a size in points, the
// charset that decides the code page, and two styles.
struct SubtitleFont
{
    QString name = QStringLiteral("Tahoma");
    int size = 22;
    quint8 charset = 1;
    bool bold = false;
    bool italic = false;

    bool operator==(const SubtitleFont &) const = default;
};

// The second file, shown above the first in another language (section
// "SecondFile"). With no file named the program is as it was without one.
struct SecondFileSettings
{
    static constexpr quint32 DefaultColour = 0xFFE680; // light yellow, 0xRRGGBB
    static constexpr int SmallestPercent = 10;
    static constexpr int LargestPercent = 100;

    QString fileName;
    // Its font: the subtitle font's ("Same as the first font"), or its own face
    // and charset below, which stay remembered while the first's is used.
    bool useFirstFont = true;
    QString fontName; // its own face; empty: the subtitle font's
    // Its own charset, which decodes its text; none: the subtitle font's.
    std::optional<quint8> charset;
    // Its letters' size, in percent of the subtitle font's.
    int sizePercent = 80;
    quint32 colour = DefaultColour;

    bool operator==(const SecondFileSettings &) const = default;

    // The charset its text is decoded in, beside a subtitle font of firstCharset.
    quint8 charsetBeside(quint8 firstCharset) const
    {
        return useFirstFont ? firstCharset : charset.value_or(firstCharset);
    }
};

// What the settings file remembers between runs.
struct SettingsValues
{
    int left = 0;
    int top = 0;
    QString fileName;
    SubtitleFont font;
    // Section "Band": the band shows only the outlined text over what lies below.
    bool seeThrough = false;
    SecondFileSettings second;
    // Section "Follow": whom a run follows. An MPRIS player's bus name after
    // "org.mpris.MediaPlayer2.", or mpv's socket; neither for the own clock.
    QString followPlayer;
    QString mpvSocket;
    // Section "SubtitleBeside": the subtitle file chosen for each film, as
    // system names (any bytes), the latest first, at most
    // MaxSubtitleChoices. In the file: "Choice1=FILM SUBTITLE", both
    // percent-encoded, so that no name can break a key or a line.
    static constexpr int MaxSubtitleChoices = 50;
    QList<std::pair<QByteArray, QByteArray>> subtitleChoices;
};

// The three addresses the program opens or fetches. Defaults here; section
// "Addresses" of the settings file may override them.
struct Addresses
{
    QString homePage = QStringLiteral("https://www.quorvaline.com/");
    QString downloads = QStringLiteral("https://www.quorvaline.com/download/");
    QString versionInfo = QStringLiteral("https://www.quorvaline.com/version.txt");
};

// "QuorvalineLt.ini" beside the executable. While that folder cannot be
// written, the same file in the per-user configuration folder takes its place.
// An installed copy (one whose folder is shared by the system, such as
// /usr/bin) always keeps the per-user file, even when that folder could be
// written: removing the package must leave nothing of the user's behind.
// Every key, with its section, type and bounds, is declared once, in a table
// that loading and saving both walk; the defaults are those of SettingsValues
// and Addresses above (the position's: centred on the primary screen).
class SettingsFile
{
public:
    static QString fileName() { return QStringLiteral("QuorvalineLt.ini"); }

    enum class Place { BesideExecutable, PerUser };

    SettingsFile(const QString &appDir, const QString &userDir, Place place = Place::BesideExecutable);

    // The file that is read and written: beside the executable, the per-user
    // one only while the executable's folder cannot be written and that file
    // exists; always the per-user one for an installed copy.
    QString readPath() const;

    // Values for a main window of outer size window, centred by default on the
    // primary screen; missing values, and values that are no number or out of
    // bounds, take their defaults. A file that exists but cannot be read gives
    // the defaults, and its path with the reason in unreadable.
    SettingsValues load(QRect primaryScreen, QSize window, QString *unreadable = nullptr) const;
    SettingsValues load(QSize screen, QSize window) const { return load(QRect(QPoint(), screen), window); }
    // The values of a missing file.
    static SettingsValues defaults(QRect primaryScreen, QSize window);
    Addresses addresses() const;
    // The run keys of section "Hotkeys".
    Hotkeys hotkeys() const;

    // Writes every key, keeping the rest of the file; the run keys as the file has
    // them, or with their defaults, so that the user finds them. False, with the
    // reason, when the file there cannot be read (it is left as it is), or when
    // neither place can be written. A text value that holds a line break is
    // recorded as its default.
    bool save(const SettingsValues &values, QString *error) const;

private:
    bool appFolderWritable() const;

    QString m_appDir;
    QString m_appPath;
    QString m_userDir;
    QString m_userPath;
    Place m_place;
};
