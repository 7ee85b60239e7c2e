// The settings file: keys, defaults, value rules, and writing that loses nothing.
// Also the other start-up decisions that need no display: the command line and
// where help lies.

#include "settings/Hotkeys.h"
#include "app/CommandLine.h"
#include "desktop/HelpLocation.h"
#include "desktop/InstalledCopy.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"
#include "settings/WindowPlacement.h"
#include "subtitles/TextLineReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Many expected numbers below come from this pair: the first-run place (768, 400), and the offsets
// in the title bar rows, which count from the window's width of 383. Changing either size means
// working those rows out again.
const QSize Screen(1920, 1080);
const QSize Window(383, 280);

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// against known content or look for expected text in the result instead of testing for emptiness.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces what the file held. A failed open or a short write ends the whole test program through
// qFatal, so a test does not go on with a half-prepared folder. Empty bytes are allowed and leave
// an existing, empty file, which the hotkeys test makes use of.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// Builds a little-endian UTF-16 file with its byte-order mark. Each code unit goes out low byte
// first: U+263A becomes 3a 26, and U+00E9 becomes e9 00. A character outside the basic plane
// passes through as its two surrogates.
QByteArray utf16le(QStringView text)
{
    QByteArray bytes("\xff\xfe");
    for (QChar c : text)
        bytes += char(c.unicode() & 0xff), bytes += char(c.unicode() >> 8);
    return bytes;
}

// The big-endian twin of utf16le: the mark is fe ff and the high byte goes first, so 'A' becomes
// 00 41.
QByteArray utf16be(QStringView text)
{
    QByteArray bytes("\xfe\xff");
    for (QChar c : text)
        bytes += char(c.unicode() >> 8), bytes += char(c.unicode() & 0xff);
    return bytes;
}

// Saves, in the settings file of folder, two sets of values in turn, for ever.
const char SaveForever[] = "--save-forever";
// The two names differ greatly in length, 12 characters against 20011, so the two versions of the
// file differ by about 20 kB. A file cut short, or one version written partly over the other, then
// shows up when crashDuringSaveLeavesAWholeFile reads it back.
const QString ValuesA = QStringLiteral("/films/a.srt");
const QString ValuesB = QStringLiteral("/films/") + QString(20000, u'b') + QStringLiteral(".srt");

// The body of the child process that crashDuringSaveLeavesAWholeFile starts and kills. It returns
// only when a save fails, with exit code 1, which the parent tells apart from a kill. The same
// folder is passed for both places, so a fallback cannot put the file where the parent does not
// look.
int saveForever(const QString &folder)
{
    const SettingsFile settings(folder, folder);
    SettingsValues v;
    // Even rounds save ValuesA and odd rounds ValuesB, so each save after the first replaces a
    // file of the other length.
    for (quint64 i = 0;; ++i) {
        v.fileName = i % 2 ? ValuesB : ValuesA;
        if (!settings.save(v, nullptr))
            return 1;
        if (i == 1) {
            // Both versions are on disk once: the parent may kill from now on.
            std::fputs("saving\n", stdout);
            // Standard output is a pipe here and therefore buffered in full. Without the flush the
            // line would stay in this process and the parent would wait out its 60 seconds.
            std::fflush(stdout);
        }
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs a test with its rows by
// name: load() runs once for each row of load_data(). A slot must be declared here to be run. The
// tests that write settings do so in temporary folders of their own, so they do not depend on one
// another's files or order.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void load_data();
    void load();
    void saveKeepsEverythingElse();
    void saveCreatesTheFile();
    void unwritableFolderFallsBackToUserFolder();
    void nothingWritableIsReported();
    void addressesCanBeOverridden();
    void keyChords_data();
    void keyChords();
    void hotkeys_data();
    void hotkeys();
    void hotkeysAreWrittenAsTheUserHasThem();
    void portalTriggers_data();
    void portalTriggers();
    void runKeysWay_data();
    void runKeysWay();
    void otherLinesWrittenBackByteForByte_data();
    void otherLinesWrittenBackByteForByte();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void lineBreakInANameIsNotRecorded();
    void unreadableFileIsNeverSavedOver_data();
    void unreadableFileIsNeverSavedOver();
    void notARegularFileIsReportedAsTheReaderDoes_data();
    void notARegularFileIsReportedAsTheReaderDoes();
    void fifoSwappedInWhileLoadingNeverBlocks();
    void userFileOnlyWhileTheFolderIsUnwritable();
    void installedCopyKeepsThePerUserFile();
    void titleBarReachable_data();
    void titleBarReachable();
    void crashDuringSaveLeavesAWholeFile();
    void seeThroughSetting_data();
    void seeThroughSetting();
    void secondFileSettings_data();
    void secondFileSettings();
    void secondFileRoundTrip_data();
    void secondFileRoundTrip();
    void secondFontSettings_data();
    void secondFontSettings();
    void secondFontRoundTrip_data();
    void secondFontRoundTrip();
    void followSetting_data();
    void followSetting();
    void subtitleChoicesRoundTrip_data();
    void subtitleChoicesRoundTrip();
    void subtitleChoicesReadAsTheyCan();
    void commandLine_data();
    void commandLine();
    void commandLineFollow_data();
    void commandLineFollow();
    void commandLineHelp_data();
    void commandLineHelp();
    void helpLocation_data();
    void helpLocation();
    void guideBesideTheInstalledProgram();
    void installedCopyIsToldByItsMark();
};

// The rows for load(). Values are streamed in the order of the columns, and both the column names
// and their C++ types must match what load() fetches, or Qt Test stops the run. An empty file
// column stands for no settings file, not for an empty one.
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
    // A switch is read as a number: text that is no number counts as 0, and any number but 0
    // counts as on, so Italic=2 gives true although a save writes 1.
    QTest::newRow("Bold=yes reads as false") << QByteArray("[Font1]\nBold=yes\nItalic=2\n") << 768
                                             << 400 << QString() << "Tahoma" << 22 << 1 << false << true;
    QTest::newRow("Cyrillic charset") << QByteArray("[Font1]\nCharset=204\n") << 768 << 400
                                      << QString() << "Tahoma" << 22 << 204 << false << false;
    // Whole numbers may be written in hexadecimal with 0x: 0xCC is 12 * 16 + 12 = 204, the same
    // charset as in the row before.
    QTest::newRow("charset in hexadecimal") << QByteArray("[Font1]\nCharset=0xCC\n") << 768 << 400
                                            << QString() << "Tahoma" << 22 << 204 << false << false;
    // Values this program never writes give the default.
    QTest::newRow("charset 999") << QByteArray("[Font1]\nCharset=999\n") << 768 << 400 << QString()
                                 << "Tahoma" << 22 << 1 << false << false;
    // 0x1CC is 460. Cut down to one byte it would become 460 - 256 = 204, a valid charset, so this
    // row tells a range check from a plain narrowing to a byte.
    QTest::newRow("charset beyond a byte in hexadecimal") << QByteArray("[Font1]\nCharset=0x1CC\n") << 768
                                                          << 400 << QString() << "Tahoma" << 22 << 1 << false
                                                          << false;
    // A narrowing to a byte would make 255 of this; the range check has to come before the value
    // is stored.
    QTest::newRow("negative charset") << QByteArray("[Font1]\nCharset=-1\n") << 768 << 400 << QString()
                                      << "Tahoma" << 22 << 1 << false << false;
    // Zero and negative sizes are treated as no size and give the default of 22. They are not
    // raised to the smallest size, as the positive size 1 is further down.
    QTest::newRow("font size 0") << QByteArray("[Font1]\nSize=0\n") << 768 << 400 << QString() << "Tahoma"
                                 << 22 << 1 << false << false;
    QTest::newRow("negative font size") << QByteArray("[Font1]\nSize=-12\n") << 768 << 400 << QString()
                                        << "Tahoma" << 22 << 1 << false << false;
    // Far too large a size falls back to 22, while 1638 below is brought down to 72. There are
    // thus two upper limits: one above which the number is not believed, and one that the dialog
    // offers.
    QTest::newRow("font size 100000") << QByteArray("[Font1]\nSize=100000\n") << 768 << 400 << QString()
                                      << "Tahoma" << 22 << 1 << false << false;
    QTest::newRow("font size 2147483647") << QByteArray("[Font1]\nSize=2147483647\n") << 768 << 400
                                          << QString() << "Tahoma" << 22 << 1 << false << false;
    // Sizes a font dialog elsewhere could give are held to what the dialog here offers.
    QTest::newRow("font size 1638 is held to 72") << QByteArray("[Font1]\nSize=1638\n") << 768 << 400 << QString()
                                                  << "Tahoma" << 72 << 1 << false << false;
    QTest::newRow("font size 1000 is held to 72") << QByteArray("[Font1]\nSize=1000\n") << 768 << 400 << QString()
                                                  << "Tahoma" << 72 << 1 << false << false;
    QTest::newRow("font size 72") << QByteArray("[Font1]\nSize=72\n") << 768 << 400 << QString()
                                  << "Tahoma" << 72 << 1 << false << false;
    QTest::newRow("font size 6") << QByteArray("[Font1]\nSize=6\n") << 768 << 400 << QString()
                                 << "Tahoma" << 6 << 1 << false << false;
    // The lower end of the range: 1 is positive and so is taken as a real size, then raised to 6.
    QTest::newRow("font size 1 is held to 6") << QByteArray("[Font1]\nSize=1\n") << 768 << 400 << QString()
                                              << "Tahoma" << 6 << 1 << false << false;
    QTest::newRow("empty face name") << QByteArray("[Font1]\nName=\n") << 768 << 400 << QString() << "Tahoma"
                                     << 22 << 1 << false << false;
    // Both coordinates are numbers, but too extreme to be taken as a place, so both return to the
    // centred default. The next row shows that a merely distant place is kept.
    QTest::newRow("Left=-99999999") << QByteArray("[Position]\nLeft=-99999999\nTop=2147483647\n") << 768
                                    << 400 << QString() << "Tahoma" << 22 << 1 << false << false;
    // load() does not judge whether the window can be reached: -2000 comes back as it was written.
    // Bringing such a window back is the work of WindowPlacement::reachable, tested in
    // titleBarReachable. Top also shows hexadecimal in a coordinate: 0x10 is 16.
    QTest::newRow("off the screen stays there")
        << QByteArray("[Position]\nLeft=-2000\nTop=0x10\n") << -2000 << 16 << QString() << "Tahoma"
        << 22 << 1 << false << false;
    // A number must fill the whole value. The leading 12 of "12abc" is not picked out, "$10" is
    // not taken for hexadecimal, and an empty value is no number; each gives its default.
    QTest::newRow("not whole numbers read as defaults")
        << QByteArray("[Position]\nLeft=12abc\nTop=$10\n[Font1]\nSize=\n") << 768 << 400 << QString()
        << "Tahoma" << 22 << 1 << false << false;
    // Section names and key names are both matched in any case, and the spaces around the equals
    // sign belong to neither name nor value. The backslashes of the path are plain characters, not
    // escapes.
    QTest::newRow("names match without regard to case")
        << QByteArray("[font1]\nNAME = Arial\nsize=14\n[FILE1]\nname=C:\\Films\\a.srt\n") << 768 << 400
        << "C:\\Films\\a.srt" << "Arial" << 14 << 1 << false << false;
    // One pair of quotes around the value is taken off, after the blank behind the closing quote
    // has been dropped. The space inside the name stays.
    QTest::newRow("quoted value, spaces around") << QByteArray("[File1]\nName = \"/films/my film.srt\" \n")
                                                 << 768 << 400 << "/films/my film.srt" << "Tahoma" << 22
                                                 << 1 << false << false;
    // Name is also a key of the section Other, so this row fails if a key is looked up without its
    // section. The line that starts with a semicolon must not win over the real Name below it.
    QTest::newRow("comments and other sections")
        << QByteArray("; written by hand\n[Other]\nName=x\n[Font1]\n;Name=Courier\nName=Verdana\n")
        << 768 << 400 << QString() << "Verdana" << 22 << 1 << false << false;
    QTest::newRow("a text of 3000 characters is read whole")
        << QByteArray("[File1]\nName=") + QByteArray(3000, 'a') + "\n" << 768 << 400
        << QString(3000, u'a') << "Tahoma" << 22 << 1 << false << false;
    // One character past the limit gives an empty name. The text is dropped whole and not cut,
    // since a shortened path would name a different file.
    QTest::newRow("a text beyond the longest is no text")
        << QByteArray("[File1]\nName=") + QByteArray(IniFile::MaxTextLength + 1, 'a') + "\n" << 768 << 400
        << QString() << "Tahoma" << 22 << 1 << false << false;
    // The bytes of K are not valid UTF-8, while those of Name are. The name must still come out
    // right, so one odd line may not change how the remaining lines are decoded.
    QTest::newRow("one line in another code page")
        << QByteArray("[Other]\nK=\xcf\xf0\xe8\xe2\xe5\xf2\n[File1]\nName=/films/\xc3\xa9t\xc3\xa9.srt\n") << 768 << 400
        << "/films/été.srt" << "Tahoma" << 22 << 1 << false << false;
    // The mark stands directly before the first section header. Were it left in the text, that
    // line would not begin with a bracket and the section would be missed.
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xef\xbb\xbf[File1]\nName=/films/\xc3\xa9t\xc3\xa9.srt\n") << 768 << 400
        << "/films/été.srt" << "Tahoma" << 22 << 1 << false << false;
    QTest::newRow("UTF-16, as the Windows profile functions write it")
        << utf16le(u"[File1]\r\nName=/films/été.srt\r\n[Font1]\r\nSize=30\r\n") << 768 << 400
        << "/films/été.srt" << "Tahoma" << 30 << 1 << false << false;
    QTest::newRow("UTF-16 big-endian") << utf16be(u"[Font1]\nName=Arial\n") << 768 << 400 << QString()
                                       << "Arial" << 22 << 1 << false << false;
}

