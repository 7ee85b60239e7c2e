// The settings file: keys, defaults, value rules, and writing that loses nothing.
// Also the other start-up decisions that need no display: the command line and
// where help lies.

#include "app/CommandLine.h"
#include "app/HelpLocation.h"
#include "app/IniFile.h"
#include "app/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed sizes handed to load(), which centres the window by them when the file gives no position.
// The expected 768 and 400 in load_data() follow from these numbers, so changing either size means
// working those out again.
const QSize Screen(1920, 1080);
const QSize Window(383, 280);

// A file that cannot be opened gives an empty array, just as an empty file does. Tests that need
// to know whether a file exists ask QFile::exists() instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's whole content. The file is opened without QIODevice::Text, so "\r\n" reaches
// the disk as written, and it is closed on return, before a test reads it. qFatal() ends the whole
// run, because a failed QVERIFY here would only leave this helper and the test would go on without
// its file.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

} // namespace

// Qt Test runs each private slot as a test of its own. The class has no fields, and tests that
// touch the disk make their own temporary folders, so no test depends on what another left behind
// or on the order they run in.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its rows by name: load_data() is called first, then load() once
    // for each row. Renaming one means renaming the other.
    void load_data();
    void load();
    void saveKeepsEverythingElse();
    void saveCreatesTheFile();
    void unwritableFolderFallsBackToUserFolder();
    void nothingWritableIsReported();
    void addressesCanBeOverridden();
    void seeThroughSetting_data();
    void seeThroughSetting();
    void commandLine_data();
    void commandLine();
    void helpLocation_data();
    void helpLocation();
    void guideBesideTheInstalledProgram();
};

// Each row streams its values in the order of the addColumn() calls, and load() looks them up by
// these names. A new column therefore needs a value at the same place in every row.
void TestSettings::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("charset");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    // 1920 - 383 = 1537: 768.5 goes to 768; 1080 - 280 = 800: 400.
    QTest::newRow("first run") << QByteArray() << 768 << 400 << QString() << "Tahoma" << 22 << 1
                               << false << false;
    QTest::newRow("bold, upright") << QByteArray("[Font1]\nBold=1\nItalic=0\n") << 768 << 400
                                   << QString() << "Tahoma" << 22 << 1 << true << false;
    // A flag is read as a number: "yes" is none and gives false, while 2 gives true although it is
    // not 1.
    QTest::newRow("Bold=yes reads as false") << QByteArray("[Font1]\nBold=yes\nItalic=2\n") << 768
                                             << 400 << QString() << "Tahoma" << 22 << 1 << false << true;
    QTest::newRow("Cyrillic charset") << QByteArray("[Font1]\nCharset=204\n") << 768 << 400
                                      << QString() << "Tahoma" << 22 << 204 << false << false;
    // 0x1CC is 460, and 460 - 256 = 204, or 0xCC. The row also shows that hexadecimal numbers are
    // accepted.
    QTest::newRow("charset keeps its low byte") << QByteArray("[Font1]\nCharset=0x1CC\n") << 768
                                                << 400 << QString() << "Tahoma" << 22 << 204 << false
                                                << false;
    // The position is not pulled back onto the 1920 pixel wide screen. 0x10 is read as 16.
    QTest::newRow("off the screen stays there")
        << QByteArray("[Position]\nLeft=-2000\nTop=0x10\n") << -2000 << 16 << QString() << "Tahoma"
        << 22 << 1 << false << false;
    // "12abc" is refused as a whole and not read as 12, "$10" is not taken for hexadecimal, and an
    // empty Size gives the default 22 and not 0.
    QTest::newRow("not whole numbers read as defaults")
        << QByteArray("[Position]\nLeft=12abc\nTop=$10\n[Font1]\nSize=\n") << 768 << 400 << QString()
        << "Tahoma" << 22 << 1 << false << false;
    QTest::newRow("names match without regard to case")
        << QByteArray("[font1]\nNAME = Arial\nsize=14\n[FILE1]\nname=C:\\Films\\a.srt\n") << 768 << 400
        << "C:\\Films\\a.srt" << "Arial" << 14 << 1 << false << false;
    // The quotes and the blanks outside them are dropped, but the blank inside the file name
    // stays.
    QTest::newRow("quoted value, spaces around") << QByteArray("[File1]\nName = \"/films/my film.srt\" \n")
                                                 << 768 << 400 << "/films/my film.srt" << "Tahoma" << 22
                                                 << 1 << false << false;
    // The Name in [Other] must not be taken for the font or the file name, and the line starting
    // with a semicolon must not hide the Name=Verdana after it.
    QTest::newRow("comments and other sections")
        << QByteArray("; written by hand\n[Other]\nName=x\n[Font1]\n;Name=Courier\nName=Verdana\n")
        << 768 << 400 << QString() << "Verdana" << 22 << 1 << false << false;
    // The + binds tighter than <<, so the three pieces are joined into one array before it enters
    // the row.
    QTest::newRow("text read up to 2047 characters")
        << QByteArray("[File1]\nName=") + QByteArray(3000, 'a') + "\n" << 768 << 400
        << QString(2047, u'a') << "Tahoma" << 22 << 1 << false << false;
}

