#include "settings/Settings.h"

#include "settings/IniFile.h"
#include "basics/Centring.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

#include <span>

namespace {

enum class Type { Integer, Boolean, Text };

// One key of the file. Integers outside min..max, and texts whose length is
// outside it, read as the default: such a value was never written here.
template <class Values>
struct Key
{
    QStringView section;
    QStringView key;
    Type type;
    int min;
    int max;
    QVariant (*get)(const Values &);
    void (*set)(Values &, const QVariant &);
    // Written only once it differs from the default or is in the file, so that a
    // file from before the key keeps its layout.
    bool writtenWhenSet = false;
    // For a key whose missing value follows from keys read before it: that
    // value, in place of the default, both when read and when left unwritten.
    QVariant (*impliedByOthers)(const Values &) = nullptr;
};

// Windows' font dialog offers sizes up to 1638 points: a size within that is a
// size, anything else is no size at all and takes the default.
constexpr int MaxFontSize = 1638;
// What the font dialog here offers; a size beyond it is held to its end, since
// a band of thousand-point letters shows nothing and cannot be changed back.
constexpr int SmallestOfferedSize = 6;
constexpr int LargestOfferedSize = 72;
// Window coordinates the system can hold; the position is checked against the
// screens after this.
constexpr int MaxCoordinate = 32767;

// "#FFE680": the colour as 0xRRGGBB, or none for anything else.
std::optional<quint32> colourOfText(const QString &text)
{
    if (text.size() != 7 || text.front() != u'#')
        return std::nullopt;
    quint32 colour = 0;
    for (const QChar c : QStringView(text).mid(1)) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            return std::nullopt;
        colour = colour * 16 + quint32(digit);
    }
    return colour;
}