// Loads through a fresh SettingsFile with both folders empty but for the row's file, and compares
// each field on its own, so that a failure names the field.
void TestSettings::load()
{
    QFETCH(QByteArray, file);
    QTemporaryDir app, user;
    if (!file.isEmpty())
        writeAll(QDir(app.path()).filePath(SettingsFile::fileName()), file);
    const SettingsValues v = SettingsFile(app.path(), user.path()).load(Screen, Window);
    QTEST(v.left, "left");
    QTEST(v.top, "top");
    QTEST(v.fileName, "name");
    QTEST(v.font.name, "face");
    QTEST(v.font.size, "size");
    // QTEST compares with a column of the same type, so the charset is widened to the int of its
    // column.
    QTEST(int(v.font.charset), "charset");
    QTEST(v.font.bold, "bold");
    QTEST(v.font.italic, "italic");
}

// Compares the whole file byte for byte after one load and one save. Any line that is reordered,
// respelled or lost fails the test, including lines the program knows nothing about.
void TestSettings::saveKeepsEverythingElse()
{
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    // The section and key are in lower case, Top is missing, and there are an unknown key, an
    // unknown section and two styles of comment. These are the things a plain rewrite of the file
    // would lose.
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
    // Known keys are changed where they stand and keep the spelling "left". The missing Top is
    // added at the end of its section, before the blank line that parts it from the next. Missing
    // sections follow at the end of the file, with a blank line before each of them.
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
                                       "Italic=0\r\n"
                                       "\r\n"
                                       "[Hotkeys]\r\n"
                                       "PlayPause=Ctrl+Alt+P\r\n"
                                       "Earlier=Ctrl+Alt+Comma\r\n"
                                       "Later=Ctrl+Alt+Period\r\n"
                                       "PreviousCue=Ctrl+Alt+BracketLeft\r\n"
                                       "NextCue=Ctrl+Alt+BracketRight\r\n"
                                       "SyncHere=Ctrl+Alt+S\r\n"
                                       "Close=Ctrl+Alt+X\r\n"));
    // The save may not leave a second visible file beside the settings, such as a temporary one.
    QCOMPARE(QDir(app.path()).entryList(QDir::Files), QStringList{SettingsFile::fileName()});
    QCOMPARE(settings.load(Screen, Window).left, 100);
}

// With no file in either folder, a save creates one beside the program. The check on the per-user
// folder shows that it stays unused while the first folder can be written. A null error pointer is
// a valid argument to save().
void TestSettings::saveCreatesTheFile()
{
    QTemporaryDir app, user;
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v;
    v.fileName = QStringLiteral("/home/me/film.srt");
    v.font = SubtitleFont{QStringLiteral("Arial"), 18, 204, false, true};
    QVERIFY(settings.save(v, nullptr));
    const SettingsValues back = settings.load(Screen, Window);
    QCOMPARE(back.fileName, v.fileName);
    QCOMPARE(back.font, v.font);
    QVERIFY(!QFile::exists(QDir(user.path()).filePath(SettingsFile::fileName())));
}

// Both folders are given, but the first cannot exist. The save has to choose the per-user folder,
// create it, and from then on load() and readPath() have to agree on the file there.
void TestSettings::unwritableFolderFallsBackToUserFolder()
{
    QTemporaryDir app, user;
    // A folder below a plain file can be neither created nor written, even by root.
    writeAll(QDir(app.path()).filePath(QStringLiteral("plain")), "x");
    const QString unwritable = QDir(app.path()).filePath(QStringLiteral("plain/bin"));
    // This folder does not exist yet, so the save must create it before it can write the file.
    const QString userDir = QDir(user.path()).filePath(QStringLiteral("config"));
    const SettingsFile settings(unwritable, userDir);

    // Neither folder holds a file at this point, so these are the defaults.
    SettingsValues v = settings.load(Screen, Window);
    v.fileName = QStringLiteral("/films/a.srt");
    QString error;
    QVERIFY2(settings.save(v, &error), qPrintable(error));
    const QString userFile = QDir(userDir).filePath(SettingsFile::fileName());
    QVERIFY(QFile::exists(userFile));
    // The same settings object gives the new path: where to read is settled by the state of the
    // disk, without making a new object after the save.
    QCOMPARE(settings.readPath(), userFile);
    QCOMPARE(settings.load(Screen, Window).fileName, v.fileName);

    // While the folder stays unwritable the per-user file is the one read and written.
    v.fileName = QStringLiteral("/films/b.srt");
    QVERIFY(settings.save(v, nullptr));
    QCOMPARE(settings.load(Screen, Window).fileName, QStringLiteral("/films/b.srt"));
}

// With the same impossible folder in both roles there is no place left to fall back to. save()
// must return false, and its message must name the file so that the user knows what was not kept.
void TestSettings::nothingWritableIsReported()
{
    QTemporaryDir dir;
    writeAll(QDir(dir.path()).filePath(QStringLiteral("plain")), "x");
    const QString nowhere = QDir(dir.path()).filePath(QStringLiteral("plain/sub"));
    const SettingsFile settings(nowhere, nowhere);
    QString error;
    QVERIFY(!settings.save(SettingsValues{}, &error));
    QVERIFY(error.contains(SettingsFile::fileName()));
}

// The first check runs without a file and expects the built-in address. After the file is written,
// the one key it has replaces its address while the address without a key keeps its default.
void TestSettings::addressesCanBeOverridden()
{
    QTemporaryDir app, user;
    QCOMPARE(SettingsFile(app.path(), user.path()).addresses().homePage, Addresses{}.homePage);
    writeAll(QDir(app.path()).filePath(SettingsFile::fileName()),
             "[Addresses]\nHomePage=http://localhost/home\n");
    const Addresses a = SettingsFile(app.path(), user.path()).addresses();
    QCOMPARE(a.homePage, QStringLiteral("http://localhost/home"));
    QCOMPARE(a.downloads, Addresses{}.downloads);
}

// One row per rule of the chord syntax. A keysym of 0 marks a text that must be refused, and then
// "why" holds the exact reason; for an accepted text the reason must stay empty.
void TestSettings::keyChords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("key");
    QTest::addColumn<uint>("keysym"); // 0: the text cannot be read
    QTest::addColumn<QString>("why");
    // The flags are joined and held as an int because the column is an int, so a test failure
    // prints a plain number.
    const int ctrlAlt = int(Qt::ControlModifier | Qt::AltModifier);
    // The keysym is that of the small letter, 0x70, while Qt's key code for P is 0x50. A chord
    // carries both, so one cannot be used in place of the other.
    QTest::newRow("letter") << "Ctrl+Alt+P" << ctrlAlt << int(Qt::Key_P) << 0x70u << "";
    QTest::newRow("any case, spaces") << " ctrl + ALT + p " << ctrlAlt << int(Qt::Key_P) << 0x70u << "";
    QTest::newRow("Control is Ctrl") << "Control+Alt+7" << ctrlAlt << int(Qt::Key_7) << 0x37u << "";
    QTest::newRow("named punctuation") << "Ctrl+Alt+Comma" << ctrlAlt << int(Qt::Key_Comma) << 0x2cu << "";
    // Punctuation may be written as its sign or by name: "[" gives the same key as BracketLeft.
    // The name is the form the defaults are written in.
    QTest::newRow("punctuation as itself") << "Ctrl+Alt+[" << ctrlAlt << int(Qt::Key_BracketLeft) << 0x5bu << "";
    QTest::newRow("Super is Meta") << "Super+Left" << int(Qt::MetaModifier) << int(Qt::Key_Left) << 0xff51u << "";
    QTest::newRow("function key alone") << "F9" << 0 << int(Qt::Key_F9) << 0xffc6u << "";
    // F24 is the last function key accepted. The X keysyms of function keys are consecutive, so
    // with F9 at 0xffc6 it lies 15 further on, at 0xffd5.
    QTest::newRow("Shift with a function key") << "Shift+F24" << int(Qt::ShiftModifier) << int(Qt::Key_F24)
                                               << 0xffd5u << "";
    // Like a function key, Pause does not produce text, so it may be used without a modifier.
    QTest::newRow("Pause alone") << "Pause" << 0 << int(Qt::Key_Pause) << 0xff13u << "";
    QTest::newRow("unknown key") << "Ctrl+Alt+Foo" << 0 << 0 << 0u << "\"Foo\" is not a key name";
    QTest::newRow("unknown modifier") << "Hyper+P" << 0 << 0 << 0u << "\"Hyper\" is not Ctrl, Shift, Alt or Meta";
    // The last part has to be a key. Here both parts are modifiers, which has a message of its own
    // and is not reported as "Alt" being an unknown key.
    QTest::newRow("modifiers only") << "Ctrl+Alt" << 0 << 0 << 0u << "it has no key after the modifiers";
    // The plus sign only separates, so two in a row leave an empty part, and the text is refused
    // before the P is of any use.
    QTest::newRow("a part missing") << "Ctrl++P" << 0 << 0 << 0u << "a part between two + is missing";
    // Together with the next row this fixes the range of function keys at F1 to F24.
    QTest::newRow("no F0") << "Ctrl+F0" << 0 << 0 << 0u << "\"F0\" is not a key name";
    QTest::newRow("no F25") << "Ctrl+F25" << 0 << 0 << 0u << "\"F25\" is not a key name";
    // A grabbed chord is taken from whatever program has the focus, so a plain letter would stop
    // being typed anywhere. The row below applies this to Shift, since Shift with a key is still
    // typing.
    QTest::newRow("a typing key alone") << "S" << 0 << 0 << 0u
                                        << "without Ctrl, Alt or Meta it would take that key from every program";
    QTest::newRow("Shift does not make a command") << "Shift+Space" << 0 << 0 << 0u
                                                   << "without Ctrl, Alt or Meta it would take that key from every program";
}

