#pragma once

#include <QString>
#include <QStringList>

// An INI file read and written key by key, as the system's private-profile
// services do: section and key names match without regard to case, values are
// taken as they stand (a path such as C:\Films\a.srt keeps its backslashes), and
// writing changes only the keys it writes, keeping every other line, section and
// comment. Saving replaces the file atomically.
class IniFile
{
public:
    static constexpr int MaxTextLength = 2047;

    // Reads the file; a missing file is an empty one.
    explicit IniFile(const QString &path);

    QString path() const { return m_path; }

    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal after "0x"; anything that is not a whole number
    // reads as def.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Writes the file through a temporary beside it, then renames it into place.
    bool save(QString *error = nullptr) const { return saveTo(m_path, error); }
    bool saveTo(const QString &path, QString *error = nullptr) const;

private:
    // Index of the line that holds the key in the section, or -1.
    qsizetype findKey(const QString &section, const QString &key, qsizetype *sectionEnd) const;
    qsizetype findSection(const QString &section) const;

    QString m_path;
    QStringList m_lines;
};
