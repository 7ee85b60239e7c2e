/*
 * Joins the mark's path to the executable's folder and accepts only a file there; a directory does
 * not count.
 */
#include "desktop/InstalledCopy.h"

#include <QDir>
#include <QFileInfo>

namespace InstalledCopy {

bool at(const QString &appDir, const QString &markFromAppDir)
{
    return QFileInfo(QDir(appDir).filePath(markFromAppDir)).isFile();
}

QString installedMark()
{
    return QStringLiteral(QLT_INSTALL_MARK_FROM_BIN);
}

} // namespace InstalledCopy
