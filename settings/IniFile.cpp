/*
 * Reads an INI file into lines kept as raw bytes, so that saving gives back unchanged lines byte
 * for byte, whatever their encoding. The constructor opens and checks the file; parse() finds the
 * encoding and cuts the lines. A Line is a range in m_read, or in m_written when its size is
 * negative: changed and added lines are appended to m_written, and their entry in m_lines points
 * there. Lookups decode lines on demand, writes go through findKey to setLine or insertLine, and
 * saveTo joins the byte order mark, the lines and the tail.
 */
#include "settings/IniFile.h"

#include "basics/IntegerText.h"
#include "basics/RegularFile.h"
#include "basics/SystemCodePage.h"
#include "basics/Utf8Validation.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace {

// A settings file is a few hundred bytes; anything near this is some other file,
// and is neither read nor saved over.
constexpr qint64 MaxFileSize = 16 << 20;

// The name of a section line "[name]", or a null string for other lines.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']'))
        return QString();
    // What follows the first "]" is ignored: "[ Main ] ; x" gives "Main".
    return t.mid(1, t.indexOf(u']') - 1).trimmed();
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// A single quote character both starts and ends with itself; without the length check valueOf
// would strip it to nothing.
bool inMatchingQuotes(const QString &value)
{
    return value.size() >= 2
        && ((value.startsWith(u'"') && value.endsWith(u'"'))
            || (value.startsWith(u'\'') && value.endsWith(u'\'')));
}

// i counts 16-bit units, not bytes, and must be below bytes.size() / 2. The endian helpers accept
// unaligned addresses.
char16_t unitAt(QByteArrayView bytes, qsizetype i, bool littleEndian)
{
    const uchar *p = reinterpret_cast<const uchar *>(bytes.data()) + 2 * i;
    return littleEndian ? qFromLittleEndian<char16_t>(p) : qFromBigEndian<char16_t>(p);
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile file;
    const RegularFileOpen opened = OpenRegularFile(QFile::encodeName(path), file);
    switch (opened.result) {
    case RegularFileOpen::Result::Opened:
        break;
    case RegularFileOpen::Result::Missing:
        // A missing file is no error: there are just no lines, and writes can add the first ones.
        return;
    case RegularFileOpen::Result::NotRegularFile:
        m_status = Status::Unreadable;
        m_error = QStringLiteral("not a regular file: ") + opened.detail;
        return;
    case RegularFileOpen::Result::Unreadable:
        m_status = Status::Unreadable;
        m_error = opened.detail;
        return;
    }
    // Assumed until the bytes are in, so the early returns below only have to set m_error.
    m_status = Status::Unreadable;
    // The limit also keeps offsets into m_read well within the qint32 of a Line: 16 << 20 is
    // 16,777,216.
    if (file.size() > MaxFileSize) {
        m_error = QStringLiteral("too large for a settings file");
        return;
    }
    QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so only error() tells a cut-off read from a
    // complete one.
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return;
    }
    m_status = Status::Read;
    parse(std::move(bytes));
}

// Leaves m_read without the byte order mark and, in UTF-16, without an odd last byte. m_bom and
// m_tail keep these for saveTo.
void IniFile::parse(QByteArray bytes)
{
    qsizetype bomSize = 0;
    if (bytes.startsWith("\xff\xfe")) {
        m_encoding = Encoding::Utf16LE;
        bomSize = 2;
    } else if (bytes.startsWith("\xfe\xff")) {
        m_encoding = Encoding::Utf16BE;
        bomSize = 2;
    } else if (bytes.startsWith("\xef\xbb\xbf")) {
        m_encoding = Encoding::Utf8Bom;
        bomSize = 3;
    }
    m_bom = bytes.left(bomSize);
    m_newLineEnd.clear();
    m_read = std::move(bytes);
    m_read.remove(0, bomSize);

    const bool utf16 = m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE;
    const qsizetype unit = utf16 ? 2 : 1;
    if (utf16 && m_read.size() % 2) {
        m_tail = m_read.right(1);
        m_read.chop(1);
    }
    const qsizetype units = m_read.size() / unit;
    // Counted first, so that the list takes no more than it needs.
    qsizetype lines = 1;
    for (qsizetype i = 0; i < units; ++i)
        lines += utf16 ? unitAt(m_read, i, m_encoding == Encoding::Utf16LE) == u'\n' : m_read.at(i) == '\n';
    m_lines.reserve(lines);
    qsizetype start = 0;
    for (qsizetype i = 0; i < units; ++i) {
        const bool newLine = utf16 ? unitAt(m_read, i, m_encoding == Encoding::Utf16LE) == u'\n'
                                   : m_read.at(i) == '\n';
        if (!newLine)
            continue;
        // A line includes its line end. In 8-bit text, "a=1" with CR LF and then "b=2" gives {0,
        // 5} here and {5, 3} after the loop; in UTF-16 all these numbers double.
        const Line line{qint32(start * unit), qint32((i + 1 - start) * unit)};
        m_lines << line;
        // The file's first line end becomes the one for added lines.
        if (m_newLineEnd.isEmpty()) {
            const QByteArrayView b = bytesOf(line);
            m_newLineEnd = b.last(lineEndSize(b)).toByteArray();
        }
        start = i + 1;
    }
    // After a final line end start equals units, so no empty extra line is made.
    if (start < units)
        m_lines << Line{qint32(start * unit), qint32((units - start) * unit)};
    if (m_newLineEnd.isEmpty())
        m_newLineEnd = encode(QStringLiteral("\r\n"));
}

