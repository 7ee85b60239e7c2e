#pragma once

#include "subtitles/LoadFailure.h"
#include "subtitles/TextDetection.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>

#include <array>
#include <optional>

// Reads a text file line by line, as the program has always split files into
// lines: a file that starts with EF BB BF is UTF-8, one that starts with FE FF is
// big-endian UTF-16 (FF FE little-endian: the SubRip reader refuses it, the
// other formats' readers take it), one whose bytes are valid UTF-8 with some
// non-ASCII byte is UTF-8 too, and anything else is in the system code page. Lines end at CR LF,
// LF or CR; a final line break adds no empty line; a NUL ends the text.
// The file is read in chunks, so a large file is never held whole in memory, and
// a line that spans many chunks is searched through once.
// Only regular files are read: a FIFO or a device could block for ever.
class TextLineReader
{
public:
    enum class Encoding { SystemCodePage, Utf8, Utf16BigEndian, Utf16LittleEndian };

    // Opens the file by its name as the system spells it (any bytes but NUL) and
    // finds its encoding. False when it is missing, not a regular file or cannot
    // be read; failure() then says which, and errorString() the system's reason.
    bool open(const QByteArray &systemName);

    // True when open() read the whole file: one of up to a megabyte, or a larger
    // one in UTF-8, which takes all of it to tell. Any other is read once, by its
    // lines.
    bool readThroughAtOpen() const { return m_readThrough; }

    // True when the whole file looks like little-endian UTF-16 text. Known at once
    // after readThroughAtOpen(); otherwise asked once the lines have been read,
    // and it reads through what they left (text after a NUL). False on a read
    // error too.
    bool looksLikeUtf16LittleEndian();

    // True when the lines are Unicode text as read, not system code-page bytes.
    bool isUnicode() const { return m_encoding != Encoding::SystemCodePage; }
    // True when the file starts with the little-endian UTF-16 mark FF FE.
    bool hasUtf16LittleEndianMark() const { return m_encoding == Encoding::Utf16LittleEndian; }

    // From the next line on, text in the system code page is decoded through
    // table, what each byte is in a code page of one byte a character, as it is
    // read, rather than given as a character a byte; text already read ahead is
    // decoded again where it lies. For a reader that parses decoded text.
    void decodeThrough(const std::array<char16_t, 256> &table);

    // The next line, or false at the end of the text or on a read error. The view
    // holds until the next call.
    bool readLine(QStringView &line);
    // Makes the next readLine() give the line it last gave once more, without a
    // copy. Only right after a readLine() that returned true.
    void unreadLine();

    bool failed() const { return !m_error.isEmpty(); }
    QString errorString() const { return m_error; }
    const LoadFailure &failure() const { return m_failure; }

private:
    bool openRegularFile(const QByteArray &systemName);
    bool fill();
    bool readChunk(char *buffer, qint64 &got);
    bool detectEncoding();
    void setReadError();

    QFile m_file;
    Encoding m_encoding = Encoding::SystemCodePage;
    Utf16LeEvidence m_evidence;
    qint64 m_readTo = 0;     // where in the file the next read starts
    qint64 m_evidenceTo = 0; // the file's bytes up to here are in m_evidence
    bool m_readThrough = false;
    std::optional<QStringDecoder> m_decoder;
    const std::array<char16_t, 256> *m_byteTable = nullptr; // see decodeThrough()
    QString m_text;            // decoded text not yet handed out
    qsizetype m_pos = 0;       // start of the next line in m_text
    qsizetype m_scanned = 0;   // m_text from m_pos up to here holds no line break
    qsizetype m_lineStart = 0; // where the line last given starts in m_text
    bool m_endOfText = false;  // no more bytes will be decoded
    bool m_skipLineFeed = false; // the last chunk ended in CR
    QString m_error;
    LoadFailure m_failure;
};