void TestSettings::load()
{
    QFETCH(QByteArray, file);
    QTemporaryDir app, user;
    // An empty array means that no file is written at all, so the first row tests a missing file
    // and not an empty one.
    if (!file.isEmpty())
        writeAll(QDir(app.path()).filePath(SettingsFile::fileName()), file);
    const SettingsValues v = SettingsFile(app.path(), user.path()).load(Screen, Window);
    // QTEST compares a value with the column of that name in the current row, which is why only
    // "file" is fetched above.
    QTEST(v.left, "left");
    QTEST(v.top, "top");
    QTEST(v.fileName, "name");
    QTEST(v.font.name, "face");
    QTEST(v.font.size, "size");
    // The cast matches the type of the column, which is declared as int.
    QTEST(int(v.font.charset), "charset");
    QTEST(v.font.bold, "bold");
    QTEST(v.font.italic, "italic");
}

void TestSettings::saveKeepsEverythingElse()
{
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    writeAll(path, "; Settings of Quorvaline Lite\r\n"
                   "[position]\r\n"
                   "left=5\r\n"
                   "Extra=keep me\r\n"
                   "\r\n"
                   "[Custom]\r\n"
                   "Path=C:\\Films\\Old\\b.srt\r\n"
                   "# a comment\r\n"
                   "\r\n"
                   "[File1]\r\n"
                   "Name=C:\\Films\\a.srt\r\n");
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v = settings.load(Screen, Window);
    QCOMPARE(v.fileName, QStringLiteral("C:\\Films\\a.srt"));
    v.left = 100;
    v.top = -3;
    v.font.bold = true;
    QString error;
    QVERIFY2(settings.save(v, &error), qPrintable(error));
    // The whole file is compared byte by byte. "left" changes in place and keeps its lower-case
    // spelling; the missing "Top" goes after the last key of its section, before the blank line;
    // the missing [Font1] goes to the end after a blank line. Unknown keys, comments and "\r\n"
    // line ends stay as they were.
    QCOMPARE(readAll(path), QByteArray("; Settings of Quorvaline Lite\r\n"
                                       "[position]\r\n"
                                       "left=100\r\n"
                                       "Extra=keep me\r\n"
                                       "Top=-3\r\n"
                                       "\r\n"
                                       "[Custom]\r\n"
                                       "Path=C:\\Films\\Old\\b.srt\r\n"
                                       "# a comment\r\n"
                                       "\r\n"
                                       "[File1]\r\n"
                                       "Name=C:\\Films\\a.srt\r\n"
                                       "\r\n"
                                       "[Font1]\r\n"
                                       "Name=Tahoma\r\n"
                                       "Size=22\r\n"
                                       "Charset=1\r\n"
                                       "Bold=1\r\n"
                                       "Italic=0\r\n"));
    // Saving must leave no second file, such as a temporary copy, beside the settings.
    QCOMPARE(QDir(app.path()).entryList(QDir::Files), QStringList{SettingsFile::fileName()});
    QCOMPARE(settings.load(Screen, Window).left, 100);
}

