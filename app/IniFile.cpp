/*
 * Keeps an INI file as a list of lines and works on that list in place. The constructor reads and
 * splits the file, reading and writing find their line through findKey(), and saveTo() puts the
 * whole list on disk. Until then a write changes memory only. The number and bool methods go
 * through readString() and writeString(), so they share one search and one text form.
 */
#include "app/IniFile.h"

#include "subtitles/IntegerText.h"
#include "subtitles/SystemCodePage.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// The name of a section line "[name]", or a null string for other lines.
QString sectionName(const QString &line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.contains(u']'))
        return QString();
    // Text after the first "]" is dropped: "[Main] old" gives "Main".
    return t.mid(1, t.indexOf(u']') - 1).trimmed();
}

bool isComment(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

} // namespace

IniFile::IniFile(const QString &path) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xef\xbb\xbf"))
        bytes.remove(0, 3);
    // UTF-8 as written here; a file from elsewhere in the system code page.
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // The choice covers the whole file: one invalid sequence, and all of it is decoded by the
    // system code page instead.
    if (utf8.hasError())
        text = SystemCodePage::toUnicode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_lines = text.split(u'\n');
    // A final line break leaves an empty piece after the split; kept, it would add a blank line at
    // each save.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

qsizetype IniFile::findSection(const QString &section) const
{
    // The first match wins, so keys under a second section of the same name are neither read nor
    // changed.
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines[i]);
        if (!name.isNull() && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

qsizetype IniFile::findKey(const QString &section, const QString &key, qsizetype *sectionEnd) const
{
    const qsizetype start = findSection(section);
    if (sectionEnd)
        *sectionEnd = -1;
    if (start < 0)
        return -1;
    qsizetype i = start + 1;
    qsizetype found = -1;
    // The loop goes on after a hit because sectionEnd needs the place where the section stops.
    for (; i < m_lines.size() && sectionName(m_lines[i]).isNull(); ++i) {
        const QString &line = m_lines[i];
        if (found >= 0 || isComment(line))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // A line that starts with "=" has no key. Of two equal keys the upper one counts, for
        // reading and for writing.
        if (eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (sectionEnd) {
        // New keys go after the section's last non-blank line.
        qsizetype end = i;
        // With the header at 4, a key at 5, blanks at 6 and 7 and the next header at 8, end goes
        // from 8 to 6.
        while (end > start + 1 && m_lines[end - 1].trimmed().isEmpty())
            --end;
        *sectionEnd = end;
    }
    return found;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    const qsizetype at = findKey(section, key, nullptr);
    if (at < 0)
        return def;
    const QString &line = m_lines[at];
    QString value = line.mid(line.indexOf(u'=') + 1).trimmed();
    // A value in matching quotes is read without them.
    if (value.size() >= 2
        && ((value.startsWith(u'"') && value.endsWith(u'"'))
            || (value.startsWith(u'\'') && value.endsWith(u'\''))))
        value = value.mid(1, value.size() - 2);
    return value.left(MaxTextLength);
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
    // A whole number other than 0 is true; a word such as "yes" is no number and gives def.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    qsizetype sectionEnd = -1;
    const qsizetype at = findKey(section, key, &sectionEnd);
    if (at >= 0) {
        const QString &line = m_lines[at];
        // The key keeps the spelling it has in the file; the old value goes, with its quotes and
        // the spaces around "=".
        m_lines[at] = line.left(line.indexOf(u'=')).trimmed() + u'=' + value;
        return;
    }
    if (sectionEnd < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << u'[' + section + u']';
        // The new header is now the last line, so the key goes right behind it.
        sectionEnd = m_lines.size();
    }
    m_lines.insert(sectionEnd, key + u'=' + value);
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool IniFile::saveTo(const QString &path, QString *error) const
{
    QSaveFile file(path);
    QByteArray bytes;
    // Lines are held without their ends, so a file read with bare line feeds is saved with CR LF
    // throughout.
    for (const QString &line : m_lines)
        bytes += line.toUtf8() + "\r\n";
    // The order matters: commit() is what replaces the target, so a failure to open or write
    // leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
