#include "subtitles/TextLineReader.h"

#include "basics/RegularFile.h"
#include "basics/SystemCodePage.h"
#include "basics/Utf16Search.h"
#include "subtitles/TextDetection.h"

#include <cstring>

namespace {

constexpr qint64 ChunkSize = 64 * 1024;
// Files up to this size (nearly every subtitle file) are read twice.
constexpr qint64 ReadThroughUpTo = 1024 * 1024;

} // namespace

bool TextLineReader::open(const QByteArray &systemName)
{
    return openRegularFile(systemName) && detectEncoding();
}

bool TextLineReader::openRegularFile(const QByteArray &systemName)
{
    const RegularFileOpen opened = OpenRegularFile(systemName, m_file);
    switch (opened.result) {
    case RegularFileOpen::Result::Opened:
        return true;
    case RegularFileOpen::Result::Missing:
        m_failure = {LoadFailure::Kind::Missing, opened.detail};
        return false;
    case RegularFileOpen::Result::NotRegularFile:
        m_failure = {LoadFailure::Kind::NotRegularFile, opened.detail};
        m_error = m_failure.text();
        return false;
    case RegularFileOpen::Result::Unreadable:
        m_failure = {LoadFailure::Kind::Unreadable, opened.detail};
        m_error = opened.detail;
        return false;
    }
    return false;
}