// Checks that a chord comes back exactly when the row has a keysym, and that the reason matches in
// both cases.
void TestSettings::keyChords()
{
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(int, key);
    QFETCH(uint, keysym);
    QFETCH(QString, why);
    QString reason;
    const auto chord = ParseKeyChord(text, &reason);
    QCOMPARE(chord.has_value(), keysym != 0);
    QCOMPARE(reason, why);
    // A refused text has no chord to look into; the zeros in such a row are only fillers for the
    // columns.
    if (chord) {
        QCOMPARE(int(chord->modifiers), modifiers);
        QCOMPARE(int(chord->key), key);
        QCOMPARE(chord->keysym, keysym);
    }
}

// Rows for the run keys as a set. "texts" is what the user wrote or the default, "chords" is what
// takes effect after clashes, and the two differ just where a text could not be used or a key is
// off. "problems" holds the complete sentences, in the order of the table.
void TestSettings::hotkeys_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("texts"); // as read, in the order of RunKey
    QTest::addColumn<QStringList>("chords"); // what is grabbed: "" when off
    QTest::addColumn<QStringList>("problems");
    // The positions are those of RunKey: 0 is PlayPause, 1 Earlier, 2 Later, 3 PreviousCue, 4
    // NextCue, 5 SyncHere and 6 Close. The indexes in the rows below refer to this order.
    const QStringList defaults{"Ctrl+Alt+P", "Ctrl+Alt+Comma", "Ctrl+Alt+Period", "Ctrl+Alt+BracketLeft",
                               "Ctrl+Alt+BracketRight", "Ctrl+Alt+S", "Ctrl+Alt+X"};
    QTest::newRow("no section: the defaults") << QByteArray() << defaults << defaults << QStringList();
    QStringList changed = defaults;
    changed[5] = "Meta+F8";
    QTest::newRow("a key changed") << QByteArray("[hotkeys]\nsynchere = Meta+F8\n") << changed << changed
                                   << QStringList();
    // An empty text is a choice and not a mistake: the key has no chord, its default is not put
    // back, and no problem is reported.
    QStringList off = defaults, offChords = defaults;
    off[6] = "";
    offChords[6] = "";
    QTest::newRow("empty turns a key off") << QByteArray("[Hotkeys]\nClose=\n") << off << offChords
                                           << QStringList();
    // The texts keep what the user typed although the defaults take effect.
    // hotkeysAreWrittenAsTheUserHasThem depends on this, since a save writes the texts and not the
    // chords in use.
    QStringList bad = defaults;
    bad[0] = "Ctrl+Alt+Foo";
    bad[3] = "Q";
    QTest::newRow("unreadable texts fall back and say so")
        << QByteArray("[Hotkeys]\nPlayPause=Ctrl+Alt+Foo\nPreviousCue=Q\n") << bad << defaults
        << QStringList{"Pause/Play: \"Ctrl+Alt+Foo\" cannot be used (\"Foo\" is not a key name); Ctrl+Alt+P is used instead.",
                       "Previous cue: \"Q\" cannot be used (without Ctrl, Alt or Meta it would take that key from "
                       "every program); Ctrl+Alt+BracketLeft is used instead."};

    // Clashes: a chord of the band's own, or one that a key earlier in the table
    // has. A key's own text goes before another key's default.
    QStringList same = defaults;
    same[5] = "Alt+Ctrl+P";
    // The texts differ but mean the same chord, so clashes are found on the parsed chord.
    // PlayPause has no line in the file, yet it still keeps Ctrl+Alt+P because it comes earlier in
    // the table and this is its first choice.
    QTest::newRow("two keys on one chord: the earlier keeps it")
        << QByteArray("[Hotkeys]\nSyncHere=Alt+Ctrl+P\n") << same << defaults
        << QStringList{"Sync here: \"Alt+Ctrl+P\" cannot be used (Pause/Play keeps it); Ctrl+Alt+S is used instead."};
    // SyncHere has no line of its own, so its first choice and its fallback are the same chord,
    // which PlayPause now holds. Nothing else is left for it and it goes off, with a single
    // sentence saying so.
    QStringList onSync = defaults, onSyncChords = defaults;
    onSync[0] = onSyncChords[0] = "Ctrl+Alt+S";
    onSyncChords[5] = "";
    QTest::newRow("a key on another's default: that one is off")
        << QByteArray("[Hotkeys]\nPlayPause=Ctrl+Alt+S\n") << onSync << onSyncChords
        << QStringList{"Sync here: \"Ctrl+Alt+S\" cannot be used (Pause/Play keeps it), so the key is off."};
    // Each key takes the other's default. This works because neither default is held back for its
    // owner once that key has a readable text of its own.
    QStringList swapped = defaults;
    std::swap(swapped[0], swapped[5]);
    QTest::newRow("two keys swapped") << QByteArray("[Hotkeys]\nPlayPause=Ctrl+Alt+S\nSyncHere=Ctrl+Alt+P\n")
                                      << swapped << swapped << QStringList();
    // These five chords are reserved by the band itself. The other two keys, at positions 3 and 5,
    // are left at their defaults, so the row also shows that a refusal does not disturb its
    // neighbours.
    QStringList band = defaults;
    band[0] = "Ctrl+P";
    band[1] = "Ctrl+B";
    band[2] = "Ctrl+Alt+Equal";
    band[4] = "Ctrl+C";
    band[6] = "ctrl+alt+minus";
    // A reserved chord is refused even where the band uses it for the same action, as with Ctrl+P
    // for Pause/Play. The message quotes the text as it was typed, small letters included.
    QTest::newRow("the band's own keys")
        << QByteArray("[Hotkeys]\nPlayPause=Ctrl+P\nEarlier=Ctrl+B\nLater=Ctrl+Alt+Equal\nNextCue=Ctrl+C\n"
                      "Close=ctrl+alt+minus\n")
        << band << defaults
        << QStringList{"Pause/Play: \"Ctrl+P\" cannot be used (the band keeps it for Pause/Play); Ctrl+Alt+P is used "
                       "instead.",
                       "Earlier by 0.1 s: \"Ctrl+B\" cannot be used (the band keeps it for Show borders); "
                       "Ctrl+Alt+Comma is used instead.",
                       "Later by 0.1 s: \"Ctrl+Alt+Equal\" cannot be used (the band keeps it for Later by 1 s); "
                       "Ctrl+Alt+Period is used instead.",
                       "Next cue: \"Ctrl+C\" cannot be used (the band keeps it for Close); Ctrl+Alt+BracketRight is "
                       "used instead.",
                       "Close the run: \"ctrl+alt+minus\" cannot be used (the band keeps it for Earlier by 1 s); "
                       "Ctrl+Alt+X is used instead."};
    // This fits a choice in two rounds. In the first, PlayPause keeps P against Earlier, and Later
    // takes Comma by its own text. In the second, Earlier turns to its default, Comma, finds it
    // gone, and goes off.
    QStringList taken = defaults, takenChords = defaults;
    taken[1] = "Ctrl+Alt+P";
    taken[2] = takenChords[2] = "Ctrl+Alt+Comma";
    takenChords[1] = "";
    QTest::newRow("the default taken by another key's own text")
        << QByteArray("[Hotkeys]\nEarlier=Ctrl+Alt+P\nLater=Ctrl+Alt+Comma\n") << taken << takenChords
        << QStringList{"Earlier by 0.1 s: \"Ctrl+Alt+P\" cannot be used (Pause/Play keeps it); its default "
                       "Ctrl+Alt+Comma is taken as well (Later by 0.1 s keeps it), so the key is off."};
    // PlayPause comes first in the table, but its text cannot be read, so it has no first choice.
    // SyncHere takes Ctrl+Alt+P by its own text before PlayPause falls back to it. Falling back at
    // once, while going down the table, would give the opposite result.
    QStringList unreadable = defaults, unreadableChords = defaults;
    unreadable[0] = "Ctrl+Alt+Foo";
    unreadable[5] = unreadableChords[5] = "Ctrl+Alt+P";
    unreadableChords[0] = "";
    QTest::newRow("an unreadable key's default taken by a later key's own text")
        << QByteArray("[Hotkeys]\nPlayPause=Ctrl+Alt+Foo\nSyncHere=Ctrl+Alt+P\n") << unreadable
        << unreadableChords
        << QStringList{"Pause/Play: \"Ctrl+Alt+Foo\" cannot be used (\"Foo\" is not a key name); its default "
                       "Ctrl+Alt+P is taken as well (Sync here keeps it), so the key is off."};
}

// Writes the file even when the row's content is empty, so the first row tests a file without the
// section and not a missing file.
void TestSettings::hotkeys()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, chords);
    QFETCH(QStringList, problems);
    QTemporaryDir app, user;
    writeAll(QDir(app.path()).filePath(SettingsFile::fileName()), file);
    const Hotkeys keys = SettingsFile(app.path(), user.path()).hotkeys();
    QCOMPARE(keys.problems, problems);
    // texts and chords need RunKeyCount entries each. A key added to RunKey must therefore be
    // added to the defaults in hotkeys_data too, or the lookup runs past the end of the list.
    for (int i = 0; i < RunKeyCount; ++i) {
        const Hotkey &k = keys[RunKey(i)];
        // The entries must lie in the order of the enumeration, as keys[...] is used with a
        // RunKey.
        QCOMPARE(k.which, RunKey(i));
        QCOMPARE(k.text, texts[i]);
        // The expected chord is made by the same parser, whose own results keyChords pins down. An
        // empty text is turned into no chord first, since it stands for a key that is off.
        QCOMPARE(k.chord, chords[i].isEmpty() ? std::nullopt : ParseKeyChord(chords[i]));
    }
}

// A load and a save without any change in between must keep both the unreadable text and the
// deliberately empty one. Writing the chord in use instead would wipe out the user's typing
// mistake and turn Close on again.
void TestSettings::hotkeysAreWrittenAsTheUserHasThem()
{
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    writeAll(path, "[Hotkeys]\r\nSyncHere=Ctrl+Alt+Foo\r\nClose=\r\n");
    const SettingsFile settings(app.path(), user.path());
    QVERIFY(settings.save(settings.load(Screen, Window), nullptr));
    const QByteArray saved = readAll(path);
    // The user's own texts stay to be mended; missing keys come with their defaults.
    QVERIFY2(saved.startsWith("[Hotkeys]\r\nSyncHere=Ctrl+Alt+Foo\r\nClose=\r\nPlayPause=Ctrl+Alt+P\r\n"),
             saved.constData());
    // One problem, for SyncHere: its bad text is still in the file and is reported again. The
    // empty Close counts as no problem.
    QCOMPARE(settings.hotkeys().problems.size(), 1);
}