QString textOfColour(quint32 colour)
{
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

const Key<SettingsValues> ValueKeys[] = {
    {u"Position", u"Left", Type::Integer, -MaxCoordinate - 1, MaxCoordinate,
     [](const SettingsValues &v) { return QVariant(v.left); },
     [](SettingsValues &v, const QVariant &x) { v.left = x.toInt(); }},
    {u"Position", u"Top", Type::Integer, -MaxCoordinate - 1, MaxCoordinate,
     [](const SettingsValues &v) { return QVariant(v.top); },
     [](SettingsValues &v, const QVariant &x) { v.top = x.toInt(); }},
    {u"File1", u"Name", Type::Text, 0, IniFile::MaxTextLength,
     [](const SettingsValues &v) { return QVariant(v.fileName); },
     [](SettingsValues &v, const QVariant &x) { v.fileName = x.toString(); }},
    {u"Font1", u"Name", Type::Text, 1, 255,
     [](const SettingsValues &v) { return QVariant(v.font.name); },
     [](SettingsValues &v, const QVariant &x) { v.font.name = x.toString(); }},
    {u"Font1", u"Size", Type::Integer, 1, MaxFontSize,
     [](const SettingsValues &v) { return QVariant(v.font.size); },
     [](SettingsValues &v, const QVariant &x) {
         v.font.size = qBound(SmallestOfferedSize, x.toInt(), LargestOfferedSize);
     }},
    {u"Font1", u"Charset", Type::Integer, 0, 255,
     [](const SettingsValues &v) { return QVariant(int(v.font.charset)); },
     [](SettingsValues &v, const QVariant &x) { v.font.charset = quint8(x.toInt()); }},
    {u"Font1", u"Bold", Type::Boolean, 0, 0,
     [](const SettingsValues &v) { return QVariant(v.font.bold); },
     [](SettingsValues &v, const QVariant &x) { v.font.bold = x.toBool(); }},
    {u"Font1", u"Italic", Type::Boolean, 0, 0,
     [](const SettingsValues &v) { return QVariant(v.font.italic); },
     [](SettingsValues &v, const QVariant &x) { v.font.italic = x.toBool(); }},
    // How the band looks during a run; the font stays in "Font1" as it always was.
    {u"Band", u"SeeThrough", Type::Boolean, 0, 0,
     [](const SettingsValues &v) { return QVariant(v.seeThrough); },
     [](SettingsValues &v, const QVariant &x) { v.seeThrough = x.toBool(); }, true},
    // Written once used, so that a file that never named a second file keeps its layout.
    {u"SecondFile", u"File", Type::Text, 0, IniFile::MaxTextLength,
     [](const SettingsValues &v) { return QVariant(v.second.fileName); },
     [](SettingsValues &v, const QVariant &x) { v.second.fileName = x.toString(); }, true},
    // -1: decoded in the subtitle font's charset, as the first file is.
    {u"SecondFile", u"Charset", Type::Integer, -1, 255,
     [](const SettingsValues &v) { return QVariant(v.second.charset ? int(*v.second.charset) : -1); },
     [](SettingsValues &v, const QVariant &x) {
         v.second.charset = x.toInt() < 0 ? std::nullopt : std::optional<quint8>(quint8(x.toInt()));
     },
     true},
    {u"SecondFile", u"SizePercent", Type::Integer, SecondFileSettings::SmallestPercent,
     SecondFileSettings::LargestPercent, [](const SettingsValues &v) { return QVariant(v.second.sizePercent); },
     [](SettingsValues &v, const QVariant &x) { v.second.sizePercent = x.toInt(); }, true},
    // A value that is no colour of this form keeps the default.
    {u"SecondFile", u"Colour", Type::Text, 7, 7,
     [](const SettingsValues &v) { return QVariant(textOfColour(v.second.colour)); },
     [](SettingsValues &v, const QVariant &x) {
         if (const std::optional<quint32> colour = colourOfText(x.toString()))
             v.second.colour = *colour;
     },
     true},
    // A file from before the choice named its own charset by Charset alone.
    {u"SecondFile", u"UseFirstFont", Type::Boolean, 0, 0,
     [](const SettingsValues &v) { return QVariant(v.second.useFirstFont); },
     [](SettingsValues &v, const QVariant &x) { v.second.useFirstFont = x.toBool(); }, true,
     [](const SettingsValues &v) { return QVariant(!v.second.charset.has_value()); }},
    {u"SecondFile", u"FontName", Type::Text, 0, 255,
     [](const SettingsValues &v) { return QVariant(v.second.fontName); },
     [](SettingsValues &v, const QVariant &x) { v.second.fontName = x.toString(); }, true},
    {u"Follow", u"Player", Type::Text, 0, 255,
     [](const SettingsValues &v) { return QVariant(v.followPlayer); },
     [](SettingsValues &v, const QVariant &x) { v.followPlayer = x.toString(); }, true},
    {u"Follow", u"MpvSocket", Type::Text, 0, IniFile::MaxTextLength,
     [](const SettingsValues &v) { return QVariant(v.mpvSocket); },
     [](SettingsValues &v, const QVariant &x) { v.mpvSocket = x.toString(); }, true},
};

// Read only: for trying the program against servers of one's own.
const Key<Addresses> AddressKeys[] = {
    {u"Addresses", u"HomePage", Type::Text, 1, IniFile::MaxTextLength,
     [](const Addresses &a) { return QVariant(a.homePage); },
     [](Addresses &a, const QVariant &x) { a.homePage = x.toString(); }},
    {u"Addresses", u"Downloads", Type::Text, 1, IniFile::MaxTextLength,
     [](const Addresses &a) { return QVariant(a.downloads); },
     [](Addresses &a, const QVariant &x) { a.downloads = x.toString(); }},
    {u"Addresses", u"VersionInfo", Type::Text, 1, IniFile::MaxTextLength,
     [](const Addresses &a) { return QVariant(a.versionInfo); },
     [](Addresses &a, const QVariant &x) { a.versionInfo = x.toString(); }},
};

// values holds the defaults on entry.
template <class Values>
void readKeys(const IniFile &ini, std::span<const Key<Values>> keys, Values &values)
{
    for (const Key<Values> &k : keys) {
        const QString section = k.section.toString();
        const QString key = k.key.toString();
        const QVariant def = k.impliedByOthers ? k.impliedByOthers(values) : k.get(values);
        switch (k.type) {
        case Type::Integer: {
            const int n = ini.readInteger(section, key, def.toInt());
            if (n >= k.min && n <= k.max)
                k.set(values, n);
            break;
        }
        case Type::Boolean:
            k.set(values, ini.readBool(section, key, def.toBool()));
            break;
        case Type::Text: {
            const QString text = ini.readString(section, key, def.toString());
            if (text.size() >= k.min && text.size() <= k.max)
                k.set(values, text);
            break;
        }
        }
    }
}

void writeKeys(IniFile &ini, const SettingsValues &values)
{
    const SettingsValues defaults;
    for (const Key<SettingsValues> &k : ValueKeys) {
        const QString section = k.section.toString();
        const QString key = k.key.toString();
        const QVariant value = k.get(values);
        const QVariant unwritten = k.impliedByOthers ? k.impliedByOthers(values) : k.get(defaults);
        if (k.writtenWhenSet && value == unwritten && !ini.contains(section, key))
            continue;
        switch (k.type) {
        case Type::Integer:
            ini.writeInteger(section, key, value.toInt());
            break;
        case Type::Boolean:
            ini.writeBool(section, key, value.toBool());
            break;
        case Type::Text:
            // A line break cannot be written into one line: the value is not
            // recorded rather than recorded broken.
            if (!ini.writeString(section, key, value.toString()))
                ini.writeString(section, key, k.get(defaults).toString());
            break;
        }
    }
}

const QString ChoicesSection = QStringLiteral("SubtitleBeside");

QString choiceKey(int i)
{
    return QStringLiteral("Choice%1").arg(i + 1);
}

// Names in values, never in keys: a name may hold any byte, and "/" and "%"
// are all that is left as it is.
QByteArray encodedName(const QByteArray &name)
{
    return name.toPercentEncoding("/");
}

void readChoices(const IniFile &ini, SettingsValues &values)
{
    for (int i = 0; i < SettingsValues::MaxSubtitleChoices; ++i) {
        const QStringList halves = ini.readString(ChoicesSection, choiceKey(i), QString()).split(u' ');
        if (halves.size() != 2)
            continue;
        const QByteArray film = QByteArray::fromPercentEncoding(halves[0].toLatin1());
        const QByteArray subtitle = QByteArray::fromPercentEncoding(halves[1].toLatin1());
        if (!film.isEmpty() && !subtitle.isEmpty())
            values.subtitleChoices.append({film, subtitle});
    }
}

void writeChoices(IniFile &ini, const SettingsValues &values)
{
    for (int i = 0; i < SettingsValues::MaxSubtitleChoices; ++i) {
        const QString key = choiceKey(i);
        if (i < values.subtitleChoices.size()) {
            const auto &[film, subtitle] = values.subtitleChoices[i];
            ini.writeString(ChoicesSection, key, QString::fromLatin1(encodedName(film) + ' ' + encodedName(subtitle)));
        } else if (ini.contains(ChoicesSection, key)) {
            // Emptied rather than left: a shorter list leaves no older choice behind.
            ini.writeString(ChoicesSection, key, QString());
        }
    }
}

QString unreadableText(const IniFile &ini)
{
    return QStringLiteral("%1: cannot be read (%2); it was left as it is")
        .arg(QDir::toNativeSeparators(ini.path()), ini.errorString());
}

} // namespace