// The view points into m_read or m_written and is good only until that buffer changes.
QByteArrayView IniFile::bytesOf(Line line) const
{
    return line.size >= 0 ? QByteArrayView(m_read).sliced(line.start, line.size)
                          : QByteArrayView(m_written).sliced(line.start, -line.size);
}

// The result is in bytes: CR LF counts 2, or 4 in UTF-16, a lone LF half of that, and no line end
// 0. A lone CR ends no line.
qsizetype IniFile::lineEndSize(QByteArrayView b) const
{
    if (m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) {
        const bool le = m_encoding == Encoding::Utf16LE;
        const qsizetype n = b.size() / 2;
        if (n == 0 || unitAt(b, n - 1, le) != u'\n')
            return 0;
        return n >= 2 && unitAt(b, n - 2, le) == u'\r' ? 4 : 2;
    }
    if (!b.endsWith('\n'))
        return 0;
    return b.size() >= 2 && b.at(b.size() - 2) == '\r' ? 2 : 1;
}

QString IniFile::text(qsizetype at) const
{
    QByteArrayView b = bytesOf(m_lines[at]);
    b.chop(lineEndSize(b));
    switch (m_encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        // Unit by unit, so that even a lone surrogate reads as what it is.
        QString s(b.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i)
            s[i] = QChar(unitAt(b, i, m_encoding == Encoding::Utf16LE));
        return s;
    }
    case Encoding::Bytes:
    case Encoding::Utf8Bom:
        break;
    }
    // Line by line: one line in another tool's code page leaves the rest UTF-8.
    if (!Utf8Validation::isValid(b))
        return SystemCodePage::toUnicode(b);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    return utf8(b);
}

QByteArray IniFile::encode(const QString &text) const
{
    switch (m_encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        QByteArray bytes(text.size() * 2, Qt::Uninitialized);
        uchar *p = reinterpret_cast<uchar *>(bytes.data());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (m_encoding == Encoding::Utf16LE)
                qToLittleEndian<char16_t>(text[i].unicode(), p + 2 * i);
            else
                qToBigEndian<char16_t>(text[i].unicode(), p + 2 * i);
        }
        return bytes;
    }
    case Encoding::Bytes:
    case Encoding::Utf8Bom:
        break;
    }
    // A line that was read through the system code page becomes UTF-8 once it is changed;
    // untouched lines are never encoded again.
    return text.toUtf8();
}

// Only appends, so the ranges of other lines stay good; the bytes of a replaced line remain
// unused. With 10 bytes in m_written, a new line of 6 becomes {10, -6}.
IniFile::Line IniFile::added(const QByteArray &bytes)
{
    const Line line{qint32(m_written.size()), -qint32(bytes.size())};
    m_written += bytes;
    return line;
}

void IniFile::setLine(qsizetype at, const QString &text)
{
    const QByteArrayView old = bytesOf(m_lines[at]);
    // Copied, because old may point into m_written, which added() makes grow. A last line without
    // a line end stays without one.
    const QByteArray end = old.last(lineEndSize(old)).toByteArray();
    m_lines[at] = added(encode(text) + end);
}

void IniFile::insertLine(qsizetype at, const QString &text)
{
    // A last line without a line end gets one, its bytes otherwise as they were.
    if (at > 0 && at == m_lines.size()) {
        const QByteArrayView last = bytesOf(m_lines[at - 1]);
        if (lineEndSize(last) == 0)
            m_lines[at - 1] = added(last.toByteArray() + m_newLineEnd);
    }
    m_lines.insert(at, added(encode(text) + m_newLineEnd));
}

// A yes is only a maybe: "[abc" passes here and is refused by sectionName for want of a "]".
bool IniFile::mayOpenSection(qsizetype at) const
{
    // Most lines are not decoded at all: only one that starts with "[" can.
    const QByteArrayView b = bytesOf(m_lines[at]);
    const bool utf16 = m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE;
    const qsizetype units = utf16 ? b.size() / 2 : b.size();
    for (qsizetype i = 0; i < units; ++i) {
        // Goes through uchar because char may be signed: the byte 0xe9 would otherwise become
        // 0xffe9.
        const char16_t c = utf16 ? unitAt(b, i, m_encoding == Encoding::Utf16LE) : char16_t(uchar(b.at(i)));
        if (c != u' ' && c != u'\t')
            return c == u'[';
    }
    return false;
}