// Rows for the text form in which a chord is handed to the desktop portal. Letters are given as
// the small-letter keysym name, and the modifiers come in a fixed order whatever order the user
// wrote.
void TestSettings::portalTriggers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trigger");
    QTest::newRow("letter") << "Ctrl+Alt+P" << "CTRL+ALT+p";
    // The text has Alt first, but the trigger begins with CTRL.
    QTest::newRow("punctuation") << "Alt+Ctrl+Comma" << "CTRL+ALT+comma";
    QTest::newRow("bracket") << "Ctrl+Alt+]" << "CTRL+ALT+bracketright";
    // Shift comes before the logo key in the trigger, and Meta is spelled LOGO there.
    QTest::newRow("Meta is the logo key") << "Meta+Shift+F8" << "SHIFT+LOGO+F8";
    // The key is named by its keysym, and for PageUp that name is Prior.
    QTest::newRow("page keys") << "Ctrl+PageUp" << "CTRL+Prior";
    QTest::newRow("digit") << "Ctrl+Alt+7" << "CTRL+ALT+7";
    QTest::newRow("arrow") << "Ctrl+Alt+Left" << "CTRL+ALT+Left";
}

void TestSettings::portalTriggers()
{
    QFETCH(QString, text);
    QFETCH(QString, trigger);
    const auto chord = ParseKeyChord(text);
    // Stops the test if the text does not parse, before the chord is dereferenced in the next
    // line.
    QVERIFY(chord);
    QCOMPARE(PortalTrigger(*chord), trigger);
}

// Rows for choosing how the run keys are caught. Any one of three signs means Wayland: the
// platform name, a Wayland display, or the session type. Then the portal is used if there is one,
// and otherwise the keys work inside the program only. Without such a sign, xcb means a grab on
// the X server.
void TestSettings::runKeysWay_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QByteArray>("waylandDisplay");
    QTest::addColumn<QByteArray>("sessionType");
    QTest::addColumn<bool>("portal");
    QTest::addColumn<int>("way");
    // A portal is present here but is not used: a real X11 session keeps the direct grab.
    QTest::newRow("X11 session") << "xcb" << QByteArray() << QByteArray("x11") << true << int(RunKeysWay::X11Grab);
    QTest::newRow("bare X server") << "xcb" << QByteArray() << QByteArray() << false << int(RunKeysWay::X11Grab);
    // The program talks to an X server here, but it is XWayland. The Wayland display therefore has
    // to outweigh the platform name "xcb".
    QTest::newRow("Wayland through XWayland, portal") << "xcb" << QByteArray("wayland-0") << QByteArray("wayland")
                                                       << true << int(RunKeysWay::Portal);
    QTest::newRow("Wayland through XWayland, no portal") << "xcb" << QByteArray("wayland-0") << QByteArray()
                                                          << false << int(RunKeysWay::InsideOnly);
    QTest::newRow("session type alone says Wayland") << "xcb" << QByteArray() << QByteArray("wayland") << false
                                                      << int(RunKeysWay::InsideOnly);
    QTest::newRow("Wayland platform") << "wayland" << QByteArray() << QByteArray() << true << int(RunKeysWay::Portal);
    // A platform without a window system has no way to catch keys, neither a grab nor keys inside
    // the program.
    QTest::newRow("offscreen") << "offscreen" << QByteArray() << QByteArray() << false << int(RunKeysWay::None);
}

// The result and the expected value are compared as ints because the enumeration travels through
// an int column.
void TestSettings::runKeysWay()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, waylandDisplay);
    QFETCH(QByteArray, sessionType);
    QFETCH(bool, portal);
    QFETCH(int, way);
    QCOMPARE(int(ChooseRunKeysWay(platform, waylandDisplay, sessionType, portal)), way);
}

// Each row gives a file and the exact bytes expected after saving Left=10, Top=20 and one file
// name. The rows vary the encoding, the line ends and the spacing, none of which a save may even
// out.
void TestSettings::otherLinesWrittenBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");

    // The run keys' section comes last, in the file's line ends.
    const auto keys = [](const char *eol) {
        QByteArray block;
        // The empty first string produces the blank line that parts this section from whatever
        // comes before it.
        for (const char *line : {"", "[Hotkeys]", "PlayPause=Ctrl+Alt+P", "Earlier=Ctrl+Alt+Comma",
                                 "Later=Ctrl+Alt+Period", "PreviousCue=Ctrl+Alt+BracketLeft",
                                 "NextCue=Ctrl+Alt+BracketRight", "SyncHere=Ctrl+Alt+S", "Close=Ctrl+Alt+X"})
            block += QByteArray(line) + eol;
        return block;
    };
    // The font values below are the defaults, so those lines stay as they were.
    QTest::newRow("UTF-8 and code page 1251, mixed line ends")
        << QByteArray("[Other]\r\nK=\xcf\xf0\xe8\xe2\xe5\xf2\r\n[File1]\nName=/films/\xc3\xa9t\xc3\xa9.srt\n"
                      "[Font1]\r\nName=Tahoma\r\nSize=22\r\nCharset=1\r\nBold=0\r\nItalic=0\r\n[Position]\r\nLeft=1\r\nTop=2")
        << QByteArray("[Other]\r\nK=\xcf\xf0\xe8\xe2\xe5\xf2\r\n[File1]\nName=/films/\xc3\xa9t\xc3\xa9.srt\n"
                      "[Font1]\r\nName=Tahoma\r\nSize=22\r\nCharset=1\r\nBold=0\r\nItalic=0\r\n[Position]\r\nLeft=10\r\n"
                      "Top=20\r\n" + keys("\r\n"));
    // A line is rewritten when its value changes, not when its spelling differs from the program's
    // own. "Size = 22 " and the quoted "1" read as the values to be saved, so their spaces and
    // quotes survive, while the missing Bold and Italic are added below them.
    QTest::newRow("a value written as it reads stays as it was written")
        << QByteArray("[Font1]\r\nname = Tahoma\r\nSize = 22 \r\nCharset=\"1\"\r\n")
        << QByteArray("[Font1]\r\nname = Tahoma\r\nSize = 22 \r\nCharset=\"1\"\r\nBold=0\r\nItalic=0\r\n"
                      "\r\n[Position]\r\nLeft=10\r\nTop=20\r\n\r\n[File1]\r\nName=/films/\xc3\xa9t\xc3\xa9.srt\r\n" + keys("\r\n"));
    // The file has nothing but a mark and a comment, so every section is new. The added lines end
    // in a bare line feed because the comment does.
    QTest::newRow("UTF-8 byte-order mark kept, new lines as the file's")
        << QByteArray("\xef\xbb\xbf; mine\n")
        << QByteArray("\xef\xbb\xbf; mine\n\n[Position]\nLeft=10\nTop=20\n\n[File1]\nName=/films/\xc3\xa9t\xc3\xa9.srt\n\n"
                      "[Font1]\nName=Tahoma\nSize=22\nCharset=1\nBold=0\nItalic=0\n" + keys("\n"));
    // Without the added line end, the next section's lines would be joined to K's value. The byte
    // e9 is not valid UTF-8 and has to come through untouched, so such a line cannot be decoded
    // and encoded again.
    QTest::newRow("a last line without its line end gets one")
        << QByteArray("[File1]\r\nName=/films/\xc3\xa9t\xc3\xa9.srt\r\n[Other]\r\nK=\xe9")
        << QByteArray("[File1]\r\nName=/films/\xc3\xa9t\xc3\xa9.srt\r\n[Other]\r\nK=\xe9\r\n\r\n[Position]\r\nLeft=10\r\n"
                      "Top=20\r\n\r\n[Font1]\r\nName=Tahoma\r\nSize=22\r\nCharset=1\r\nBold=0\r\nItalic=0\r\n" + keys("\r\n"));
    // Expected text is put together as characters and encoded at the end, so the mark appears
    // once. The comment's sign U+263A has no place in an 8-bit Western code page and would be lost
    // if the file were written in one.
    QTest::newRow("UTF-16 stays UTF-16")
        << utf16le(u"; \u263a\r\n[File1]\r\nName=/old.srt\r\n")
        << utf16le(QStringView(u"; \u263a\r\n[File1]\r\nName=/films/\u00e9t\u00e9.srt\r\n\r\n[Position]\r\nLeft=10\r\nTop=20\r\n\r\n"
                   u"[Font1]\r\nName=Tahoma\r\nSize=22\r\nCharset=1\r\nBold=0\r\nItalic=0\r\n"
                   ).toString() + QString::fromLatin1(keys("\r\n")));
}

// Loading first matters: the fields left alone then hold the file's own values, so their lines are
// equal on saving and stay as they were.
void TestSettings::otherLinesWrittenBackByteForByte()
{
    QFETCH(QByteArray, file);
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    writeAll(path, file);
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v = settings.load(Screen, Window);
    v.left = 10;
    v.top = 20;
    v.fileName = QStringLiteral("/films/été.srt");
    QVERIFY(settings.save(v, nullptr));
    QTEST(readAll(path), "saved");
    QCOMPARE(settings.load(Screen, Window).fileName, v.fileName);
}

// Names that the reader's own rules would damage if they were written bare: blanks at the ends
// would be trimmed, outer quotes taken off, and signs such as ';' or '[' might be mistaken for
// syntax.
void TestSettings::valuesRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing space") << "/films/a.srt ";
    QTest::newRow("leading spaces") << "  /films/a.srt";
    // The quotes are part of the name. As the reader takes one pair off, the writer has to add
    // another around them.
    QTest::newRow("in quotes") << "\"/films/a.srt\"";
    // A single quote at one end has no partner, so it must be neither removed nor completed.
    QTest::newRow("a quote at one end") << "'/films/a.srt";
    QTest::newRow("equals signs and semicolons") << "/films/a=b;c#d [e].srt";
    // 7 + 3000 + 4 = 3011 characters, to show that no fixed buffer of 2047 characters cuts the
    // name.
    QTest::newRow("longer than 2047 characters") << "/films/" + QString(3000, u'x') + ".srt";
    QTest::newRow("outside the basic plane") << "/films/\U0001F600.srt";
}

// Sends the same text through two keys, the file name and the font's face, so the quoting is shown
// to belong to the writer and not to one key.
void TestSettings::valuesRoundTrip()
{
    QFETCH(QString, name);
    QTemporaryDir app, user;
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v;
    v.fileName = name;
    // A face name has a shorter limit than a path, as secondFontSettings shows by refusing 256
    // characters for the second font. Cutting to 200 keeps the long row below that.
    v.font.name = name.left(200);
    QVERIFY(settings.save(v, nullptr));
    const SettingsValues back = settings.load(Screen, Window);
    QCOMPARE(back.fileName, name);
    QCOMPARE(back.font.name, name.left(200));
}

// Written as it is, this name would end its own line and add a second [Font1] section with
// Size=99. A value that cannot be kept on one line is saved as empty, and the remaining values are
// saved as usual, so save() still succeeds.
void TestSettings::lineBreakInANameIsNotRecorded()
{
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v;
    v.font.size = 30;
    v.fileName = QStringLiteral("/films/a\n[Font1]\nSize=99\r\nb.srt");
    QVERIFY(settings.save(v, nullptr));
    const SettingsValues back = settings.load(Screen, Window);
    QCOMPARE(back.fileName, QString());
    QCOMPARE(back.font.size, 30);
    QVERIFY(!readAll(path).contains("Size=99"));
    QVERIFY(readAll(path).contains("[File1]\r\nName=\r\n"));
}

// Four ways in which something exists at the settings path but yields no content: two are no
// regular files, one fails while reading and one may not be opened.
void TestSettings::unreadableFileIsNeverSavedOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in its place") << "folder";
    QTest::newRow("a FIFO in its place") << "fifo";
    QTest::newRow("a read error") << "read error";
    QTest::newRow("no read permission") << "no permission";
}

