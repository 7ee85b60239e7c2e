#include "desktop/SystemFileName.h"

#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>

namespace {

bool exists(const QByteArray &name)
{
    struct stat status;
    return ::lstat(name.constData(), &status) == 0;
}

// The one entry of folder whose name reads as part; empty when none or several do.
QByteArray entryReadingAs(const QByteArray &folder, const QString &part)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return QByteArray();
    QByteArray found;
    int matches = 0;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (QFile::decodeName(name) == part) {
            found = name;
            ++matches;
        }
    }
    ::closedir(dir);
    // Two names that read alike: opening either could open the wrong file.
    return matches == 1 ? found : QByteArray();
}

} // namespace

QByteArray SystemFileName::of(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // Only a name decoded with a replacement character can have lost bytes.
    if (!path.contains(QChar::ReplacementCharacter) || exists(encoded))
        return encoded;
    const QStringList parts = path.split(u'/');
    QByteArray name;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            name += '/';
        const QString &part = parts.at(i);
        QByteArray next = QFile::encodeName(part);
        if (part.contains(QChar::ReplacementCharacter) && !exists(name + next)) {
            const QByteArray entry = entryReadingAs(name.isEmpty() ? QByteArray(".") : name, part);
            if (!entry.isEmpty())
                next = entry;
        }
        name += next;
    }
    return name;
}