void TestSettings::saveCreatesTheFile()
{
    QTemporaryDir app, user;
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v;
    v.fileName = QStringLiteral("/home/me/film.srt");
    // The values differ from the defaults Tahoma, 22 and 1, so a load that fell back to defaults
    // could not pass.
    v.font = SubtitleFont{QStringLiteral("Arial"), 18, 204, false, true};
    QVERIFY(settings.save(v, nullptr));
    const SettingsValues back = settings.load(Screen, Window);
    QCOMPARE(back.fileName, v.fileName);
    QVERIFY(back.font == v.font);
    // With a writable program folder and no file in either place, the program folder is used and
    // the user folder stays empty.
    QVERIFY(!QFile::exists(QDir(user.path()).filePath(SettingsFile::fileName())));
}

void TestSettings::unwritableFolderFallsBackToUserFolder()
{
    QTemporaryDir app, user;
    // A folder below a plain file can be neither created nor written, even by root.
    writeAll(QDir(app.path()).filePath(QStringLiteral("plain")), "x");
    const QString unwritable = QDir(app.path()).filePath(QStringLiteral("plain/bin"));
    // This folder does not exist yet, so save() has to create it before it can write the file.
    const QString userDir = QDir(user.path()).filePath(QStringLiteral("config"));
    const SettingsFile settings(unwritable, userDir);

    SettingsValues v = settings.load(Screen, Window);
    v.fileName = QStringLiteral("/films/a.srt");
    QString error;
    QVERIFY2(settings.save(v, &error), qPrintable(error));
    const QString userFile = QDir(userDir).filePath(SettingsFile::fileName());
    QVERIFY(QFile::exists(userFile));
    // Asked after the save, the same object now names the user file as the one to read.
    QCOMPARE(settings.readPath(), userFile);
    QCOMPARE(settings.load(Screen, Window).fileName, v.fileName);

    // Once the per-user file exists it is the one read and written.
    QTemporaryDir writableApp;
    // This program folder could be written to, yet the file already in userDir takes precedence.
    const SettingsFile later(writableApp.path(), userDir);
    v.fileName = QStringLiteral("/films/b.srt");
    QVERIFY(later.save(v, nullptr));
    QCOMPARE(later.load(Screen, Window).fileName, QStringLiteral("/films/b.srt"));
    // A copy here would leave two settings files with different content.
    QVERIFY(!QFile::exists(QDir(writableApp.path()).filePath(SettingsFile::fileName())));
}

void TestSettings::nothingWritableIsReported()
{
    QTemporaryDir dir;
    writeAll(QDir(dir.path()).filePath(QStringLiteral("plain")), "x");
    const QString nowhere = QDir(dir.path()).filePath(QStringLiteral("plain/sub"));
    // Both places lie below a plain file, so the fallback fails as well. save() must then return
    // false and give a message that names the settings file.
    const SettingsFile settings(nowhere, nowhere);
    QString error;
    QVERIFY(!settings.save(SettingsValues{}, &error));
    QVERIFY(error.contains(SettingsFile::fileName()));
}

void TestSettings::addressesCanBeOverridden()
{
    QTemporaryDir app, user;
    // Without a file the address is the one in a default-constructed Addresses.
    QCOMPARE(SettingsFile(app.path(), user.path()).addresses().homePage, Addresses{}.homePage);
    writeAll(QDir(app.path()).filePath(SettingsFile::fileName()),
             "[Addresses]\nHomePage=http://localhost/home\n");
    const Addresses a = SettingsFile(app.path(), user.path()).addresses();
    QCOMPARE(a.homePage, QStringLiteral("http://localhost/home"));
    // Overriding one address leaves the other at its default.
    QCOMPARE(a.downloads, Addresses{}.downloads);
}