// A file that exists but cannot be read is different from a missing one. Loading gives defaults,
// so a save would replace the user's settings with them. The save must therefore refuse, give the
// same reason as the load, and also not start a second file in the per-user folder.
void TestSettings::unreadableFileIsNeverSavedOver()
{
    QFETCH(QString, kind);
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    // Each branch puts its own obstacle at the path. QSKIP leaves the row out where the system
    // cannot produce that state.
    if (kind == u"folder") {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"fifo") {
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == u"read error") {
        // Exists, opens, and fails on the first read, as a file on a failing disk does.
        if (!QFile::exists(QStringLiteral("/proc/self/mem")))
            QSKIP("no file here opens and then fails to read");
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    } else {
        writeAll(path, "[Other]\nKeep=me\n[Font1]\nSize=30\n");
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        // Root may read a file whatever its permission bits say. The probe finds out by trying, as
        // the row would otherwise test a readable file.
        QFile probe(path);
        if (probe.open(QIODevice::ReadOnly))
            QSKIP("this user reads files without read permission");
    }
    const QFileInfo before(path);
    const SettingsFile settings(app.path(), user.path());
    QString unreadable;
    // This overload takes the screen as a rectangle and has a third argument that receives the
    // reason. QPoint() places the screen's corner at the origin, as the overload with sizes has no
    // place to give.
    const SettingsValues v = settings.load(QRect(QPoint(), Screen), Window, &unreadable);
    // In the permission row the file holds Size=30, so a size of 22 here shows that nothing of it
    // was taken.
    QCOMPARE(v.font, SubtitleFont());
    QVERIFY2(unreadable.startsWith(path + QStringLiteral(": cannot be read (")), qPrintable(unreadable));
    QString error;
    QVERIFY(!settings.save(v, &error));
    // Both messages are the same text, so the user is told one thing at start-up and on saving.
    QCOMPARE(error, unreadable);
    const QFileInfo after(path);
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.symLinkTarget(), before.symLinkTarget());
    QCOMPARE(after.size(), before.size());
    // The fallback to the per-user folder is meant for a folder that cannot be written, not for a
    // file that cannot be read. Used here, it would hide the first file behind a new one.
    QVERIFY(QDir(user.path()).isEmpty());
    QFile::setPermissions(path, QFileDevice::WriteOwner | QFileDevice::ReadOwner);
}

// The reasons are complete texts, compared for equality, and name the kind of object found.
void TestSettings::notARegularFileIsReportedAsTheReaderDoes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "not a regular file: a FIFO";
    QTest::newRow("folder") << "folder" << "not a regular file: a directory";
    QTest::newRow("device") << "device" << "not a regular file: a character device";
}

// IniFile and TextLineReader each open files on their own. This holds them to the same answer,
// word for word, for the same path, so a change to one wording has to be made in both.
void TestSettings::notARegularFileIsReportedAsTheReaderDoes()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("QuorvalineLt.ini"));
    if (kind == u"fifo")
        QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    else
        path = QStringLiteral("/dev/null");
    // Opened with a blocking open, the FIFO would wait here for a writer for good.
    const IniFile ini(path);
    // The status is Unreadable and not a missing or an empty file; the refusal to save in
    // unreadableFileIsNeverSavedOver rests on this difference.
    QCOMPARE(ini.status(), IniFile::Status::Unreadable);
    QCOMPARE(ini.errorString(), reason);
    TextLineReader reader;
    QVERIFY(!reader.open(QFile::encodeName(path)));
    QCOMPARE(ini.errorString(), reader.errorString());
}

// A FIFO put in the settings file's place between the look at the file and its
// open must not block start-up, nor be read as an empty settings file. One
// thread swaps the file and a FIFO under the name while another loads it.
void TestSettings::fifoSwappedInWhileLoadingNeverBlocks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QuorvalineLt.ini"));
    const QByteArray name = QFile::encodeName(path);
    // In the same folder, because a rename can only exchange two names within one file system.
    const QByteArray other = name + ".other";
    writeAll(path, "[Font1]\nSize=30\n");
    QVERIFY(mkfifo(other.constData(), 0600) == 0);
    // RENAME_EXCHANGE swaps the two names in one step. At no moment is the name without a file, so
    // a load that reports a missing file is wrong as well.
    const auto swap = [&] {
        return renameat2(AT_FDCWD, name.constData(), AT_FDCWD, other.constData(), RENAME_EXCHANGE) == 0;
    };
    // This first call does two things: it finds out whether the file system supports the exchange,
    // and it leaves the FIFO under the settings file's name for the start of the loop.
    if (!swap())
        QSKIP("this file system cannot swap two names at once");

    // Both flags are shared by the two threads and are atomic for that reason. The swapper only
    // notes a failure, as the checks of Qt Test are left to the main thread.
    std::atomic<bool> loading{true};
    std::atomic<bool> swapFailed{false};
    std::thread swapper([&] {
        while (loading) {
            if (!swap())
                swapFailed = true;
            // A load stuck in a blocking open of the FIFO is let go, whichever
            // name the FIFO has now: it then reads the FIFO as an empty file,
            // which the loop below sees.
            for (const QByteArray &n : {name, other}) {
                // Opening a FIFO for writing without blocking fails at once when nobody has it
                // open for reading, so this thread does not get stuck itself. When a reader is
                // waiting, the open succeeds and lets it go on, and the close then gives it an end
                // of file. On the regular file it does no harm: without O_TRUNC the content stays.
                const int writer = ::open(n.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
            }
        }
    });
    // Each load finds the file or the FIFO, never a blocked open's empty read.
    QStringList wrong;
    // Ends at the first wrong result, or after 20000 loads. The moment between looking and opening
    // is short, so it takes many tries to hit it.
    for (int i = 0; i < 20000 && wrong.isEmpty(); ++i) {
        const IniFile ini(path);
        const IniFile::Status status = ini.status();
        // Read alone would not be enough, because an empty read also has that status. Size=30
        // shows that the real content was seen, the 0 being what a missing key gives.
        const bool file = status == IniFile::Status::Read
                          && ini.readInteger(QStringLiteral("Font1"), QStringLiteral("Size"), 0) == 30;
        // The other allowed result: the FIFO was recognised and refused.
        const bool fifo = status == IniFile::Status::Unreadable
                          && ini.errorString() == u"not a regular file: a FIFO";
        if (!file && !fifo)
            wrong << QStringLiteral("load %1: status %2, \"%3\"").arg(i).arg(int(status)).arg(ini.errorString());
    }
    // The swapper runs until this turns false, so it has to come before the join, which would
    // otherwise wait for ever. The checks come after the join because a failing QVERIFY returns
    // from the function, and destroying a thread that is still joinable ends the program.
    loading = false;
    swapper.join();
    QVERIFY(!swapFailed);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

// Files exist in both folders with different names in them, so the name that is loaded tells which
// was read. While the program's folder can be written, the per-user file is neither read nor
// merged nor changed.
void TestSettings::userFileOnlyWhileTheFolderIsUnwritable()
{
    QTemporaryDir app, user;
    writeAll(QDir(user.path()).filePath(SettingsFile::fileName()), "[File1]\nName=/films/user.srt\n");
    writeAll(QDir(app.path()).filePath(SettingsFile::fileName()), "[File1]\nName=/films/app.srt\n");
    // The folder beside the executable can be written: its file is the one.
    const SettingsFile settings(app.path(), user.path());
    QCOMPARE(settings.readPath(), QDir(app.path()).filePath(SettingsFile::fileName()));
    QCOMPARE(settings.load(Screen, Window).fileName, QStringLiteral("/films/app.srt"));
    SettingsValues v;
    v.fileName = QStringLiteral("/films/new.srt");
    QVERIFY(settings.save(v, nullptr));
    // The per-user file is compared whole: the save may not touch it, not even to add the missing
    // keys.
    QCOMPARE(readAll(QDir(user.path()).filePath(SettingsFile::fileName())), QByteArray("[File1]\nName=/films/user.srt\n"));
    QVERIFY(readAll(QDir(app.path()).filePath(SettingsFile::fileName())).contains("Name=/films/new.srt"));
}

// Place::PerUser overrides the rule of the test before. The file beside the program exists and
// could be read and written, and it still has to be left alone.
void TestSettings::installedCopyKeepsThePerUserFile()
{
    QTemporaryDir app, parent;
    // The per-user folder does not exist yet, and the executable's folder can be written
    // (as /usr/bin can by root): the settings still go to the per-user file.
    const QString userDir = QDir(parent.path()).filePath(QStringLiteral("config/Quorvaline Lite"));
    const QString appFile = QDir(app.path()).filePath(SettingsFile::fileName());
    const QString userFile = QDir(userDir).filePath(SettingsFile::fileName());
    writeAll(appFile, "[File1]\nName=/films/app.srt\n");
    const SettingsFile settings(app.path(), userDir, SettingsFile::Place::PerUser);
    QCOMPARE(settings.readPath(), userFile);
    // The per-user file is missing, so the defaults apply. The name from the file beside the
    // program must not appear, as that file is no fallback for reading either.
    QCOMPARE(settings.load(Screen, Window).fileName, QString());
    SettingsValues v;
    v.fileName = QStringLiteral("/films/new.srt");
    QString error;
    // Two levels of folders are missing below the temporary one, and the save has to create both.
    QVERIFY2(settings.save(v, &error), qPrintable(error));
    QVERIFY(readAll(userFile).contains("Name=/films/new.srt"));
    QCOMPARE(readAll(appFile), QByteArray("[File1]\nName=/films/app.srt\n"));
    QCOMPARE(settings.load(Screen, Window).fileName, QStringLiteral("/films/new.srt"));
}

// Rows for deciding whether a remembered place can still be used. "expected" is either the place
// itself or the fallback; a window is not shifted part of the way back.
void TestSettings::titleBarReachable_data()
{
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("expected");

    const QPoint centred(768, 400);
    const QRect primary(0, 0, 1920, 1080);
    // The second screen is 720 high against 1080 and lies to the right of the first. Below it,
    // from y = 720 on, there is an area inside the bounding box of both screens that no screen
    // shows.
    const QRect right(1920, 0, 1280, 720);
    QTest::newRow("on the screen") << QPoint(100, 100) << QList<QRect>{primary} << QPoint(100, 100);
    QTest::newRow("on a second screen") << QPoint(2000, 100) << QList<QRect>{primary, right} << QPoint(2000, 100);
    QTest::newRow("that screen unplugged") << QPoint(2000, 100) << QList<QRect>{primary} << centred;
    // y = 800 would be on the first screen, but x = 2000 lies over the second, which ends at 720.
    // Testing against the joined bounds of both screens would wrongly accept this place.
    QTest::newRow("below the shorter screen") << QPoint(2000, 800) << QList<QRect>{primary, right} << centred;
    QTest::newRow("far off") << QPoint(-99999999, 0) << QList<QRect>{primary} << centred;
    // The right edge lies at -2000 + 383 = -1617, so no part of the window can be seen. This is
    // the place that load() hands on unchanged.
    QTest::newRow("Left=-2000") << QPoint(-2000, 0) << QList<QRect>{primary} << centred;
    QTest::newRow("mostly off to the left, title bar grippable")
        << QPoint(-383 + 40, 10) << QList<QRect>{primary} << QPoint(-383 + 40, 10);
    QTest::newRow("a sliver of title bar is not enough")
        << QPoint(-383 + 8, 10) << QList<QRect>{primary} << centred;
    // 15 pixels above the edge is too much and 10, in the next row, is still accepted, so the
    // limit depends on how much of the title bar's height remains in sight.
    QTest::newRow("title bar above the top") << QPoint(100, -15) << QList<QRect>{primary} << centred;
    QTest::newRow("title bar half above the top") << QPoint(100, -10) << QList<QRect>{primary} << QPoint(100, -10);
    // The window covers y from -100 to 180, so much of it is visible. It is refused all the same,
    // because it is moved by its title bar and that part is out of sight.
    QTest::newRow("body on the screen, title bar above it") << QPoint(100, -100) << QList<QRect>{primary} << centred;
}

// The fallback passed here is the same point as "centred" in the rows, so the two have to be
// changed together.
void TestSettings::titleBarReachable()
{
    QFETCH(QPoint, place);
    QFETCH(QList<QRect>, screens);
    QTEST(WindowPlacement::reachable(place, Window, screens, QPoint(768, 400)), "expected");
}

// Starts this program again as a child that saves without end, kills it at a random moment, and
// reads what is on disk. A whole file of either version is right; an empty, shortened or mixed one
// is wrong. The folder is shared by all rounds, so each child also starts from what the last kill
// left behind.
void TestSettings::crashDuringSaveLeavesAWholeFile()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(SettingsFile::fileName());
    // The seed is fixed, so the delays are the same from run to run. The moments they hit within a
    // save still vary with the machine.
    QRandomGenerator random(20261215);
    const int rounds = 150;
    int killed = 0;
    for (int round = 0; round < rounds; ++round) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(SaveForever), folder.path()});
        // Waits for the child's "saving" line. A kill before that could come before the first save
        // was finished, and a missing file would then prove nothing.
        QVERIFY2(child.waitForReadyRead(60000), qPrintable(child.errorString()));
        // Saves follow each other without a pause, so any moment is some
        // moment of a save.
        QThread::usleep(random.bounded(20000));
        // On Unix this sends SIGKILL, which a process cannot catch, so the child gets no chance to
        // finish or tidy up the save.
        child.kill();
        QVERIFY(child.waitForFinished(60000));
        // A child ended by a signal counts as a crash. One whose save failed would leave
        // saveForever with code 1, a normal exit, and would be missing from the count.
        if (child.exitStatus() == QProcess::CrashExit)
            ++killed;
        const SettingsValues v = SettingsFile(folder.path(), folder.path()).load(Screen, Window);
        const QByteArray bytes = readAll(path);
        // A name from neither set means a cut or mixed file. Only the first 200 bytes are shown,
        // since ValuesB alone makes the file about 20 kB long.
        QVERIFY2(v.fileName == ValuesA || v.fileName == ValuesB, bytes.left(200).constData());
        QVERIFY(bytes.endsWith("Close=Ctrl+Alt+X\r\n")); // the last line of a whole file
    }
    QCOMPARE(killed, rounds); // never ended by itself: every round stopped a save
}