bool IniFile::opensSection(qsizetype at, const QString &section) const
{
    if (!mayOpenSection(at))
        return false;
    // A line of plain ASCII is compared as it stands, without decoding it.
    if (m_encoding == Encoding::Bytes || m_encoding == Encoding::Utf8Bom) {
        QByteArrayView b = bytesOf(m_lines[at]);
        b.chop(lineEndSize(b));
        if (std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; })) {
            const QLatin1StringView line(b.data(), b.size());
            const QLatin1StringView t = line.trimmed();
            const qsizetype close = t.indexOf(u']');
            // Must agree with sectionName, or a header would be judged differently once it holds a
            // character beyond ASCII. In "[Hotkeys]" close is 8, and the 7 characters from index 1
            // are compared.
            return close > 0 && t.sliced(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
        }
    }
    const QString name = sectionName(text(at));
    return !name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0;
}

// Of several sections with the same name the first counts; keys in the later ones are not found.
qsizetype IniFile::findSection(const QString &section) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (opensSection(i, section))
            return i;
    }
    return -1;
}

// Returns the line of the key, or -1. sectionEnd gets the index at which a new key belongs, or -1
// when there is no such section.
qsizetype IniFile::findKey(const QString &section, const QString &key, qsizetype *sectionEnd) const
{
    const qsizetype start = findSection(section);
    if (sectionEnd)
        *sectionEnd = -1;
    if (start < 0)
        return -1;
    qsizetype i = start + 1;
    qsizetype found = -1;
    // With the header at 3, keys at 4 and 5, a blank line at 6 and the next header at 7, this ends
    // as 5 and sectionEnd as 6, so a new key goes above the blank line.
    qsizetype lastFilled = start;
    for (; i < m_lines.size(); ++i) {
        const QString line = text(i);
        if (mayOpenSection(i) && !sectionName(line).isNull())
            break;
        if (!line.trimmed().isEmpty())
            lastFilled = i;
        // The loop goes on after a match because sectionEnd still needs the last filled line. Of
        // duplicate keys the first one counts.
        if (found >= 0 || isComment(line))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    // New keys go after the section's last non-blank line.
    if (sectionEnd)
        *sectionEnd = lastFilled + 1;
    return found;
}

// Cuts at the first "=", so a value may contain more of them. The line must have one, as those
// that findKey returns do.
QString IniFile::valueOf(const QString &line)
{
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    // A value in matching quotes is read without them.
    if (inMatchingQuotes(value))
        value = value.mid(1, value.size() - 2);
    return value;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const qsizetype at = findKey(section, key, nullptr);
    if (at < 0)
        return def;
    const QString value = valueOf(text(at));
    // An overlong value counts as absent.
    return value.size() > MaxTextLength ? def : value;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    const QString text = readString(section, key, QString());
    if (text.startsWith(u'$')) // only "0x" marks hexadecimal here
        return def;
    qint32 value = 0;
    return ParseIntegerText(text, value) ? value : def;
}

bool IniFile::readBool(const QString &section, const QString &key, bool def) const
{
    // def travels as 1 or 0, so text that is no integer gives def back, and any number but 0 is
    // true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // A line break would split the entry into two lines of the file, so the value is refused
    // before anything changes.
    if (value.contains(u'\n') || value.contains(u'\r'))
        return false;
    // Quotes protect what valueOf would strip: outer blanks, or quotes that belong to the value.
    // The latter get a second pair, and reading removes just that one.
    const QString stored = value != value.trimmed() || inMatchingQuotes(value) ? u'"' + value + u'"' : value;
    qsizetype sectionEnd = -1;
    const qsizetype at = findKey(section, key, &sectionEnd);
    if (at >= 0) {
        // A value that reads as the one to write stays as it was written.
        const QString line = text(at);
        // A changed line loses the blanks around its key: "Key = 4" becomes "Key=5".
        if (valueOf(line) != value)
            setLine(at, line.left(line.indexOf(u'=')).trimmed() + u'=' + stored);
        return true;
    }
    if (sectionEnd < 0) {
        // Sets the new section off with a blank line, unless the file is empty or already ends in
        // one.
        if (!m_lines.isEmpty() && !text(m_lines.size() - 1).trimmed().isEmpty())
            insertLine(m_lines.size(), QString());
        insertLine(m_lines.size(), u'[' + section + u']');
        sectionEnd = m_lines.size();
    }
    insertLine(sectionEnd, key + u'=' + stored);
    return true;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    // The result can be ignored: digits and a sign hold no line break, the one thing writeString
    // refuses.
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::saveTo(const QString &path, QString *error) const
{
    QByteArray bytes = m_bom;
    for (const Line &line : m_lines)
        bytes += bytesOf(line);
    bytes += m_tail;
    QSaveFile file(path);
    // QSaveFile replaces the target only in commit(), which is reached only after a complete
    // write, so a failed save leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
