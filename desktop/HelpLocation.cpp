/*
 * Builds two candidate help paths from the program's folder and gives the first that is a file,
 * the compiled help before the guide.
 */
#include "desktop/HelpLocation.h"

#include <QDir>
#include <QFileInfo>

HelpLocation::HelpLocation(const QString &appDir, const QString &guideFromAppDir)
{
    const QDir dir(appDir);
    m_compiledHelp = QDir::cleanPath(dir.filePath(QStringLiteral("Help/Quorvaline.chm")));
    m_guide = QDir::cleanPath(dir.filePath(guideFromAppDir + QStringLiteral("/index.html")));
}

QString HelpLocation::installedGuideFolder()
{
    return QStringLiteral(QLT_GUIDE_FROM_BIN);
}

QString HelpLocation::fileToOpen() const
{
    // Looked up afresh on each call; empty when neither exists.
    for (const QString &file : {m_compiledHelp, m_guide}) {
        if (QFileInfo(file).isFile())
            return file;
    }
    return QString();
}