bool TextLineReader::detectEncoding()
{
    char mark[3] = {0, 0, 0};
    const qint64 markSize = m_file.peek(mark, 3);
    if (markSize < 0) {
        setReadError();
        return false;
    }
    qint64 textStart = 0;
    if (markSize == 3 && quint8(mark[0]) == 0xEF && quint8(mark[1]) == 0xBB
        && quint8(mark[2]) == 0xBF) {
        m_encoding = Encoding::Utf8;
        textStart = 3;
    } else if (markSize >= 2 && quint8(mark[0]) == 0xFE && quint8(mark[1]) == 0xFF) {
        m_encoding = Encoding::Utf16BigEndian;
        textStart = 2;
    } else if (markSize >= 2 && quint8(mark[0]) == 0xFF && quint8(mark[1]) == 0xFE) {
        m_encoding = Encoding::Utf16LittleEndian;
        textStart = 2;
    }
    // A file of ordinary size is read through before its lines, so that its
    // UTF-16 verdict comes before any walk; a larger one is read through only
    // as far as it takes to tell UTF-8 (all of it when it is, but most files in
    // a code page are ruled out within their first lines), and the lines read
    // the rest. Each byte read feeds the evidence of UTF-16 once.
    const bool readThrough = m_file.size() <= ReadThroughUpTo;
    const bool marked = textStart > 0;
    bool checkUtf8 = !marked;
    Utf8Check check;
    char buffer[ChunkSize];
    while (readThrough || checkUtf8) {
        qint64 got = 0;
        if (!readChunk(buffer, got))
            return false;
        if (got == 0) {
            m_readThrough = true;
            break;
        }
        if (checkUtf8) {
            const QByteArrayView chunk(buffer, got);
            const qsizetype nul = chunk.indexOf('\0');
            check.feed(nul >= 0 ? chunk.first(nul) : chunk);
            checkUtf8 = nul < 0 && !check.ruledOut();
        }
    }
    if (!marked)
        m_encoding = check.isNonAsciiUtf8() ? Encoding::Utf8 : Encoding::SystemCodePage;
    else if (!readThrough) {
        // The lines start after the mark, which the evidence needs too.
        m_evidence.feed(QByteArrayView(mark, textStart));
        m_evidenceTo = textStart;
    }
    if (!m_file.seek(textStart)) {
        setReadError();
        return false;
    }
    m_readTo = textStart;
    // A mark inside the text is a character of the text, not dropped.
    if (m_encoding == Encoding::Utf8)
        m_decoder.emplace(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    else if (m_encoding == Encoding::Utf16BigEndian)
        m_decoder.emplace(QStringConverter::Utf16BE, QStringConverter::Flag::ConvertInitialBom);
    else if (m_encoding == Encoding::Utf16LittleEndian)
        m_decoder.emplace(QStringConverter::Utf16LE, QStringConverter::Flag::ConvertInitialBom);
    return true;
}

// A chunk from where the last read ended, fed to the evidence of UTF-16 as far
// as it is new to it.
bool TextLineReader::readChunk(char *buffer, qint64 &got)
{
    got = m_file.read(buffer, ChunkSize);
    if (got < 0) {
        setReadError();
        return false;
    }
    const qint64 from = m_readTo;
    m_readTo += got;
    if (m_readTo > m_evidenceTo) {
        const qint64 fresh = m_readTo - qMax(from, m_evidenceTo);
        m_evidence.feed(QByteArrayView(buffer + (got - fresh), fresh));
        m_evidenceTo = m_readTo;
    }
    return true;
}

bool TextLineReader::looksLikeUtf16LittleEndian()
{
    if (failed())
        return false;
    if (m_readThrough)
        return m_evidence.isUtf16Le();
    if (!m_file.seek(m_evidenceTo)) {
        setReadError();
        return false;
    }
    m_readTo = m_evidenceTo;
    char buffer[ChunkSize];
    for (;;) {
        qint64 got = 0;
        if (!readChunk(buffer, got))
            return false;
        if (got == 0)
            break;
    }
    return m_evidence.isUtf16Le();
}

void TextLineReader::setReadError()
{
    m_error = m_file.errorString();
    if (m_error.isEmpty())
        m_error = QStringLiteral("read error");
    m_failure = {LoadFailure::Kind::Unreadable, m_error};
}

bool TextLineReader::fill()
{
    if (m_endOfText)
        return false;
    char buffer[ChunkSize];
    qint64 got = 0;
    if (!readChunk(buffer, got)) {
        m_endOfText = true;
        return false;
    }
    // The text handed out goes; the rest moves to the front, and the string
    // keeps its capacity for the next chunk.
    if (m_pos > 0) {
        const qsizetype kept = m_text.size() - m_pos;
        std::memmove(m_text.data(), m_text.constData() + m_pos, std::size_t(kept) * sizeof(QChar));
        m_text.truncate(kept);
        m_scanned -= m_pos;
        m_pos = 0;
    }
    const QByteArrayView bytes(buffer, got);
    if (got == 0) {
        m_endOfText = true;
        return false;
    }
    // Decoded straight onto the end of the text, without a string between.
    const qsizetype newFrom = m_text.size();
    if (m_decoder) {
        m_text.resize(newFrom + m_decoder->requiredSpace(got));
        const QChar *end = m_decoder->appendToBuffer(m_text.data() + newFrom, bytes);
        m_text.truncate(end - m_text.constData());
    } else if (m_byteTable) {
        m_text.resize(newFrom + got);
        auto *to = reinterpret_cast<char16_t *>(m_text.data()) + newFrom;
        for (const char byte : bytes)
            *to++ = (*m_byteTable)[quint8(byte)];
    } else {
        SystemCodePage::appendUnicode(bytes, m_text);
    }
    // Only the new text can hold the NUL: the old was searched when it came.
    if (const qsizetype nul = m_text.indexOf(QChar(0), newFrom); nul >= 0) {
        m_text.truncate(nul);
        m_endOfText = true;
    }
    return true;
}

void TextLineReader::decodeThrough(const std::array<char16_t, 256> &table)
{
    if (isUnicode() || m_byteTable)
        return;
    m_byteTable = &table;
    // What is read ahead holds a character a byte: the same byte, decoded.
    auto *text = reinterpret_cast<char16_t *>(m_text.data());
    for (qsizetype i = m_pos; i < m_text.size(); ++i)
        text[i] = table[quint8(SystemCodePage::byteFor(text[i]))];
}

bool TextLineReader::readLine(QStringView &line)
{
    for (;;) {
        if (m_skipLineFeed && m_pos < m_text.size()) {
            if (m_text[m_pos] == u'\n')
                ++m_pos;
            m_skipLineFeed = false;
        }
        const auto *data = reinterpret_cast<const char16_t *>(m_text.constData());
        const qsizetype size = m_text.size();
        const qsizetype end = Utf16Search::lineBreak(data, qMax(m_pos, m_scanned), size);
        m_scanned = end;
        if (end < size) {
            m_lineStart = m_pos;
            line = QStringView(data + m_pos, end - m_pos);
            m_pos = end + 1;
            if (data[end] == u'\r') {
                if (m_pos < size) {
                    if (data[m_pos] == u'\n')
                        ++m_pos;
                } else {
                    m_skipLineFeed = true; // the LF may open the next chunk
                }
            }
            return true;
        }
        if (!fill()) {
            if (m_pos < m_text.size() && !failed()) {
                m_lineStart = m_pos;
                line = QStringView(m_text).sliced(m_pos);
                m_pos = m_text.size();
                return true;
            }
            return false;
        }
    }
}

void TextLineReader::unreadLine()
{
    // m_text is compacted only inside readLine(), before a line is cut from it,
    // so the line is still where it was; the scan past it stays valid, and a line
    // is only ever given with a line feed after a CR already skipped.
    m_pos = m_lineStart;
    m_skipLineFeed = false;
}
