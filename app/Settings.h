#pragma once

#include "app/Hotkeys.h"

#include <QSize>
#include <QString>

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

// What the settings file remembers between runs.
struct SettingsValues
{
    int left = 0;
    int top = 0;
    QString fileName;
    SubtitleFont font;
    // Section "Band": the band shows only the outlined text over what lies below.
    bool seeThrough = false;
};

// The three addresses the program opens or fetches. Defaults here; section
// "Addresses" of the settings file may override them.
struct Addresses
{
    QString homePage = QStringLiteral("https://www.quorvaline.com/");
    QString downloads = QStringLiteral("https://www.quorvaline.com/download/");
    QString versionInfo = QStringLiteral("https://www.quorvaline.com/version.txt");
};

// "QuorvalineLt.ini" beside the executable. When that folder cannot be written,
// the same file in the per-user configuration folder takes its place, and is
// read from there whenever it exists.
class SettingsFile
{
public:
    static QString fileName() { return QStringLiteral("QuorvalineLt.ini"); }

    SettingsFile(const QString &appDir, const QString &userDir);

    // The file that is read: the per-user one when it exists.
    QString readPath() const;

    // Values for a main window of outer size window on a screen of size screen;
    // missing or unreadable values take their defaults.
    SettingsValues load(QSize screen, QSize window) const;
    Addresses addresses() const;
    // The run keys of section "Hotkeys".
    Hotkeys hotkeys() const;

    // Writes every key, keeping the rest of the file. The run keys are written
    // as the file has them, or with their defaults, so that the user finds them. False, with the reason,
    // when neither place can be written.
    bool save(const SettingsValues &values, QString *error) const;

private:
    QString m_appPath;
    QString m_userDir;
    QString m_userPath;
};