// Rows for a key added to an existing layout: it is written when it differs from the default or
// when the file already has it. "loaded" is what the file gives, "saved" is what is then set and
// written.
void TestSettings::seeThroughSetting_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QByteArray>("written"); // empty: the file has no section "Band"

    QTest::newRow("default: the file keeps its old layout") << QByteArray() << false << false << QByteArray();
    // The text begins with the last line of Font1, which pins the new section's place right after
    // that section.
    QTest::newRow("turned on") << QByteArray() << false << true
                               << QByteArray("Italic=0\r\n\r\n[Band]\r\nSeeThrough=1\r\n");
    QTest::newRow("on in the file") << QByteArray("[Band]\r\nSeeThrough=1\r\n") << true << true
                                    << QByteArray("[Band]\r\nSeeThrough=1\r\n");
    // The value is back at its default, but the line is already in the file and has to say so;
    // leaving it alone would turn the setting on again at the next start. The small letters of the
    // file are kept.
    QTest::newRow("turned off again is written") << QByteArray("[band]\r\nseethrough=1\r\n") << true
                                                 << false << QByteArray("[band]\r\nseethrough=0\r\n");
    // Nothing is changed between load and save, yet the line is rewritten, because "yes" is not
    // the number that is being saved.
    QTest::newRow("not a number reads as off") << QByteArray("[Band]\r\nSeeThrough=yes\r\n") << false
                                               << false << QByteArray("[Band]\r\nSeeThrough=0\r\n");
}

// For an empty "written" the section must be missing altogether. The search ignores case, so a
// section in other letters would be found too.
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
    if (written.isEmpty())
        QVERIFY2(!file.toLower().contains("[band]"), file.constData());
    else
        QVERIFY2(file.contains(written), file.constData());
    QCOMPARE(settings.load(Screen, Window).seeThrough, saved);
}

// Rows for reading the second file's keys. Charset is optional in the values, and -1 stands for
// "none of its own" both in the column and in the file.
void TestSettings::secondFileSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("charset"); // -1: the subtitle font's
    QTest::addColumn<int>("percent");
    QTest::addColumn<quint32>("colour");

    const QByteArray section("[SecondFile]\r\n");
    QTest::newRow("none: no second file") << QByteArray() << QString() << -1 << 80 << quint32(0xFFE680);
    QTest::newRow("every key") << section + "File=/films/de.srt\r\nCharset=204\r\nSizePercent=60\r\nColour=#80C0FF\r\n"
                               << "/films/de.srt" << 204 << 60 << quint32(0x80C0FF);
    QTest::newRow("names and digits without regard to case") << QByteArray("[secondfile]\nfile=a.srt\ncolour=#80c0ff\n")
                                                             << "a.srt" << -1 << 80 << quint32(0x80C0FF);
    QTest::newRow("the subtitle font's charset said outright") << section + "Charset=-1\r\n" << QString() << -1 << 80
                                                               << quint32(0xFFE680);
    // 0 is a real charset. The row fails if a test for "not zero" is used where a test for "is
    // there a value" is needed.
    QTest::newRow("charset 0 is Western, not the font's") << section + "Charset=0\r\n" << QString() << 0 << 80
                                                          << quint32(0xFFE680);
    // With the next row this gives the accepted range of 10 to 100, both ends included.
    QTest::newRow("the smallest and largest size") << section + "SizePercent=10\r\n" << QString() << -1 << 10
                                                   << quint32(0xFFE680);
    QTest::newRow("largest size") << section + "SizePercent=100\r\n" << QString() << -1 << 100 << quint32(0xFFE680);
    // One step outside on each count: 256 no longer fits a byte, 101 is past the largest size, and
    // the colour has five digits instead of six. Bad values give the default here; unlike a font
    // size, the percentage is not held to its nearest limit.
    QTest::newRow("values out of bounds take their defaults")
        << section + "Charset=256\r\nSizePercent=101\r\nColour=#FFE68\r\n" << QString() << -1 << 80
        << quint32(0xFFE680);
    // -1 is a valid charset value, so -2 is the first one below the bounds, as 9 is for the size.
    QTest::newRow("below the bounds") << section + "Charset=-2\r\nSizePercent=9\r\n" << QString() << -1 << 80
                                      << quint32(0xFFE680);
    // Has the hash but no hexadecimal digits after it. With the next row it shows that a colour
    // needs both the hash and the digits.
    QTest::newRow("a colour by name is no colour here") << section + "Colour=#yellow\r\n" << QString() << -1 << 80
                                                        << quint32(0xFFE680);
    QTest::newRow("a colour without its hash") << section + "Colour=0FFE680\r\n" << QString() << -1 << 80
                                               << quint32(0xFFE680);
    QTest::newRow("black") << section + "Colour=#000000\r\n" << QString() << -1 << 80 << quint32(0);
}

void TestSettings::secondFileSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(int, charset);
    QTemporaryDir app, user;
    if (!file.isEmpty())
        writeAll(QDir(app.path()).filePath(SettingsFile::fileName()), file);
    const SettingsValues v = SettingsFile(app.path(), user.path()).load(Screen, Window);
    QTEST(v.second.fileName, "name");
    // The missing charset is mapped back to the -1 of the column, so one comparison covers both
    // cases.
    QCOMPARE(v.second.charset ? int(*v.second.charset) : -1, charset);
    QTEST(v.second.sizePercent, "percent");
    QTEST(v.second.colour, "colour");
    // The first file's keys are read as they always were.
    QCOMPARE(v.fileName, QString());
    QCOMPARE(v.font, SubtitleFont());
}

// Rows for writing the second file's keys. A key that stands at its default and is not in the file
// yet is left out, so a user without a second file gets no new section.
void TestSettings::secondFileRoundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("charset");
    QTest::addColumn<int>("percent");
    QTest::addColumn<quint32>("colour");
    QTest::addColumn<QByteArray>("written"); // empty: the file has no section "SecondFile"

    QTest::newRow("none: the file keeps its old layout") << QString() << -1 << 80 << quint32(0xFFE680) << QByteArray();
    QTest::newRow("a file, the rest as they come")
        << "/films/de.srt" << -1 << 80 << quint32(0xFFE680)
        << QByteArray("[SecondFile]\r\nFile=/films/de.srt\r\n");
    // No value is a default, so this row also pins the order of the keys. The colour is padded to
    // six digits: 0x0080FF becomes #0080FF.
    QTest::newRow("every key set") << "/films/ru.srt" << 204 << 65 << quint32(0x0080FF)
                                   << QByteArray("[SecondFile]\r\nFile=/films/ru.srt\r\nCharset=204\r\n"
                                                 "SizePercent=65\r\nColour=#0080FF\r\n");
    // Charset=0 is written although 0 might look like "not set"; left out, it would be read back
    // as the subtitle font's charset.
    QTest::newRow("Western, not the font's charset") << "/films/fr.srt" << 0 << 80 << quint32(0xFFE680)
                                                     << QByteArray("File=/films/fr.srt\r\nCharset=0\r\n");
    // The blank at the end would be trimmed on reading, so the writer puts the name in quotes.
    // Names without such blanks are written bare, as in the rows above.
    QTest::newRow("a name with spaces at its end") << "/films/de.srt " << -1 << 100 << quint32(0xFFFFFF)
                                                   << QByteArray("File=\"/films/de.srt \"\r\nSizePercent=100\r\n"
                                                                 "Colour=#FFFFFF\r\n");
}

void TestSettings::secondFileRoundTrip()
{
    QFETCH(QString, name);
    QFETCH(int, charset);
    QFETCH(int, percent);
    QFETCH(quint32, colour);
    QFETCH(QByteArray, written);
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v = settings.load(Screen, Window);
    v.fileName = QStringLiteral("/films/en.srt");
    v.second.fileName = name;
    // The negative value has to be caught before the conversion: quint8(-1) would be 255, an
    // ordinary charset number.
    v.second.charset = charset < 0 ? std::nullopt : std::optional<quint8>(quint8(charset));
    v.second.sizePercent = percent;
    v.second.colour = colour;
    QVERIFY(settings.save(v, nullptr));
    const QByteArray file = readAll(path);
    if (written.isEmpty())
        QVERIFY2(!file.toLower().contains("[secondfile]"), file.constData());
    else
        QVERIFY2(file.contains(written), file.constData());
    const SettingsValues back = settings.load(Screen, Window);
    // Compares the second file's settings as a whole, so a field that is saved but not read back,
    // or the reverse, is caught here.
    QCOMPARE(back.second, v.second);
    QCOMPARE(back.fileName, v.fileName);
    // Saved again unchanged, the file is the same byte for byte.
    QVERIFY(settings.save(back, nullptr));
    QCOMPARE(readAll(path), file);
}