SettingsFile::SettingsFile(const QString &appDir, const QString &userDir, Place place)
    : m_appDir(appDir), m_appPath(QDir(appDir).filePath(fileName())), m_userDir(userDir),
      m_userPath(QDir(userDir).filePath(fileName())), m_place(place)
{
}

bool SettingsFile::appFolderWritable() const
{
    const QFileInfo folder(m_appDir);
    return folder.isDir() && folder.isWritable();
}

QString SettingsFile::readPath() const
{
    if (m_place == Place::PerUser)
        return m_userPath;
    return !appFolderWritable() && QFileInfo::exists(m_userPath) ? m_userPath : m_appPath;
}

SettingsValues SettingsFile::defaults(QRect screen, QSize window)
{
    SettingsValues v;
    // Centred, halves going to the even neighbour.
    v.left = screen.left() + CentredLeft(screen.width(), window.width());
    v.top = screen.top() + CentredLeft(screen.height(), window.height());
    return v;
}

SettingsValues SettingsFile::load(QRect screen, QSize window, QString *unreadable) const
{
    const IniFile ini(readPath());
    SettingsValues v = defaults(screen, window);
    if (ini.status() == IniFile::Status::Unreadable) {
        if (unreadable)
            *unreadable = unreadableText(ini);
        return v;
    }
    readKeys<SettingsValues>(ini, ValueKeys, v);
    readChoices(ini, v);
    return v;
}

Addresses SettingsFile::addresses() const
{
    const IniFile ini(readPath());
    Addresses a;
    readKeys<Addresses>(ini, AddressKeys, a);
    return a;
}

Hotkeys SettingsFile::hotkeys() const
{
    return Hotkeys::read(IniFile(readPath()));
}

bool SettingsFile::save(const SettingsValues &v, QString *error) const
{
    IniFile ini(readPath());
    if (ini.status() == IniFile::Status::Unreadable) {
        if (error)
            *error = unreadableText(ini);
        return false;
    }
    writeKeys(ini, v);
    writeChoices(ini, v);
    Hotkeys::read(ini).write(ini);

    QString appError;
    if (ini.path() == m_userPath) {
        QDir().mkpath(m_userDir);
        if (ini.saveTo(m_userPath, &appError))
            return true;
        if (error)
            *error = QDir::toNativeSeparators(m_userPath) + QStringLiteral(": ") + appError;
        return false;
    }
    if (ini.saveTo(m_appPath, &appError))
        return true;
    QString userError;
    if (QDir().mkpath(m_userDir) && ini.saveTo(m_userPath, &userError))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2\n%3: %4")
                     .arg(QDir::toNativeSeparators(m_appPath), appError,
                          QDir::toNativeSeparators(m_userPath),
                          userError.isEmpty() ? QStringLiteral("cannot create the folder") : userError);
    return false;
}
