/*
 * Keeps the program's settings in an INI file that may lie in either of two folders, the program's
 * own or the user's. Loading, addresses and run keys each open the file afresh through the same
 * path choice, so they agree on which copy counts. Saving starts from that copy too, changes its
 * keys in memory and then writes the whole to disk, falling back to the user's folder when the
 * program's cannot be written.
 */
#include "app/Settings.h"

#include "app/IniFile.h"
#include "playback/BannerMotion.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Position = QStringLiteral("Position");
const QString File1 = QStringLiteral("File1");
const QString Font1 = QStringLiteral("Font1");
// How the band looks during a run; the font stays in "Font1" as it always was.
const QString Band = QStringLiteral("Band");
const QString SeeThrough = QStringLiteral("SeeThrough");

} // namespace

SettingsFile::SettingsFile(const QString &appDir, const QString &userDir)
    : m_appPath(QDir(appDir).filePath(fileName())), m_userDir(userDir),
      m_userPath(QDir(userDir).filePath(fileName()))
{
}

QString SettingsFile::readPath() const
{
    // Looked up at each call, not remembered: once a save has created the per-user file, the next
    // read already uses it.
    return QFileInfo::exists(m_userPath) ? m_userPath : m_appPath;
}

SettingsValues SettingsFile::load(QSize screen, QSize window) const
{
    const IniFile ini(readPath());
    SettingsValues v;
    // Centred, halves going to the even neighbour.
    v.left = ini.readInteger(Position, QStringLiteral("Left"), CentredLeft(screen.width(), window.width()));
    v.top = ini.readInteger(Position, QStringLiteral("Top"), CentredLeft(screen.height(), window.height()));
    v.fileName = ini.readString(File1, QStringLiteral("Name"), QString());
    const SubtitleFont def;
    v.font.name = ini.readString(Font1, QStringLiteral("Name"), def.name);
    v.font.size = ini.readInteger(Font1, QStringLiteral("Size"), def.size);
    // The cast keeps the low eight bits, so an out-of-range 300 in the file becomes 44 rather than
    // the default.
    v.font.charset = quint8(ini.readInteger(Font1, QStringLiteral("Charset"), def.charset));
    v.font.bold = ini.readBool(Font1, QStringLiteral("Bold"), false);
    v.font.italic = ini.readBool(Font1, QStringLiteral("Italic"), false);
    v.seeThrough = ini.readBool(Band, SeeThrough, false);
    return v;
}

Addresses SettingsFile::addresses() const
{
    const IniFile ini(readPath());
    const QString section = QStringLiteral("Addresses");
    Addresses a;
    // The member's built-in address is passed as the default, so a missing key leaves it
    // unchanged.
    a.homePage = ini.readString(section, QStringLiteral("HomePage"), a.homePage);
    a.downloads = ini.readString(section, QStringLiteral("Downloads"), a.downloads);
    a.versionInfo = ini.readString(section, QStringLiteral("VersionInfo"), a.versionInfo);
    return a;
}

Hotkeys SettingsFile::hotkeys() const
{
    return Hotkeys::read(IniFile(readPath()));
}

bool SettingsFile::save(const SettingsValues &v, QString *error) const
{
    IniFile ini(readPath());
    ini.writeInteger(Position, QStringLiteral("Left"), v.left);
    ini.writeInteger(Position, QStringLiteral("Top"), v.top);
    ini.writeString(File1, QStringLiteral("Name"), v.fileName);
    ini.writeString(Font1, QStringLiteral("Name"), v.font.name);
    ini.writeInteger(Font1, QStringLiteral("Size"), v.font.size);
    ini.writeInteger(Font1, QStringLiteral("Charset"), v.font.charset);
    ini.writeBool(Font1, QStringLiteral("Bold"), v.font.bold);
    ini.writeBool(Font1, QStringLiteral("Italic"), v.font.italic);
    // A file that never had the band's setting keeps its old layout while it is off.
    const QString absent = QStringLiteral("\n"); // no value read from a file holds a line break
    // Once the key is there, switching off must be written as well, or the old value would be read
    // back.
    if (v.seeThrough || ini.readString(Band, SeeThrough, absent) != absent)
        ini.writeBool(Band, SeeThrough, v.seeThrough);
    Hotkeys::read(ini).write(ini);

    QString appError;
    // The per-user file hides the one beside the executable, so falling back to that one here
    // would save values the next load ignores.
    if (ini.path() == m_userPath) {
        if (ini.saveTo(m_userPath, &appError))
            return true;
        if (error)
            *error = QDir::toNativeSeparators(m_userPath) + QStringLiteral(": ") + appError;
        return false;
    }
    if (ini.saveTo(m_appPath, &appError))
        return true;
    QString userError;
    // If the folder cannot be made, saveTo is not reached and userError stays empty, which selects
    // the fixed text below.
    if (QDir().mkpath(m_userDir) && ini.saveTo(m_userPath, &userError))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2\n%3: %4")
                     .arg(QDir::toNativeSeparators(m_appPath), appError,
                          QDir::toNativeSeparators(m_userPath),
                          userError.isEmpty() ? QStringLiteral("cannot create the folder") : userError);
    return false;
}