// Rows for the choice of whom to follow. An empty player and an empty socket together mean the
// program's own clock, which is the default and adds nothing to a new file.
void TestSettings::followSetting_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QByteArray>("written"); // empty: the file has no section "Follow"

    QTest::newRow("own clock: the file keeps its old layout") << QByteArray() << QString() << QString()
                                                              << QByteArray();
    QTest::newRow("a player") << QByteArray() << "chromium.instance42" << QString()
                              << QByteArray("[Follow]\r\nPlayer=chromium.instance42\r\n");
    QTest::newRow("mpv's socket") << QByteArray() << QString() << "/run/user/1000/mpv.sock"
                                  << QByteArray("MpvSocket=/run/user/1000/mpv.sock\r\n");
    // The key is emptied and not removed. What counts is that the old player's name is gone, or it
    // would be followed again at the next start.
    QTest::newRow("back to the own clock is written")
        << QByteArray("[Follow]\r\nPlayer=vlc\r\n") << QString() << QString()
        << QByteArray("[Follow]\r\nPlayer=\r\n");
    // The file is created in UTF-8: the letter é becomes the two bytes c3 a9.
    QTest::newRow("a name not in UTF-8's ASCII") << QByteArray() << "Lecteur vidéo" << QString()
                                                 << QByteArray("Player=Lecteur vid\xc3\xa9o\r\n");
}

// Sets both keys in one save and reads both back, so a value that ends up under the other key's
// name is noticed.
void TestSettings::followSetting()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, player);
    QFETCH(QString, socket);
    QFETCH(QByteArray, written);
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    if (!before.isEmpty())
        writeAll(path, before);
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v = settings.load(Screen, Window);
    v.followPlayer = player;
    v.mpvSocket = socket;
    QVERIFY(settings.save(v, nullptr));
    const QByteArray file = readAll(path);
    if (written.isEmpty())
        QVERIFY2(!file.toLower().contains("[follow]"), file.constData());
    else
        QVERIFY2(file.contains(written), file.constData());
    // The keys before it are as they were.
    QVERIFY2(file.contains("[Font1]\r\nName=Tahoma\r\n"), file.constData());
    const SettingsValues again = settings.load(Screen, Window);
    QCOMPARE(again.followPlayer, player);
    QCOMPARE(again.mpvSocket, socket);
}

using Choices = QList<std::pair<QByteArray, QByteArray>>;

// Rows for the remembered pairs of a video and its subtitle file. The two paths share one value,
// parted by a single space, and are kept as raw bytes because a file name on Linux need not be
// valid text.
void TestSettings::subtitleChoicesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Choices>("choices");
    QTest::addColumn<QByteArray>("written"); // empty: the file has no such section

    QTest::newRow("none: the file keeps its old layout") << QByteArray() << Choices{} << QByteArray();
    QTest::newRow("one") << QByteArray() << Choices{{"/films/Film.mkv", "/films/Film.de.srt"}}
                         << QByteArray("[SubtitleBeside]\r\nChoice1=/films/Film.mkv /films/Film.de.srt\r\n");
    // Whatever could be mistaken for the separator or for the file's syntax is written as % and
    // two hexadecimal digits. The space becomes %20, the line break %0A and the lone byte e9
    // becomes %E9. The percent sign itself becomes %25, so "%d" in a name is written "%25d" and is
    // not decoded as a code on reading.
    QTest::newRow("names with spaces, '=', ';', '[', '%', a line break and non-UTF-8 bytes")
        << QByteArray()
        << Choices{{"/f/A = b;[c]%d\xe9.mkv", "/f/x\ny \xc3\xa9.srt"}, {"/f/B.mkv", "/f/B.srt"}}
        << QByteArray("Choice1=/f/A%20%3D%20b%3B%5Bc%5D%25d%E9.mkv /f/x%0Ay%20%C3%A9.srt\r\nChoice2=/f/B.mkv /f/B.srt\r\n");
    // The file had two choices and the new list has one. Choice2 stays as a key with an empty
    // value, which the reader passes over; with its old value it would come back as a remembered
    // choice.
    QTest::newRow("a shorter list empties the choices after it")
        << QByteArray("[SubtitleBeside]\r\nChoice1=/a.mkv /a.srt\r\nChoice2=/b.mkv /b.srt\r\n")
        << Choices{{"/c.mkv", "/c.srt"}} << QByteArray("Choice1=/c.mkv /c.srt\r\nChoice2=\r\n");
    // Fills the list to its limit, so the last key must be Choice50; the limit and that number
    // belong together. The numbering in the file starts at 1.
    Choices fifty;
    for (int i = 1; i <= SettingsValues::MaxSubtitleChoices; ++i)
        fifty.append({"/f" + QByteArray::number(i) + ".mkv", "/f.srt"});
    QTest::newRow("the most kept") << QByteArray() << fifty << QByteArray("Choice50=/f50.mkv /f.srt\r\n");
}

void TestSettings::subtitleChoicesRoundTrip()
{
    QFETCH(QByteArray, before);
    QFETCH(Choices, choices);
    QFETCH(QByteArray, written);
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    if (!before.isEmpty())
        writeAll(path, before);
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v = settings.load(Screen, Window);
    // Replaces the list as a whole; the choices loaded from the file are not merged with it.
    v.subtitleChoices = choices;
    QVERIFY(settings.save(v, nullptr));
    const QByteArray file = readAll(path);
    if (written.isEmpty())
        QVERIFY2(!file.toLower().contains("[subtitlebeside]"), file.constData());
    else
        QVERIFY2(file.contains(written), file.constData());
    QCOMPARE(settings.load(Screen, Window).subtitleChoices, choices);
}

void TestSettings::subtitleChoicesReadAsTheyCan()
{
    // Written by hand: a value that is no pair is passed over; past the most
    // kept, nothing is read.
    QTemporaryDir app, user;
    // Three of these four are no pair: Choice1 has one part, Choice3 has three, and Choice4 has
    // nothing before its space. Choice2 is good and must be found although the entry before it is
    // not.
    QByteArray text = "[SubtitleBeside]\r\nChoice1=/a.mkv\r\nChoice2=/b.mkv /b.srt\r\nChoice3=/c.mkv /c.srt /d\r\n"
                      "Choice4= /e.srt\r\n";
    // Goes one past the limit: the last key written is Choice51, which is a proper pair but has
    // too high a number.
    for (int i = 5; i <= SettingsValues::MaxSubtitleChoices + 1; ++i)
        text += "Choice" + QByteArray::number(i) + "=/f" + QByteArray::number(i) + ".mkv /f.srt\r\n";
    writeAll(QDir(app.path()).filePath(SettingsFile::fileName()), text);
    const Choices read = SettingsFile(app.path(), user.path()).load(Screen, Window).subtitleChoices;
    // Of the numbers 1 to 50 the three bad ones drop out, which leaves 47. Choice51 does not move
    // up to fill a gap, so the limit applies to the key's number and not to how many pairs were
    // found; the last entry is therefore /f50.mkv.
    QCOMPARE(read.size(), SettingsValues::MaxSubtitleChoices - 3);
    QCOMPARE(read.first().first, QByteArray("/b.mkv"));
    QCOMPARE(read.first().second, QByteArray("/b.srt"));
    QCOMPARE(read.last().first, QByteArray("/f50.mkv"));
}

// Rows for arguments without --follow or --help. "file" is the absolute, cleaned path, and "notes"
// has one sentence for each argument that was passed over. A bad argument is reported but does not
// stop the program from opening the file.
void TestSettings::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("notes");
    const QString cwd = QStringLiteral("/home/ann/films");
    QTest::newRow("nothing") << QStringList{} << QString() << QStringList{};
    QTest::newRow("absolute file") << QStringList{"/media/x/a.srt"} << "/media/x/a.srt" << QStringList{};
    QTest::newRow("relative file") << QStringList{"sub/a.srt"} << "/home/ann/films/sub/a.srt" << QStringList{};
    // The path is joined to the current folder and then cleaned of "." and "..", without the
    // folders having to exist.
    QTest::newRow("dotted path") << QStringList{"../b/./a.srt"} << "/home/ann/b/a.srt" << QStringList{};
    QTest::newRow("spaces and non-ASCII") << QStringList{"Фильм 1.srt"} << "/home/ann/films/Фильм 1.srt"
                                           << QStringList{};
    QTest::newRow("second file") << QStringList{"a.srt", "b.srt"} << "/home/ann/films/a.srt"
                                 << QStringList{"ignoring \"b.srt\": only one subtitle file is opened"};
    // The unknown option does not use up the argument after it, so the file is still opened.
    QTest::newRow("an option") << QStringList{"--fullscreen", "a.srt"} << "/home/ann/films/a.srt"
                               << QStringList{"ignoring \"--fullscreen\": the program's options are --follow and --help"};
    QTest::newRow("option only") << QStringList{"-x"} << QString()
                                 << QStringList{"ignoring \"-x\": the program's options are --follow and --help"};
    // After "--" an argument is a file even if it begins with a dash, and the "--" itself leaves
    // no note.
    QTest::newRow("dash file after --") << QStringList{"--", "-a.srt"} << "/home/ann/films/-a.srt"
                                        << QStringList{};
    QTest::newRow("empty argument") << QStringList{""} << QString() << QStringList{"ignoring an empty argument"};
}

// The current folder is passed in as text, so the results do not depend on where the test is run.
void TestSettings::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, file);
    QFETCH(QStringList, notes);
    const CommandLine line = CommandLine::parse(arguments, QStringLiteral("/home/ann/films"));
    QCOMPARE(line.file, file);
    QCOMPARE(line.notes, notes);
    // None of these rows asks for following or help, so both have to stay unset, even where
    // unknown options are given.
    QVERIFY(!line.follow);
    QVERIFY(!line.help);
}

// Rows for the forms of --follow. Whether to follow is separate from whom: an empty player and an
// empty socket with "follows" true mean the player that is playing.
void TestSettings::commandLineFollow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("follows");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("socket");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("the one that plays") << QStringList{"--follow"} << true << QString() << QString() << QString()
                                        << QStringList{};
    QTest::newRow("an empty name: the one that plays")
        << QStringList{"--follow="} << true << QString() << QString() << QString() << QStringList{};
    QTest::newRow("by name") << QStringList{"--follow=vlc"} << true << "vlc" << QString() << QString()
                             << QStringList{};
    QTest::newRow("a name with spaces, and a file")
        << QStringList{"--follow=VLC media player", "a.srt"} << true << "VLC media player" << QString()
        << "/home/ann/films/a.srt" << QStringList{};
    // "mpv" without a colon is an ordinary player name. It is the colon in the rows below that
    // turns the rest into the path of a socket.
    QTest::newRow("the file first") << QStringList{"a.srt", "--follow=mpv"} << true << "mpv" << QString()
                                    << "/home/ann/films/a.srt" << QStringList{};
    // The option does not look at the next argument, so "vlc" is taken for a file in the current
    // folder. Otherwise "--follow film.srt" could not be told apart from a player's name.
    QTest::newRow("a name is only given with '='")
        << QStringList{"--follow", "vlc"} << true << QString() << QString() << "/home/ann/films/vlc" << QStringList{};
    QTest::newRow("mpv's socket") << QStringList{"--follow=mpv:/run/user/1000/mpv.sock"} << true << QString()
                                  << "/run/user/1000/mpv.sock" << QString() << QStringList{};
    // The socket's path is made absolute and cleaned in the same way as that of the subtitle file.
    QTest::newRow("mpv's socket, relative") << QStringList{"--follow=mpv:sockets/../mpv.sock"} << true << QString()
                                            << "/home/ann/films/mpv.sock" << QString() << QStringList{};
    // Without a path there is nothing to connect to. The option is dropped with a note, and does
    // not fall back to following whichever player is playing.
    QTest::newRow("mpv's socket missing")
        << QStringList{"--follow=mpv:"} << false << QString() << QString() << QString()
        << QStringList{"ignoring \"--follow=mpv:\": mpv: needs the path of mpv's socket"};
    // The first one counts, as with two subtitle files, and the second leaves a note.
    QTest::newRow("twice: the first") << QStringList{"--follow=vlc", "--follow=mpv:/s"} << true << "vlc" << QString()
                                      << QString()
                                      << QStringList{"ignoring \"--follow=mpv:/s\": one player is followed"};
    // The name has to end after "--follow" or go on with "=", so a comparison of the beginning
    // alone would be wrong.
    QTest::newRow("another option that begins alike")
        << QStringList{"--followed"} << false << QString() << QString() << QString()
        << QStringList{"ignoring \"--followed\": the program's options are --follow and --help"};
    QTest::newRow("after --, a file") << QStringList{"--", "--follow"} << false << QString() << QString()
                                      << "/home/ann/films/--follow" << QStringList{};
}