void TestSettings::seeThroughSetting_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("written"); // empty: the file has no section "Band"

    // The setting is off and the file does not mention it, so save() adds no [Band] section.
    QTest::newRow("default: the file keeps its old layout") << QByteArray() << false << false << QByteArray();
    // The expected text starts with the last line of [Font1], which pins the new section to the
    // place right after it, with one blank line between.
    QTest::newRow("turned on") << QByteArray() << false << true
                               << QByteArray("Italic=0\r\n\r\n[Band]\r\nSeeThrough=1\r\n");
    QTest::newRow("on in the file") << QByteArray("[Band]\r\nSeeThrough=1\r\n") << true << true
                                    << QByteArray("[Band]\r\nSeeThrough=1\r\n");
    // A key that is already in the file is set to 0 and not removed, and it keeps its lower-case
    // spelling.
    QTest::newRow("turned off again is written") << QByteArray("[band]\r\nseethrough=1\r\n") << true
                                                 << false << QByteArray("[band]\r\nseethrough=0\r\n");
    // Loading leaves "yes" alone, but the next save replaces it with 0.
    QTest::newRow("not a number reads as off") << QByteArray("[Band]\r\nSeeThrough=yes\r\n") << false
                                               << false << QByteArray("[Band]\r\nSeeThrough=0\r\n");
}

void TestSettings::seeThroughSetting()
{
    QFETCH(QByteArray, before);
    QFETCH(bool, saved);
    QFETCH(QByteArray, written);
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    if (!before.isEmpty())
        writeAll(path, before);
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v = settings.load(Screen, Window);
    QTEST(v.seeThrough, "loaded");
    v.seeThrough = saved;
    QVERIFY(settings.save(v, nullptr));
    const QByteArray file = readAll(path);
    // The search is done in lower case so that no spelling of the section slips through. The other
    // branch looks for a part of the file only, because save() writes other sections too.
    if (written.isEmpty())
        QVERIFY2(!file.toLower().contains("[band]"), file.constData());
    else
        QVERIFY2(file.contains(written), file.constData());
    QCOMPARE(settings.load(Screen, Window).seeThrough, saved);
}

void TestSettings::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("notes");
    const QString cwd = QStringLiteral("/home/ann/films");
    QTest::newRow("nothing") << QStringList{} << QString() << QStringList{};
    QTest::newRow("absolute file") << QStringList{"/media/x/a.srt"} << "/media/x/a.srt" << QStringList{};
    QTest::newRow("relative file") << QStringList{"sub/a.srt"} << "/home/ann/films/sub/a.srt" << QStringList{};
    // From /home/ann/films, ".." leads to /home/ann and "." drops out, which leaves
    // /home/ann/b/a.srt.
    QTest::newRow("dotted path") << QStringList{"../b/./a.srt"} << "/home/ann/b/a.srt" << QStringList{};
    QTest::newRow("spaces and non-ASCII") << QStringList{"Фильм 1.srt"} << "/home/ann/films/Фильм 1.srt"
                                           << QStringList{};
    // The first file wins; each further one only produces a note.
    QTest::newRow("second file") << QStringList{"a.srt", "b.srt"} << "/home/ann/films/a.srt"
                                 << QStringList{"ignoring \"b.srt\": only one subtitle file is opened"};
    // An ignored option does not stop the file after it from being opened.
    QTest::newRow("an option") << QStringList{"--fullscreen", "a.srt"} << "/home/ann/films/a.srt"
                               << QStringList{"ignoring \"--fullscreen\": the program has no options"};
    QTest::newRow("option only") << QStringList{"-x"} << QString()
                                 << QStringList{"ignoring \"-x\": the program has no options"};
    // After "--" a leading dash belongs to a file name. The "--" itself produces no note.
    QTest::newRow("dash file after --") << QStringList{"--", "-a.srt"} << "/home/ann/films/-a.srt"
                                        << QStringList{};
    // An empty argument must not be resolved to the working folder itself.
    QTest::newRow("empty argument") << QStringList{""} << QString() << QStringList{"ignoring an empty argument"};
}

