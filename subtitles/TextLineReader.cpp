#include "subtitles/TextLineReader.h"

#include "subtitles/SystemCodePage.h"
#include "subtitles/TextDetection.h"

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

} // namespace

bool TextLineReader::open(const QString &fileName)
{
    m_file.setFileName(fileName);
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_error = m_file.errorString();
        return false;
    }
    return detectEncoding();
}

bool TextLineReader::detectEncoding()
{
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    char mark[3] = {0, 0, 0};
    const qint64 markSize = m_file.peek(mark, 3);
    if (markSize < 0) {
        setReadError();
        return false;
    }
    if (markSize == 3 && quint8(mark[0]) == 0xEF && quint8(mark[1]) == 0xBB
        && quint8(mark[2]) == 0xBF) {
        m_encoding = Encoding::Utf8;
        m_file.skip(3);
    } else if (markSize >= 2 && quint8(mark[0]) == 0xFE && quint8(mark[1]) == 0xFF) {
        m_encoding = Encoding::Utf16BigEndian;
        m_file.skip(2);
    } else {
        // Unmarked UTF-8 is recognised by reading the text through once.
        Utf8Check check;
        for (;;) {
            const qint64 got = m_file.read(buffer.data(), ChunkSize);
            if (got < 0) {
                setReadError();
                return false;
            }
            if (got == 0)
                break;
            QByteArrayView chunk(buffer.constData(), got);
            const qsizetype nul = chunk.indexOf('\0');
            check.feed(nul >= 0 ? chunk.first(nul) : chunk);
            if (nul >= 0)
                break;
        }
        m_encoding = check.isNonAsciiUtf8() ? Encoding::Utf8 : Encoding::SystemCodePage;
        if (!m_file.seek(0)) {
            setReadError();
            return false;
        }
    }
    // A mark inside the text is a character of the text, not dropped.
    if (m_encoding == Encoding::Utf8)
        m_decoder.emplace(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    else if (m_encoding == Encoding::Utf16BigEndian)
        m_decoder.emplace(QStringConverter::Utf16BE, QStringConverter::Flag::ConvertInitialBom);
    return true;
}

void TextLineReader::setReadError()
{
    m_error = m_file.errorString();
    if (m_error.isEmpty())
        m_error = QStringLiteral("read error");
}

bool TextLineReader::fill()
{
    if (m_endOfText)
        return false;
    char buffer[ChunkSize];
    const qint64 got = m_file.read(buffer, ChunkSize);
    if (got < 0) {
        setReadError();
        m_endOfText = true;
        return false;
    }
    m_text.remove(0, m_pos);
    m_pos = 0;
    const QByteArrayView bytes(buffer, got);
    if (got == 0) {
        m_endOfText = true;
        return false;
    }
    if (m_decoder)
        m_text += m_decoder->decode(bytes);
    else
        m_text += SystemCodePage::toUnicode(bytes);
    if (const qsizetype nul = m_text.indexOf(QChar(0)); nul >= 0) {
        m_text.truncate(nul);
        m_endOfText = true;
    }
    return true;
}

bool TextLineReader::readLine(QStringView &line)
{
    for (;;) {
        if (m_skipLineFeed && m_pos < m_text.size()) {
            if (m_text[m_pos] == u'\n')
                ++m_pos;
            m_skipLineFeed = false;
        }
        const QChar *data = m_text.constData();
        const qsizetype size = m_text.size();
        qsizetype end = m_pos;
        while (end < size && data[end] != u'\n' && data[end] != u'\r')
            ++end;
        if (end < size) {
            line = QStringView(m_text).sliced(m_pos, end - m_pos);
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
                line = QStringView(m_text).sliced(m_pos);
                m_pos = m_text.size();
                return true;
            }
            return false;
        }
    }
}