void TestSettings::commandLineFollow()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, follows);
    QFETCH(QString, file);
    QFETCH(QStringList, notes);
    const CommandLine line = CommandLine::parse(arguments, QStringLiteral("/home/ann/films"));
    QCOMPARE(line.follow.has_value(), follows);
    // In the rows that do not follow there is nothing to look into; their player and socket
    // columns are only fillers.
    if (follows) {
        QTEST(line.follow->player, "player");
        QTEST(line.follow->mpvSocket, "socket");
    }
    QCOMPARE(line.file, file);
    QCOMPARE(line.notes, notes);
}

// Rows for asking for help: both spellings, before or after a file. After "--" the same text is a
// file name.
void TestSettings::commandLineHelp_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("help");
    QTest::newRow("--help") << QStringList{"--help"} << true;
    QTest::newRow("-h, with a file") << QStringList{"a.srt", "-h"} << true;
    QTest::newRow("after --, a file") << QStringList{"--", "--help"} << false;
}

// A request for help leaves no notes, and neither does a file that happens to be called --help.
// The usage text is checked here too, so an option that is renamed has to be renamed there as
// well.
void TestSettings::commandLineHelp()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, help);
    const CommandLine line = CommandLine::parse(arguments, QStringLiteral("/home/ann/films"));
    QCOMPARE(line.help, help);
    QCOMPARE(line.notes, QStringList());
    // The usage names every option.
    for (const char *option : {"--follow", "--follow=NAME", "--follow=mpv:PATH", "--help"})
        QVERIFY2(CommandLine::usage().contains(QLatin1String(option)), option);
}

// Rows for which help is opened when either, both or neither is present. "opened" is relative to
// the temporary root, and empty means that there is nothing to open.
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

// Lays out a small installation with bin and share side by side. The folders exist in each row and
// only the files differ, so the choice has to rest on the files themselves.
void TestSettings::helpLocation()
{
    QFETCH(bool, compiledHelp);
    QFETCH(bool, guide);
    QFETCH(QString, opened);
    QTemporaryDir root;
    const QDir dir(root.path());
    QVERIFY(dir.mkpath(QStringLiteral("bin/Help")));
    QVERIFY(dir.mkpath(QStringLiteral("share/quorvaline-lite/guide")));
    if (compiledHelp)
        writeAll(dir.filePath(QStringLiteral("bin/Help/Quorvaline.chm")), "ITSF");
    if (guide)
        writeAll(dir.filePath(QStringLiteral("share/quorvaline-lite/guide/index.html")), "<html>");
    // The program's folder is passed with a slash at its end, and the guide's folder is relative
    // to it. The expected paths show that the ".." is resolved and no doubled slash remains.
    const HelpLocation location(dir.filePath(QStringLiteral("bin")) + QLatin1Char('/'),
                                QStringLiteral("../share/quorvaline-lite/guide"));
    // This and the next check hold in each row, also where the file is missing: both functions
    // just name a place. It is fileToOpen() that looks at the disk.
    QCOMPARE(location.compiledHelp(), dir.filePath(QStringLiteral("bin/Help/Quorvaline.chm")));
    QCOMPARE(location.guide(), dir.filePath(QStringLiteral("share/quorvaline-lite/guide/index.html")));
    // The empty case is kept apart because filePath() of an empty name would give the root folder
    // and not an empty text.
    QCOMPARE(location.fileToOpen(), opened.isEmpty() ? QString() : dir.filePath(opened));
}

void TestSettings::guideBesideTheInstalledProgram()
{
    // The build puts the guide where an installed program finds it: below ../share.
    QCOMPARE(HelpLocation::installedGuideFolder(), QStringLiteral("../share/quorvaline-lite/guide"));
    // Without a second argument the guide is looked for in installedGuideFolder(). Nothing has to
    // exist at these paths, as they are worked out from text alone: /usr/bin/ and ../share give
    // /usr/share.
    const HelpLocation location(QStringLiteral("/usr/bin/"));
    QCOMPARE(location.guide(), QStringLiteral("/usr/share/quorvaline-lite/guide/index.html"));
    QCOMPARE(location.compiledHelp(), QStringLiteral("/usr/bin/Help/Quorvaline.chm"));
}

// Rows for reading which font the second file uses. When UseFirstFont is missing, the answer comes
// from the charset: a valid one of its own means its own font, and none means the first font.
void TestSettings::secondFontSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("useFirst");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("charset");

    const QByteArray section("[SecondFile]\r\n");
    QTest::newRow("none: the first font") << QByteArray() << true << QString() << -1;
    // A file with Charset and no UseFirstFont still has to show its subtitles in that charset, so
    // the missing key cannot simply default to true.
    QTest::newRow("a charset named alone, as before the choice: its own") << section + "Charset=204\r\n" << false
                                                                         << QString() << 204;
    // The explicit key wins over what the charset suggests. Face and charset are still loaded, so
    // they are there when the user goes back to the second file's own font.
    QTest::newRow("the first font chosen, its own kept") << section + "Charset=204\r\nUseFirstFont=1\r\nFontName=Arial\r\n"
                                                         << true << "Arial" << 204;
    QTest::newRow("its own face, the first's charset") << section + "UseFirstFont=0\r\nFontName=DejaVu Sans\r\n"
                                                       << false << "DejaVu Sans" << -1;
    // 300 is rejected as a charset, and a rejected value must not count as one that was named. The
    // decision has to be taken on the value after the check, not on the presence of the key.
    QTest::newRow("a charset out of bounds: the first font still")
        << section + "Charset=300\r\n" << true << QString() << -1;
    // 256 characters are refused and leave no face, but the choice itself stands: a bad face does
    // not switch back to the first font.
    QTest::newRow("a face too long to be one") << section + "UseFirstFont=0\r\nFontName=" + QByteArray(256, 'x') + "\r\n"
                                               << false << QString() << -1;
}

void TestSettings::secondFontSettings()
{
    QFETCH(QByteArray, file);
    QTemporaryDir app, user;
    if (!file.isEmpty())
        writeAll(QDir(app.path()).filePath(SettingsFile::fileName()), file);
    const SettingsValues v = SettingsFile(app.path(), user.path()).load(Screen, Window);
    QTEST(v.second.useFirstFont, "useFirst");
    QTEST(v.second.fontName, "face");
    QTEST(v.second.charset ? int(*v.second.charset) : -1, "charset");
    QCOMPARE(v.font, SubtitleFont());
}

// Rows for writing that choice. UseFirstFont is written when it differs from what a reader would
// work out from the charset alone, so files that need no such line do not get one.
void TestSettings::secondFontRoundTrip_data()
{
    QTest::addColumn<bool>("useFirst");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QByteArray>("written"); // empty: the file has no section "SecondFile"

    QTest::newRow("the first font: the file keeps its old layout") << true << QString() << -1 << QByteArray();
    // UseFirstFont=0 goes without saying beside a charset of its own.
    QTest::newRow("its own") << false << "Arial" << 204
                             << QByteArray("[SecondFile]\r\nCharset=204\r\nFontName=Arial\r\n");
    // The charset already says that the font is its own, so the result has exactly the layout used
    // before UseFirstFont existed.
    QTest::newRow("its own charset alone, as a file before the choice has it") << false << QString() << 238
                                                                                << QByteArray("[SecondFile]\r\nCharset=238\r\n");
    // With a charset present a reader would assume the second file's own font, so the 1 has to be
    // written out.
    QTest::newRow("the first font, its own kept") << true << "Arial" << 204
                                                  << QByteArray("Charset=204\r\nUseFirstFont=1\r\nFontName=Arial\r\n");
    // The reverse case: without a charset a reader would assume the first font, so here the 0 is
    // needed.
    QTest::newRow("its own face with the first's charset") << false << "Arial" << -1
                                                           << QByteArray("[SecondFile]\r\nUseFirstFont=0\r\nFontName=Arial\r\n");
}

// Checks the written text, the values read back, and then that another load and save leaves the
// bytes alone. The last step would catch a key that is added or dropped on every second save.
void TestSettings::secondFontRoundTrip()
{
    QFETCH(bool, useFirst);
    QFETCH(QString, face);
    QFETCH(int, charset);
    QFETCH(QByteArray, written);
    QTemporaryDir app, user;
    const QString path = QDir(app.path()).filePath(SettingsFile::fileName());
    const SettingsFile settings(app.path(), user.path());
    SettingsValues v = settings.load(Screen, Window);
    v.second.useFirstFont = useFirst;
    v.second.fontName = face;
    v.second.charset = charset < 0 ? std::nullopt : std::optional<quint8>(quint8(charset));
    QVERIFY(settings.save(v, nullptr));
    const QByteArray file = readAll(path);
    if (written.isEmpty())
        QVERIFY2(!file.toLower().contains("[secondfile]"), file.constData());
    else
        QVERIFY2(file.contains(written), file.constData());
    QCOMPARE(settings.load(Screen, Window).second, v.second);
    QVERIFY(settings.save(settings.load(Screen, Window), nullptr));
    QCOMPARE(readAll(path), file);
}


// An installed copy is told by a mark file in the shared folder, looked up relative to the
// program's folder. The check is made twice on the same folders, before and after the mark is
// written, so the mark alone makes the difference.
void TestSettings::installedCopyIsToldByItsMark()
{
    // The path is pinned as text because whatever installs the program has to put the mark at that
    // same place.
    QCOMPARE(InstalledCopy::installedMark(), QStringLiteral("../share/quorvaline-lite/installed-copy"));
    QTemporaryDir prefix;
    const QDir dir(prefix.path());
    QVERIFY(dir.mkpath(QStringLiteral("bin")) && dir.mkpath(QStringLiteral("share/quorvaline-lite/guide")));
    const QString bin = dir.filePath(QStringLiteral("bin"));
    // A build folder has the guide beside it too, but not the mark.
    QVERIFY(!InstalledCopy::at(bin));
    writeAll(dir.filePath(QStringLiteral("share/quorvaline-lite/installed-copy")), "installed\n");
    QVERIFY(InstalledCopy::at(bin));
}

// The program has two roles: normally it runs the tests, and with the private argument it is the
// child that saves until it is killed.
int main(int argc, char **argv)
{
    // This has to come before Qt Test sees the arguments, as it would reject an option it does not
    // know. The count of 3 stands for the program, the option and the folder, just as
    // crashDuringSaveLeavesAWholeFile passes them.
    if (argc == 3 && qstrcmp(argv[1], SaveForever) == 0)
        return saveForever(QString::fromLocal8Bit(argv[2]));
    // A core application is enough, so the tests run without a display. It has to exist before the
    // tests do, because the crash test asks it for the path of this executable.
    QCoreApplication app(argc, argv);
    TestSettings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settings.moc"