void TestSettings::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QStringList, notes);
    // The working folder is passed in, so the result does not depend on where the test is started.
    const CommandLine line = CommandLine::parse(arguments, QStringLiteral("/home/ann/films"));
    QCOMPARE(line.file, file);
    QCOMPARE(line.notes, notes);
}

// "opened" is relative to the temporary root that helpLocation() creates; an empty string means
// there is nothing to open.
void TestSettings::helpLocation_data()
{
    QTest::addColumn<bool>("compiledHelp");
    QTest::addColumn<bool>("guide");
    QTest::addColumn<QString>("opened");
    QTest::newRow("both: the compiled help") << true << true << "bin/Help/Quorvaline.chm";
    QTest::newRow("compiled help only") << true << false << "bin/Help/Quorvaline.chm";
    QTest::newRow("guide only") << false << true << "share/quorvaline-lite/guide/index.html";
    QTest::newRow("neither") << false << false << QString();
}

void TestSettings::helpLocation()
{
    QFETCH(bool, compiledHelp);
    QFETCH(bool, guide);
    QFETCH(QString, opened);
    QTemporaryDir root;
    const QDir dir(root.path());
    // Both folders exist in every row, so the rows differ only in which files are present.
    QVERIFY(dir.mkpath(QStringLiteral("bin/Help")));
    QVERIFY(dir.mkpath(QStringLiteral("share/quorvaline-lite/guide")));
    if (compiledHelp)
        writeAll(dir.filePath(QStringLiteral("bin/Help/Quorvaline.chm")), "ITSF");
    if (guide)
        writeAll(dir.filePath(QStringLiteral("share/quorvaline-lite/guide/index.html")), "<html>");
    // The guide folder is given relative to the program folder: "bin/" and "../share/..." together
    // lead to "share/..." below the root.
    const HelpLocation location(dir.filePath(QStringLiteral("bin")) + QLatin1Char('/'),
                                QStringLiteral("../share/quorvaline-lite/guide"));
    // These two paths are the same in every row, whether or not the files exist. Only fileToOpen()
    // depends on what is there.
    QCOMPARE(location.compiledHelp(), dir.filePath(QStringLiteral("bin/Help/Quorvaline.chm")));
    QCOMPARE(location.guide(), dir.filePath(QStringLiteral("share/quorvaline-lite/guide/index.html")));
    // The empty case is kept apart because filePath() would turn an empty name into the path of
    // the root folder.
    QCOMPARE(location.fileToOpen(), opened.isEmpty() ? QString() : dir.filePath(opened));
}

void TestSettings::guideBesideTheInstalledProgram()
{
    // The build puts the guide where an installed program finds it: below ../share.
    QCOMPARE(HelpLocation::installedGuideFolder(), QStringLiteral("../share/quorvaline-lite/guide"));
    // Without a second argument the installed guide folder is used, so "/usr/bin/" and "../share"
    // give "/usr/share". The paths are only computed, so nothing has to be installed.
    const HelpLocation location(QStringLiteral("/usr/bin/"));
    QCOMPARE(location.guide(), QStringLiteral("/usr/share/quorvaline-lite/guide/index.html"));
    QCOMPARE(location.compiledHelp(), QStringLiteral("/usr/bin/Help/Quorvaline.chm"));
}

// Starts the tests with a QCoreApplication, so they run without a display. The class is declared
// in a .cpp file, so its moc output has to be included below.
QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
