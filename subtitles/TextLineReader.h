#pragma once

#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <optional>

// Reads a text file line by line, as the program has always split files into
// lines: a file that starts with EF BB BF is UTF-8, one that starts with FE FF is
// big-endian UTF-16, one whose bytes are valid UTF-8 with some non-ASCII byte is
// UTF-8 too, and anything else is in the system code page. Lines end at CR LF,
// LF or CR; a final line break adds no empty line; a NUL ends the text.
// The file is read in chunks, so a large file is never held whole in memory.
class TextLineReader
{
public:
    enum class Encoding { SystemCodePage, Utf8, Utf16BigEndian };

    // Opens the file and finds its encoding. False when it cannot be read;
    // errorString() then says why.
    bool open(const QString &fileName);

    // True when the lines are Unicode text as read, not system code-page bytes.
    bool isUnicode() const { return m_encoding != Encoding::SystemCodePage; }

    // The next line, or false at the end of the text or on a read error. The view
    // holds until the next call.
    bool readLine(QStringView &line);

    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }

private:
    bool fill();
    bool detectEncoding();
    void setReadError();

    QFile m_file;
    Encoding m_encoding = Encoding::SystemCodePage;
    std::optional<QStringDecoder> m_decoder;
    QString m_text;            // decoded text not yet handed out
    qsizetype m_pos = 0;       // start of the next line in m_text
    bool m_endOfText = false;  // no more bytes will be decoded
    bool m_skipLineFeed = false; // the last chunk ended in CR
    QString m_error;
};
