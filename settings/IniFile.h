#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// An INI file read and written key by key, as the system's private-profile
// services do: section and key names match without regard to case, values are
// taken as they stand (a path such as C:\Films\a.srt keeps its backslashes), and
// writing changes only the keys it writes. Every line the program does not
// change goes back byte for byte as it was read, whatever its encoding; a file
// that began with a UTF-16 or UTF-8 byte-order mark keeps it and its encoding.
// Saving replaces the file atomically.
class IniFile
{
public:
    // Longer values read as missing: far beyond any path the system takes.
    static constexpr int MaxTextLength = 32767;

    enum class Status {
        Missing,    // no file: an empty one
        Read,       // read whole
        Unreadable, // exists but could not be read: empty, and never to be saved over
    };

    // Reads the file.
    explicit IniFile(const QString &path);

    QString path() const { return m_path; }
    Status status() const { return m_status; }
    // Why an existing file could not be read; empty otherwise.
    QString errorString() const { return m_error; }

    bool contains(const QString &section, const QString &key) const { return findKey(section, key, nullptr) >= 0; }
    QString readString(const QString &section, const QString &key, const QString &def) const;
    // Decimal, or hexadecimal after "0x"; anything that is not a whole number
    // reads as def.
    int readInteger(const QString &section, const QString &key, int def) const;
    bool readBool(const QString &section, const QString &key, bool def) const;

    // A value that holds a line break cannot be written as one line: false, and
    // the file is left as it was. A value with spaces at either end, or one in
    // matching quotes, is written in quotes so that it reads back unchanged.
    bool writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    // Writes the file through a temporary beside it, then renames it into place.
    bool save(QString *error = nullptr) const { return saveTo(m_path, error); }
    bool saveTo(const QString &path, QString *error = nullptr) const;

private:
    enum class Encoding { Bytes, Utf8Bom, Utf16LE, Utf16BE };

    // A line as a range of bytes, its line end included: in the file as read,
    // or (a negative size) in the bytes of lines the program wrote. Two numbers a
    // line keep a file of empty lines small in memory.
    struct Line
    {
        qint32 start = 0;
        qint32 size = 0;
    };

    void parse(QByteArray bytes);
    QByteArrayView bytesOf(Line line) const;
    qsizetype lineEndSize(QByteArrayView bytes) const;
    QString text(qsizetype at) const;
    static QString valueOf(const QString &line);
    bool mayOpenSection(qsizetype at) const;
    bool opensSection(qsizetype at, const QString &section) const;
    QByteArray encode(const QString &text) const;
    Line added(const QByteArray &bytes);
    void setLine(qsizetype at, const QString &text);
    void insertLine(qsizetype at, const QString &text);

    // Index of the line that holds the key in the section, or -1.
    qsizetype findKey(const QString &section, const QString &key, qsizetype *sectionEnd) const;
    qsizetype findSection(const QString &section) const;

    QString m_path;
    Status m_status = Status::Missing;
    QString m_error;
    Encoding m_encoding = Encoding::Bytes;
    QByteArray m_bom;
    QByteArray m_read;    // the file as read, without its byte-order mark
    QByteArray m_written; // lines the program wrote, encoded
    QByteArray m_newLineEnd = "\r\n"; // for lines the program adds: as the file's first line end
    QByteArray m_tail;       // an odd byte after the last UTF-16 character
    QList<Line> m_lines;
};
