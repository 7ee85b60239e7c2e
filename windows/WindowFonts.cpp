/*
 * Loads three font files into Qt's application font database, collecting their family names.
 */
#include "windows/WindowFonts.h"

#include <QDir>
#include <QFontDatabase>

QStringList WindowFonts::install(const QString &folder)
{
    static QStringList installed;
    static QString from;
    // Only the latest folder is remembered; another one adds to the same list.
    if (from == folder)
        return installed;
    from = folder;
    for (const char *file : {"tahoma.ttf", "tahomabd.ttf", "ms_sans_serif.ttf"}) {
        const int id = QFontDatabase::addApplicationFont(QDir(folder).filePath(QString::fromLatin1(file)));
        // A missing or unreadable file gives -1; the others still load.
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!installed.contains(family))
                installed << family;
        }
    }
    return installed;
}
