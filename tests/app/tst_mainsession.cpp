// The main window's decisions without a window: start-number rules, what Go
// hands to the engine, loading files and the messages for failures, the fonts,
// and the settings the window shows and writes back.

#include "../common/ManualClock.h"
#include "../playback/EngineRun.h"

#include "app/CommandLine.h"
#include "app/MainSession.h"
#include "desktop/PlatformChoice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// count cues, cue i showing at 2i seconds; cue 3 starts at 00:00:06.
QByteArray cues(int count)
{
    // The hour is fixed at 00 and the minutes are s / 60 without a limit, so the times stay well
    // formed up to cue 1799. The longest list made here has 500 cues: cue 500 is at 1000 s,
    // written 00:16:40.
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        const int s = i * 2;
        // An arg() call fills all places of the lowest marker left, so i lands both in the number
        // line and in the cue's text, and one pair of minutes and seconds serves start and end.
        bytes += QStringLiteral("%1\n00:%2:%3,000 --> 00:%2:%3,500\ncue %1\n\n")
                     .arg(i)
                     .arg(s / 60, 2, 10, QLatin1Char('0'))
                     .arg(s % 60, 2, 10, QLatin1Char('0'))
                     .toLatin1();
    }
    return bytes;
}

// Cues numbered as given, cue k at 2k seconds for half a second.
QByteArray numberedCues(const QList<int> &numbers)
{
    // Unlike cues(), this one works out the hour, since the numbers go up to 9999: 19998 s is 5 h,
    // 333 % 60 = 33 min and 18 s, so 05:33:18.
    QByteArray bytes;
    for (const int k : numbers) {
        const int s = 2 * k;
        const QString at = QStringLiteral("%1:%2:%3")
                               .arg(s / 3600, 2, 10, QLatin1Char('0'))
                               .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                               .arg(s % 60, 2, 10, QLatin1Char('0'));
        // The time goes in as one finished string, used for start and end alike; only the
        // milliseconds, 000 and 500, differ. The cues come out in the order of the list, with
        // nothing filled in for a number left out.
        bytes += QStringLiteral("%1\n%2,000 --> %2,500\ncue %1\n\n").arg(k).arg(at).toLatin1();
    }
    return bytes;
}

// Files with numbers missing: cue 2 of 3; 1 to 4; 1217 to 9998 before a
// closing cue 9999.
QByteArray withHoles(const QString &name)
{
    // Cue 3 keeps its time of 6 s although it is the second in the file, because the time follows
    // the number and not the place.
    if (name == QLatin1String("gap"))
        return numberedCues({1, 3});
    if (name == QLatin1String("from five"))
        return numberedCues({5, 6});
    // Any other name, "advert" in the tables below, gives the long file. Its missing numbers are
    // 1217 to 9998, which makes 9998 - 1217 + 1 = 8782 holes.
    QList<int> numbers;
    for (int k = 1; k <= 1216; ++k)
        numbers << k;
    return numberedCues(numbers << 9999);
}

// Gives back the path so that a call can stand inside session.load(). A file of that name is
// replaced, which the "rewrite a" step of sameOrOtherFile() relies on. Failure ends the whole
// program through qFatal, so callers have nothing to check. The file is closed when the function
// returns, before the caller can read it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Made by its bytes: a QString cannot hold a name that is not valid UTF-8.
bool writeSystemName(const QByteArray &name, const QByteArray &bytes)
{
    // The bytes go to the system call as they are; QFile would take a QString and encode it, and
    // the name's odd bytes would be lost on the way.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    // A short write counts as failure too, not only -1.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    // close() stands first in the condition so that the descriptor is given back even when the
    // write failed.
    return ::close(fd) == 0 && written;
}

// A file that cannot be opened gives empty bytes, so a comparison with the expected text then
// fails in the test itself.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs the private slots as tests; one with a partner ending in _data runs once for each
// row the partner adds. A test that needs a session or files makes its own, the files in a
// temporary folder that goes away with the test, so no test builds on what another left behind.
class TestMainSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startNumber_data();
    void startNumber();
    void goStart_data();
    void goStart();
    void goHandsTheNumberToTheEngine_data();
    void goHandsTheNumberToTheEngine();
    void startFromAHole_data();
    void startFromAHole();
    void fieldAfterARunOverHoles_data();
    void fieldAfterARunOverHoles();
    void load_data();
    void load();
    void unreadableFileKeepsTheList();
    void sameOrOtherFile_data();
    void sameOrOtherFile();
    void startTextAfterLoad_data();
    void startTextAfterLoad();
    void failureMessages_data();
    void failureMessages();
    void nameNotInUtf8Opens_data();
    void nameNotInUtf8Opens();
    void openFolder_data();
    void openFolder();
    void fontChoiceRedecodes();
    void secondFileLoads_data();
    void secondFileLoads();
    void secondFileCharset_data();
    void secondFileCharset();
    void secondFontChoice_data();
    void secondFontChoice();
    void secondFontText_data();
    void secondFontText();
    void fontLabel_data();
    void fontLabel();
    void typedCharacters_data();
    void typedCharacters();
    void settingsGiveTheFonts();
    void settingsWrittenBack();
    void unwritableSettingsAreReported();
    void unreadableSettingsAreNeverSavedOver();
    void unreachablePlaceIsCentred();
    void seeThroughKeptWithTheSettings();
    void secondFileKeptWithTheSettings();
    void followKeptWithTheSettings();
    void platform_data();
    void platform();
};

// A count of 0 means that no file is loaded at all. The columns after "typed" are the four parts
// of the answer: the error, what the field should show, the number understood and the time beside
// the field, empty where there is none to show.
void TestMainSession::startNumber_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("time");

    QTest::newRow("within the list") << 500 << "3" << "" << "3" << 3 << "00:00:06";
    // 700 is beyond the 500 cues, so both the field and the number become 500, and the time is
    // that of cue 500: 1000 s, or 00:16:40.
    QTest::newRow("past the end clamps") << 500 << "700" << "" << "500" << 500 << "00:16:40";
    QTest::newRow("the last cue") << 500 << "500" << "" << "500" << 500 << "00:16:40";
    // Zero is a start of its own, the beginning of the film: it has a time, 00:00:00, and is not
    // raised to 1.
    QTest::newRow("zero") << 500 << "0" << "" << "0" << 0 << "00:00:00";
    // The number is cut to 16 bits, 65537 - 65536 = 1, before it is held against the length of the
    // list; otherwise it would clamp to 500. The field keeps what was typed, and the time is cue
    // 1's.
    QTest::newRow("65537 counts as 1") << 500 << "65537" << "" << "65537" << 1 << "00:00:02";
    // 0x10 is 16, and cue 16 is at 32 s. The field is not rewritten in decimal.
    QTest::newRow("hexadecimal") << 500 << "0x10" << "" << "0x10" << 16 << "00:00:32";
    // Only the text changes here: the field gets its 1, while the number stays 0 and no time is
    // given in the same answer.
    QTest::newRow("emptied becomes 1") << 500 << "" << "" << "1" << 0 << "";
    // With no list the upper limit is 0, so even 1 is brought down to it; with no cues there is no
    // time to show, not even for zero.
    QTest::newRow("no list clamps to zero") << 0 << "1" << "" << "0" << 0 << "";
    QTest::newRow("zero without a list") << 0 << "0" << "" << "0" << 0 << "";
    // The typed text stays in the field so that the user can mend it; the message quotes it.
    QTest::newRow("no number") << 500 << "x" << "'x' is not a valid integer value" << "x" << 0 << "";
    // The space is accepted, and -1 in 16 bits is 65535, which is past the end of a list of 3. So
    // it clamps to 3, whose time is 6 s.
    QTest::newRow("pasted sign and spaces") << 3 << " -1" << "" << "3" << 3 << "00:00:06";
}

void TestMainSession::startNumber()
{
    QFETCH(int, count);
    QFETCH(QString, typed);
    QTemporaryDir dir;
    MainSession session(u':');
    // For a count of 0 nothing is loaded, since an empty cue file would be refused and would test
    // the loading instead of the rule.
    if (count > 0)
        QVERIFY(session.load(writeFile(dir, QStringLiteral("list.srt"), cues(count)), LoadOrigin::Chosen).loaded());
    // Checks the ground the row stands on before its answer is judged.
    QCOMPARE(session.hasList(), count > 0);
    const StartNumber start = session.startNumber(typed);
    // QTEST compares with the column of that name in the current row, so these columns need no
    // QFETCH.
    QTEST(start.error, "error");
    QTEST(start.text, "text");
    QTEST(int(start.number), "number");
    QTEST(start.timeText, "time");
}

// The rules at Go differ from those of the field in startNumber_data(): a number past the list is
// not clamped, and an empty text is an error instead of becoming 1. The cut to 16 bits is the
// same.
void TestMainSession::goStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("error");

    QTest::newRow("a cue") << "2" << true << 2 << "";
    // 700 is handed on whole. What it means for a short list is settled by the engine, as the last
    // row of goHandsTheNumberToTheEngine_data() shows.
    QTest::newRow("past the list, not clamped") << "700" << true << 700 << "";
    QTest::newRow("65537 counts as 1") << "65537" << true << 1 << "";
    QTest::newRow("no number") << "x" << false << 0 << "'x' is not a valid integer value";
    QTest::newRow("empty") << "" << false << 0 << "'' is not a valid integer value";
}

// No list is loaded, so these answers depend on the text alone.
void TestMainSession::goStart()
{
    QFETCH(QString, text);
    MainSession session(u':');
    const GoStart go = session.goStart(text);
    QTEST(go.number.has_value(), "starts");
    // A refused text carries no number; value_or(0) turns that into the 0 its rows hold, and the
    // check above tells it from a real 0.
    QTEST(int(go.number.value_or(0)), "number");
    QTEST(go.error, "error");
}

void TestMainSession::goHandsTheNumberToTheEngine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("filmMs");

    // StartLead is a part of a day, as the engine's film time is; times MSecsPerDay it becomes
    // milliseconds, the unit of the column.
    const double lead = PlaybackEngine::StartLead * MSecsPerDay;
    QTest::newRow("from time zero") << "0" << lead;
    // Cue 2 starts at 2 x 2 s = 4000 ms, and the run begins the lead beyond it.
    QTest::newRow("cue 2") << "2" << 4000 + lead;
    // The last of the three cues runs from 6000 to 6500 ms. A start past the list lands on that
    // end exactly, with no lead added.
    QTest::newRow("past the list: its end") << "700" << 6500.0;
}

void TestMainSession::goHandsTheNumberToTheEngine()
{
    QFETCH(QString, text);
    QFETCH(double, filmMs);
    QTemporaryDir dir;
    ManualClock clock;
    const bool menuOpen = false;
    MainSession session(u':');
    // Bound before the list is loaded: the engine reads the session's list as it is at Go.
    PlaybackEngine engine(session.playbackState(menuOpen), clock, [](int) { return 0; });
    QVERIFY(session.load(writeFile(dir, QStringLiteral("three.srt"), cues(3)), LoadOrigin::Chosen).loaded());
    // The number travels the way it does in the window: text to goStart(), and its result to Go().
    // The QVERIFY in between keeps an empty optional from being read.
    const GoStart go = session.goStart(text);
    QVERIFY(go.number);
    engine.Go(*go.number);
    // Film time is a fraction of a day in a double, so the product is rarely exact; a thousandth
    // of a millisecond is allowed either way.
    QCOMPARE_LT(qAbs(engine.filmTime() * MSecsPerDay - filmMs), 1e-3);
}

// The expected cur is the number of the next cue present, less one. It counts the missing numbers
// as well: in "from five" cue 5 is the first in the file and still has cur 4.
void TestMainSession::startFromAHole_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("time"); // beside the field
    QTest::addColumn<int>("cur");     // where Go starts the run
    QTest::addColumn<double>("filmMs");

    const double lead = PlaybackEngine::StartLead * MSecsPerDay;
    // Cue 2 is missing and cue 3 follows, so the time beside the field is 6 s and the run starts
    // at cur 3 - 1 = 2.
    QTest::newRow("a gap of one: the next cue") << "gap" << "2" << "00:00:06" << 2 << 6000 + lead;
    QTest::newRow("holes 1 to 4: cue 5") << "from five" << "1" << "00:00:10" << 4 << 10000 + lead;
    // This row and the next take both ends of the same stretch of holes, and both must reach cue
    // 9999 at 19998 s, or 05:33:18.
    QTest::newRow("the first of 8,782 holes: cue 9999") << "advert" << "1217" << "05:33:18" << 9998 << 19998000 + lead;
    QTest::newRow("the last of 8,782 holes: cue 9999") << "advert" << "9998" << "05:33:18" << 9998 << 19998000 + lead;
}

void TestMainSession::startFromAHole()
{
    QFETCH(QString, file);
    QFETCH(QString, typed);
    QFETCH(int, cur);
    QFETCH(double, filmMs);
    QTemporaryDir dir;
    ManualClock clock;
    const bool menuOpen = false;
    MainSession session(u':');
    // The engine is made while the session has no list yet, and load() comes after it, as in
    // goHandsTheNumberToTheEngine().
    PlaybackEngine engine(session.playbackState(menuOpen), clock, [](int) { return 0; });
    QVERIFY(session.load(writeFile(dir, QStringLiteral("holes.srt"), withHoles(file)), LoadOrigin::Chosen).loaded());
    // The number stays as typed: the field is not rewritten under the user's fingers.
    const StartNumber start = session.startNumber(typed);
    QCOMPARE(start.text, typed);
    // The number is the hole's own, not that of the cue whose time is shown; the step to the next
    // cue is seen in the time here and in the engine's cur below.
    QCOMPARE(int(start.number), typed.toInt());
    QTEST(start.timeText, "time");
    const GoStart go = session.goStart(typed);
    QVERIFY(go.number);
    // Go gets the number of the hole itself, so it is the engine that has to find the next cue.
    engine.Go(*go.number);
    QCOMPARE(int(engine.run().cur), cur);
    // The same tolerance as above, but a failure prints the film time reached, in milliseconds, to
    // be held against the row's.
    QVERIFY2(qAbs(engine.filmTime() * MSecsPerDay - filmMs) < 1e-3,
             qPrintable(QString::number(engine.filmTime() * MSecsPerDay)));
}

// A run that stops among missing numbers should leave the last cue that exists in the field, not a
// hole's number. Ticks are chosen so that the film has left that cue and has not reached the next.
void TestMainSession::fieldAfterARunOverHoles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("startText"); // what the run left in the field
    QTest::addColumn<QString>("time");

    // Film time at tick k is the start's plus 0.432 s + k x 0.1 s.
    QTest::newRow("stopped past a gap of one") << "gap" << 0 << 40 << "1" << "00:00:02";
    // Cue 1216 starts at 2432 s, or 00:40:32, and ends at 2432.5 s. After 30 ticks the film is at
    // 2432 + 0.432 + 3 = 2435.432 s, far from cue 9999 at 19998 s, so the field still names 1216.
    QTest::newRow("stopped among 8,782 holes") << "advert" << 1216 << 30 << "1216" << "00:40:32";
}

void TestMainSession::fieldAfterARunOverHoles()
{
    QFETCH(QString, file);
    QFETCH(int, start);
    QFETCH(int, ticks);
    QFETCH(QString, startText);
    QTemporaryDir dir;
    ManualClock clock;
    const bool menuOpen = false;
    MainSession session(u':');
    // The function given to the engine returns the largest value below its bound here, where the
    // tests above return 0.
    PlaybackEngine engine(session.playbackState(menuOpen), clock, [](int bound) { return bound - 1; });
    QVERIFY(session.load(writeFile(dir, QStringLiteral("holes.srt"), withHoles(file)), LoadOrigin::Chosen).loaded());
    FakeView view;
    engine.Go(quint16(start));
    // The clock is moved by hand before each tick, so the run takes no real time and the same film
    // times come out on any machine.
    for (int i = 0; i < ticks; ++i) {
        clock.ms += PlaybackEngine::TickInterval;
        engine.Timer1Timer(view);
    }
    engine.Stop();
    // The engine writes to the field through the view, so this is the text the user would find
    // after Stop.
    QCOMPARE(view.startText, startText);
    // The field's rules then show the time of the cue it names.
    const StartNumber field = session.startNumber(view.startText);
    QCOMPARE(field.text, startText);
    QTEST(field.timeText, "time");
}

// The count is that of the list after the load. The test loads a file of 2 cues first, so 2 means
// that the old list stayed and 3 that the new one took its place.
void TestMainSession::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("origin");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("count");

    // The origin decides only how the message begins: "File load error" for a file just chosen,
    // "Primary file load error" for one recorded in the settings.
    const int chosen = int(LoadOrigin::Chosen), recorded = int(LoadOrigin::Recorded);
    QTest::newRow("cues") << cues(3) << chosen << int(LoadOutcome::Accepted) << "" << 3;
    // %1 stands for the file's path.
    QTest::newRow("lines but no cue") << QByteArray("no cue here\n") << chosen << int(LoadOutcome::NoCue)
                                      << "File load error or unsupported file format\n%1: no subtitles found" << 2;
    // None of this reads as a cue, and it is not refused as UTF-16 either: the outcome is the same
    // NoCue as for plain lines without a time.
    QTest::newRow("random bytes, recorded")
        << QByteArray("\x8f\x03\xd2 zq\x7f\x01\n\x9c") << recorded << int(LoadOutcome::NoCue)
        << "Primary file load error or unsupported file format\n%1: no subtitles found" << 2;
    // The length 4 is given because the last byte is a NUL, at which a plain literal would end.
    // The literal is in two parts because \xfe1 would be read as one longer hexadecimal escape.
    // The bytes are the mark FF FE and the digit 1 in little-endian order.
    QTest::newRow("UTF-16 chosen")
        << QByteArray("\xff\xfe" "1\0", 4) << chosen << int(LoadOutcome::Refused)
        << "File load error or unsupported file format\n%1: looks like UTF-16 text: save it as UTF-8" << 2;
    QTest::newRow("UTF-16 recorded")
        << QByteArray("\xff\xfe" "1\0", 4) << recorded << int(LoadOutcome::Refused)
        << "Primary file load error or unsupported file format\n%1: looks like UTF-16 text: save it as UTF-8" << 2;
    // An empty file has its own message and is refused, whereas lines without a cue count as
    // NoCue.
    QTest::newRow("empty file") << QByteArray() << chosen << int(LoadOutcome::Refused)
                                << "File load error or unsupported file format\n%1: holds no text" << 2;
}

void TestMainSession::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, origin);
    QTemporaryDir dir;
    MainSession session(u':');
    // There must be a list to lose before the file under test is opened; otherwise a failed load
    // that cleared it would go unseen.
    QVERIFY(session.load(writeFile(dir, QStringLiteral("before.srt"), cues(2)), LoadOrigin::Chosen).loaded());
    const QString path = writeFile(dir, QStringLiteral("f.srt"), bytes);
    const LoadOutcome outcome = session.load(path, LoadOrigin(origin));
    QFETCH(QString, message);
    QTEST(int(outcome.kind), "kind");
    // arg() is called only where the text has a marker, as the row for success has an empty
    // message and arg() would warn about it.
    QCOMPARE(outcome.message, message.contains(u'%') ? message.arg(QDir::toNativeSeparators(path)) : message);
    // Holds for all rows: a message is there exactly when the file was not loaded.
    QCOMPARE(outcome.loaded(), outcome.message.isEmpty());
    QTEST(int(session.Cnt1), "count"); // only a file with cues replaces the list
}

void TestMainSession::unreadableFileKeepsTheList()
{
    // The test needs a file that opens and then fails at the first read. Where the system has no
    // such entry it is skipped, not failed.
    if (!QFile::exists(QStringLiteral("/proc/self/mem")))
        QSKIP("no file here opens and then fails to read");
    QTemporaryDir dir;
    MainSession session(u':');
    QVERIFY(session.load(writeFile(dir, QStringLiteral("a.srt"), cues(2)), LoadOrigin::Chosen).loaded());
    // Exists, opens, and fails on the first read.
    const LoadOutcome outcome = session.load(QStringLiteral("/proc/self/mem"), LoadOrigin::Recorded);
    // A file that opens and then fails is told apart from one refused at the start, whose kind is
    // Refused in failureMessages().
    QCOMPARE(outcome.kind, LoadOutcome::ReadError);
    QVERIFY2(outcome.message.startsWith(QStringLiteral(
                 "Primary file load error or unsupported file format\n/proc/self/mem: unreadable: ")),
             qPrintable(outcome.message));
    // The reason after the prefix comes from the system and may differ between machines, so it is
    // only required not to be empty.
    QVERIFY(outcome.message.size() > QStringLiteral("Primary file load error or unsupported file format\n"
                                                    "/proc/self/mem: unreadable: ").size());
    QCOMPARE(session.Cnt1, quint16(2));
}

// otherFile says whether the list now comes from a different file than the list before it. The
// rows fix what "different" means: the file decides, not its contents and not the spelling of its
// name.
void TestMainSession::sameOrOtherFile_data()
{
    // Names opened in turn; the last one opens, and its outcome is judged.
    QTest::addColumn<QStringList>("opens");
    QTest::addColumn<bool>("otherFile");

    QTest::newRow("the first list") << QStringList{"a.srt"} << false;
    QTest::newRow("the same file again") << QStringList{"a.srt", "a.srt"} << false;
    // "rewrite a" is no file but a step of the test: a.srt gets 5 cues instead of 3 and still
    // counts as the same file.
    QTest::newRow("the same file, rewritten in between") << QStringList{"a.srt", "rewrite a", "a.srt"} << false;
    QTest::newRow("another file") << QStringList{"a.srt", "b.srt"} << true;
    // The reverse of the row above: the cues are equal byte for byte, and yet it is another file.
    QTest::newRow("another file with the same cues") << QStringList{"a.srt", "copy of a.srt"} << true;
    // The comparison is with the file loaded last, b.srt, and not with all files seen so far.
    QTest::newRow("back to the first file") << QStringList{"a.srt", "b.srt", "a.srt"} << true;
    // The link and the file it points to must compare as one, so the name alone cannot decide; the
    // next two rows ask the same of two more spellings.
    QTest::newRow("the same file through a link") << QStringList{"a.srt", "link to a.srt"} << false;
    QTest::newRow("the same file by a name with ..") << QStringList{"a.srt", "sub/../a.srt"} << false;
    QTest::newRow("the same file by a relative name") << QStringList{"a.srt", "relative a.srt"} << false;
    // A failed open leaves the list, and the file it came from, as they were.
    QTest::newRow("the same file after a missing one") << QStringList{"a.srt", "gone.srt", "a.srt"} << false;
    QTest::newRow("the same file after one in UTF-16") << QStringList{"a.srt", "utf16.srt", "a.srt"} << false;
    QTest::newRow("the same file after one without cues") << QStringList{"a.srt", "nocue.srt", "a.srt"} << false;
    QTest::newRow("another file after a missing one") << QStringList{"a.srt", "gone.srt", "b.srt"} << true;
    // The failed open leaves no file behind to compare with. a.srt becomes the first list, and
    // b.srt is then another file.
    QTest::newRow("another file after the first failed")
        << QStringList{"gone.srt", "a.srt", "b.srt"} << true;
}

void TestMainSession::sameOrOtherFile()
{
    QFETCH(QStringList, opens);
    QTemporaryDir dir;
    // The folder stays empty; it must exist so that the system can follow sub/../a.srt.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    const QString a = writeFile(dir, QStringLiteral("a.srt"), cues(3));
    writeFile(dir, QStringLiteral("b.srt"), cues(4));
    writeFile(dir, QStringLiteral("copy of a.srt"), cues(3));
    writeFile(dir, QStringLiteral("utf16.srt"), QByteArray("\xff\xfe" "1\0", 4));
    writeFile(dir, QStringLiteral("nocue.srt"), "no cue here\n");
    QVERIFY(QFile::link(a, dir.filePath(QStringLiteral("link to a.srt"))));
    // The relative name needs the temporary folder as the current one. That belongs to the whole
    // process, so the old one is remembered.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    MainSession session(u':');
    LoadOutcome outcome;
    for (const QString &name : opens) {
        if (name == QLatin1String("rewrite a")) {
            // Handled here and not before the loop, because the change has to fall between two
            // loads of the same name.
            writeFile(dir, QStringLiteral("a.srt"), cues(5));
            continue;
        }
        const QString path =
            name == QLatin1String("relative a.srt") ? QStringLiteral("a.srt") : dir.filePath(name);
        // Failed loads in the middle of a row are expected and not checked; each outcome replaces
        // the one before, so the last is left to be judged.
        outcome = session.load(path, LoadOrigin::Chosen);
    }
    // Put back before the checks, since a failing QVERIFY leaves the function at once and the
    // later tests would then run in a folder that has been removed.
    QDir::setCurrent(previous);
    QVERIFY(outcome.loaded());
    QTEST(outcome.otherFile, "otherFile");
}

// The number in the field belongs to one film. It goes back to 0 when the list comes from another
// file and stays when the same file is loaded again.
void TestMainSession::startTextAfterLoad_data()
{
    QTest::addColumn<bool>("otherFile");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    QTest::newRow("another film starts from 0") << true << "150" << "0";
    QTest::newRow("another film, the field at 0") << true << "0" << "0";
    // An empty field is filled with 0 for another film, but left empty for the same one in the
    // last row.
    QTest::newRow("another film after a failed open") << true << "" << "0";
    QTest::newRow("the same film keeps its number") << false << "150" << "150";
    QTest::newRow("the same film at 0") << false << "0" << "0";
    // Left to the field's rules, which make it 1.
    QTest::newRow("the same film after a failed open") << false << "" << "";
}

// The function is static and works from the outcome and the field's text, so no session or file is
// needed; only otherFile is set, the rest of the outcome stays as constructed.
void TestMainSession::startTextAfterLoad()
{
    QFETCH(bool, otherFile);
    QFETCH(QString, field);
    LoadOutcome outcome;
    outcome.otherFile = otherFile;
    QTEST(MainSession::startTextAfterLoad(outcome, field), "text");
}

// These files are refused before any text is read. The message names the path and the reason, and
// for something that is not a regular file also what it is.
void TestMainSession::failureMessages_data()
{
    QTest::addColumn<int>("origin");
    QTest::addColumn<QString>("name");   // made in a fresh folder as kind says
    QTest::addColumn<QString>("kind");   // "none", "folder", "fifo"
    QTest::addColumn<QString>("message"); // %1 stands for the path

    const int chosen = int(LoadOrigin::Chosen), recorded = int(LoadOrigin::Recorded);
    QTest::newRow("chosen, missing") << chosen << "gone.srt" << "none"
                                     << "File load error or unsupported file format\n%1: missing";
    QTest::newRow("recorded, missing") << recorded << "gone.srt" << "none"
                                       << "Primary file load error or unsupported file format\n%1: missing";
    QTest::newRow("a folder") << chosen << "folder.srt" << "folder"
                              << "File load error or unsupported file format\n%1: not a regular file: a directory";
    // A FIFO with no writer: the open would wait for one for good.
    QTest::newRow("a FIFO") << recorded << "fifo.srt" << "fifo"
                            << "Primary file load error or unsupported file format\n%1: not a regular file: a FIFO";
}

void TestMainSession::failureMessages()
{
    QFETCH(int, origin);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // For "none" neither branch applies and the path stays free, which is the missing file.
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    MainSession session(u':');
    // As in load(), a list of two cues comes first, so that the check of Cnt1 at the end shows
    // that it survived.
    QVERIFY(session.load(writeFile(dir, QStringLiteral("before.srt"), cues(2)), LoadOrigin::Chosen).loaded());
    const LoadOutcome outcome = session.load(path, LoadOrigin(origin));
    QCOMPARE(outcome.kind, LoadOutcome::Refused);
    QCOMPARE(outcome.message, message.arg(QDir::toNativeSeparators(path)));
    QCOMPARE(session.Cnt1, quint16(2));
}

// The name reaches the program in three ways, and in each it has been through a QString, where the
// byte E9 cannot be kept. The file must still be found.
void TestMainSession::nameNotInUtf8Opens_data()
{
    QTest::addColumn<QByteArray>("folder"); // made inside a fresh folder, as bytes
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("from");      // "dialog", "settings", "command line"

    // "café.srt" in Latin-1, as an old disk holds it.
    QTest::newRow("chosen in the dialog") << QByteArray("films") << QByteArray("caf\xe9.srt") << "dialog";
    QTest::newRow("recorded in the settings") << QByteArray("films") << QByteArray("caf\xe9.srt") << "settings";
    QTest::newRow("given on the command line") << QByteArray("films") << QByteArray("caf\xe9.srt") << "command line";
    // Here the folder's name is damaged as well, so a search for the file's name inside a folder
    // that opens would not be enough.
    QTest::newRow("a folder in Latin-1 too") << QByteArray("s\xe9ries") << QByteArray("\xe9t\xe9.srt") << "dialog";
}

void TestMainSession::nameNotInUtf8Opens()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    QFETCH(QString, from);
    QTemporaryDir dir;
    // The whole path is put together as bytes; only the temporary folder's part, which Qt made,
    // goes through encodeName().
    const QByteArray systemFolder = QFile::encodeName(dir.path()) + '/' + folder;
    QCOMPARE(::mkdir(systemFolder.constData(), 0700), 0);
    const QByteArray systemName = systemFolder + '/' + name;
    QVERIFY(writeSystemName(systemName, cues(3)));
    // What the dialog, the settings file and the command line hand over: the
    // name decoded, with a replacement character for each byte that is no UTF-8.
    QString path = QFile::decodeName(systemName);
    // Makes sure the row tests something: if the name came back from the QString unharmed, opening
    // it would prove nothing.
    QCOMPARE_NE(QFile::encodeName(path), systemName);
    // The path is saved and read back, so the replacement characters also have to pass through the
    // settings file's own encoding before the session sees them.
    if (from == u"settings") {
        SettingsFile settings(dir.path(), dir.path());
        SettingsValues values = SettingsFile::defaults(QRect(0, 0, 1920, 1080), QSize(383, 280));
        values.fileName = path;
        QString error;
        QVERIFY2(settings.save(values, &error), qPrintable(error));
        path = settings.load(QSize(1920, 1080), QSize(383, 280)).fileName;
    } else if (from == u"command line") {
        // The name is given bare, and the folder beside it as the place it is relative to, the way
        // a user would type it there. For the dialog, path stays the decoded full name.
        path = CommandLine::parse({QFile::decodeName(name)}, QFile::decodeName(systemFolder)).file;
    }
    MainSession session(u':');
    const LoadOrigin origin = from == u"settings" ? LoadOrigin::Recorded : LoadOrigin::Chosen;
    const LoadOutcome outcome = session.load(path, origin);
    QVERIFY2(outcome.loaded(), qPrintable(outcome.message));
    // Three cues show that the right file was read, and not merely that some file opened.
    QCOMPARE(session.Cnt1, quint16(3));
}

// The folder for the open dialog is that of the file already named. With no name it stays empty,
// and no "." or "/" is made up.
void TestMainSession::openFolder_data()
{
    QTest::addColumn<QString>("fileText");
    QTest::addColumn<QString>("folder");
    QTest::newRow("no file yet") << "" << "";
    QTest::newRow("the file's folder") << "/films/new/a.srt" << "/films/new";
}

void TestMainSession::openFolder()
{
    QFETCH(QString, fileText);
    QTEST(MainSession::openFolder(fileText), "folder");
}

// The bytes C0 C1 C2 show which code page was used: charset 0 gives U+00C0 to U+00C2 through 1252,
// and 204 gives U+0410 to U+0412 through 1251. C0 cannot occur in UTF-8, so the file is taken to
// be in a code page and the charset matters.
void TestMainSession::fontChoiceRedecodes()
{
    QTemporaryDir dir;
    MainSession session(u':');
    // No list: only the fonts change.
    const SubtitleFont cyrillic{QStringLiteral("Arial"), 18, 204, false, true};
    // A font may be chosen before any file is open; the dialog's font and the preview's both
    // follow.
    session.chooseFont(cyrillic);
    QCOMPARE(session.FontDialog1, cyrillic);
    QCOMPARE(session.PreviewFont, cyrillic);

    session.chooseFont(SubtitleFont{QStringLiteral("Arial"), 22, 0, true, false});
    QVERIFY(session.load(writeFile(dir, QStringLiteral("cp.srt"), "1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\xc2\n"),
                         LoadOrigin::Chosen).loaded());
    QCOMPARE(session.Subt1[0].Text, QStringLiteral("\u00c0\u00c1\u00c2"));
    // There is no second load(): the text already in the list changes with the charset, so the
    // session must still have what it needs to decode it again.
    session.chooseFont(cyrillic);
    QCOMPARE(session.Subt1[0].Text, QStringLiteral("\u0410\u0411\u0412"));
}

// The second file differs from the first in what a failure leaves. load() keeps the old list,
// while here the count drops to 0 and the first file goes on alone. The messages begin with
// "Second file" and have no variant by origin.
void TestMainSession::secondFileLoads_data()
{
    QTest::addColumn<QString>("kind"); // "cues", "no cue", "UTF-16", "missing", "folder"
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message"); // %1 stands for the path
    QTest::addColumn<int>("count");

    QTest::newRow("cues") << "cues" << int(LoadOutcome::Accepted) << "" << 4;
    QTest::newRow("no cue: none, the first alone")
        << "no cue" << int(LoadOutcome::NoCue) << "Second file load error or unsupported file format\n%1: no subtitles found"
        << 0;
    QTest::newRow("UTF-16") << "UTF-16" << int(LoadOutcome::Refused)
                            << "Second file load error or unsupported file format\n%1: looks like UTF-16 text: save it as UTF-8"
                            << 0;
    // The test creates nothing for this kind, so the path is simply free.
    QTest::newRow("missing") << "missing" << int(LoadOutcome::Refused)
                             << "Second file load error or unsupported file format\n%1: missing" << 0;
    QTest::newRow("a folder") << "folder" << int(LoadOutcome::Refused)
                              << "Second file load error or unsupported file format\n%1: not a regular file: a directory"
                              << 0;
}

void TestMainSession::secondFileLoads()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    MainSession session(u':');
    // The first file has 3 cues, the earlier second file 2 and the new one 4, so any mix-up
    // between the lists shows in a count.
    QVERIFY(session.load(writeFile(dir, QStringLiteral("first.srt"), cues(3)), LoadOrigin::Chosen).loaded());
    // A second file loaded before: a failure after it leaves none, not the old one.
    QVERIFY(session.loadSecond(writeFile(dir, QStringLiteral("before.srt"), cues(2))).loaded());
    QCOMPARE(session.secondCount(), quint16(2));
    const QString path = dir.filePath(QStringLiteral("second.srt"));
    if (kind == u"cues")
        writeFile(dir, QStringLiteral("second.srt"), cues(4));
    else if (kind == u"no cue")
        writeFile(dir, QStringLiteral("second.srt"), "no cue here\n");
    else if (kind == u"UTF-16")
        writeFile(dir, QStringLiteral("second.srt"), QByteArray("\xff\xfe" "1\0", 4));
    else if (kind == u"folder")
        QVERIFY(QDir().mkdir(path));
    const LoadOutcome outcome = session.loadSecond(path);
    QTEST(int(outcome.kind), "outcome");
    QCOMPARE(outcome.message, message.contains(u'%') ? message.arg(QDir::toNativeSeparators(path)) : message);
    QTEST(int(session.secondCount()), "count");
    // The count and the list are two views of the same thing and must agree after success and
    // after failure.
    QCOMPARE(int(session.secondList().size()), int(session.secondCount()));
    // Kept for the settings only when it was read.
    QCOMPARE(session.secondFile.fileName, outcome.loaded() ? path : QString());
    // The first file is untouched either way.
    QCOMPARE(session.Cnt1, quint16(3));
    QCOMPARE(session.Subt1[0].Text, QStringLiteral("cue 1"));
    // Clearing must empty the count, the list and the recorded name together. In the rows that
    // failed there is nothing left to clear, and the call must do no harm.
    session.clearSecond();
    QCOMPARE(session.secondCount(), quint16(0));
    QVERIFY(session.secondList().empty());
    QCOMPARE(session.secondFile.fileName, QString());
}

// The same three bytes again: 204 reads them as U+0410 to U+0412, 238 as U+0154 U+00C1 U+00C2
// through code page 1250, where only the first differs from Western.
void TestMainSession::secondFileCharset_data()
{
    QTest::addColumn<int>("ownCharset"); // -1: the font dialog's
    QTest::addColumn<QString>("loaded");  // with the font dialog's charset 0 (Western)
    QTest::addColumn<QString>("afterCyrillicFont");

    // With no charset of its own the second file follows the font dialog, both when it is loaded
    // and when the font changes later.
    QTest::newRow("the font's charset, decoded again with it") << -1 << "\u00c0\u00c1\u00c2" << "\u0410\u0411\u0412";
    QTest::newRow("its own charset, whatever the font") << 238 << "\u0154\u00c1\u00c2" << "\u0154\u00c1\u00c2";
    // Both files hold the same bytes, yet the first reads as Western and the second as Cyrillic,
    // so the two are decoded independently.
    QTest::newRow("its own charset: Cyrillic beside a Western first file") << 204 << "\u0410\u0411\u0412"
                                                                           << "\u0410\u0411\u0412";
}

void TestMainSession::secondFileCharset()
{
    QFETCH(int, ownCharset);
    QTemporaryDir dir;
    MainSession session(u':');
    session.chooseFont(SubtitleFont{QStringLiteral("Arial"), 22, 0, false, false});
    // Set before the files are loaded, as loadSecond() decodes with the settings it finds. -1
    // stands for an empty optional, because 0 is a real charset, Western.
    session.secondFile.useFirstFont = ownCharset < 0;
    session.secondFile.charset = ownCharset < 0 ? std::nullopt : std::optional<quint8>(quint8(ownCharset));
    const QByteArray bytes("1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\xc2\n");
    QVERIFY(session.load(writeFile(dir, QStringLiteral("first.srt"), bytes), LoadOrigin::Chosen).loaded());
    QVERIFY(session.loadSecond(writeFile(dir, QStringLiteral("second.srt"), bytes)).loaded());
    QTEST(session.secondList()[0].Text, "loaded");
    QCOMPARE(session.Subt1[0].Text, QStringLiteral("\u00c0\u00c1\u00c2"));
    // From here on the first file is Cyrillic; the second changes with it only where it has no
    // charset of its own.
    session.chooseFont(SubtitleFont{QStringLiteral("Arial"), 22, 204, false, false});
    QTEST(session.secondList()[0].Text, "afterCyrillicFont");
    QCOMPARE(session.Subt1[0].Text, QStringLiteral("\u0410\u0411\u0412"));
    // UTF-8 needs no charset: read as it is, whichever is chosen.
    QVERIFY(session.loadSecond(writeFile(dir, QStringLiteral("utf8.srt"),
                                         "1\n00:00:01,000 --> 00:00:02,000\n\xc3\xa9t\xc3\xa9 \xd0\x96\n"))
                .loaded());
    QCOMPARE(session.secondList()[0].Text, QStringLiteral("\u00e9t\u00e9 \u0416"));
}

// Each row goes from one state of the second file's font to another and checks the text and the
// face in use. wasFirst and wasCharset are the state at loading, useFirst and charset the choice
// made afterwards.
void TestMainSession::secondFontChoice_data()
{
    // Both files hold the bytes C0 C1 C2, loaded with the first font's charset 0
    // (Western) and the second file's as it stood; then the second's font is chosen.
    QTest::addColumn<bool>("wasFirst");
    QTest::addColumn<int>("wasCharset"); // -1: none of its own
    QTest::addColumn<bool>("useFirst");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("face");

    // The same bytes in the three charsets used: 0, 204 and 238.
    const QString western("\u00c0\u00c1\u00c2"), cyrillic("\u0410\u0411\u0412"), central("\u0154\u00c1\u00c2");
    QTest::newRow("own Cyrillic font after the first's") << true << -1 << false << 204 << cyrillic << "Arial";
    // The charset 204 is still stored but no longer used: the text goes back to Western and the
    // face to Tahoma. Switching to the own font again would find 204 as it was.
    QTest::newRow("back to the first's: Western again, its own kept") << false << 204 << true << 204 << western
                                                                       << "Tahoma";
    QTest::newRow("the first's kept: nothing decoded again") << true << -1 << true << -1 << western << "Tahoma";
    QTest::newRow("its own charset changed") << false << 204 << false << 238 << central << "Arial";
    // The text alone would not show this change, because both charsets are Western; the face,
    // Arial in place of Tahoma, does.
    QTest::newRow("its own Western beside a Western first") << true << -1 << false << 0 << western << "Arial";
}

void TestMainSession::secondFontChoice()
{
    QFETCH(bool, wasFirst);
    QFETCH(int, wasCharset);
    QFETCH(bool, useFirst);
    QFETCH(int, charset);
    QTemporaryDir dir;
    MainSession session(u':');
    session.chooseFont(SubtitleFont{QStringLiteral("Tahoma"), 22, 0, false, false});
    session.secondFile.useFirstFont = wasFirst;
    session.secondFile.charset = wasCharset < 0 ? std::nullopt : std::optional<quint8>(quint8(wasCharset));
    const QByteArray bytes("1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\xc2\n");
    QVERIFY(session.load(writeFile(dir, QStringLiteral("first.srt"), bytes), LoadOrigin::Chosen).loaded());
    QVERIFY(session.loadSecond(writeFile(dir, QStringLiteral("second.srt"), bytes)).loaded());

    // The choice starts as a copy of the session's settings, as a dialog would, and only then are
    // the fields changed.
    SecondFileSettings choice = session.secondFile;
    choice.useFirstFont = useFirst;
    choice.fontName = QStringLiteral("Arial");
    choice.charset = charset < 0 ? std::nullopt : std::optional<quint8>(quint8(charset));
    // A wrong value on purpose: if chooseSecondFont() took over the whole struct, the check for 80
    // below, the size a session starts with, would fail.
    choice.sizePercent = 10; // not the dialog's to change
    session.chooseSecondFont(choice);
    QTEST(session.secondList()[0].Text, "text");
    QTEST(MainSession::secondFace(session.secondFile, session.FontDialog1), "face");
    QCOMPARE(session.secondFile.useFirstFont, useFirst);
    QCOMPARE(session.secondFile.fontName, QStringLiteral("Arial"));
    QCOMPARE(session.secondFile.charset ? int(*session.secondFile.charset) : -1, charset);
    QCOMPARE(session.secondFile.sizePercent, 80);
    // The file's name is not part of the font choice either and must outlive it.
    QCOMPARE(session.secondFile.fileName, dir.filePath(QStringLiteral("second.srt")));
    // The first file is never touched.
    QCOMPARE(session.Subt1[0].Text, QStringLiteral("\u00c0\u00c1\u00c2"));
}

// The first font passed in is Tahoma with charset 161, Greek, so "Tahoma" or "Greek" in a text
// shows that the part was borrowed from it.
void TestMainSession::secondFontText_data()
{
    QTest::addColumn<bool>("useFirst");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("text");

    // With useFirst set, the own face and charset are ignored even though both are filled in.
    QTest::newRow("the first's") << true << "Arial" << 204 << "Second file's font: the same as the first";
    QTest::newRow("its own") << false << "Arial" << 204 << "Second file's font: Arial / charset: Cyrillic";
    // Face and charset fall back separately: this row borrows only the charset, and the next only
    // the face.
    QTest::newRow("its own face, no charset of its own: the first's")
        << false << "Arial" << -1 << "Second file's font: Arial / charset: Greek";
    QTest::newRow("no face of its own: the first's") << false << "" << 0 << "Second file's font: Tahoma / charset: Western";
}

void TestMainSession::secondFontText()
{
    QFETCH(bool, useFirst);
    QFETCH(QString, face);
    QFETCH(int, charset);
    SecondFileSettings second;
    second.useFirstFont = useFirst;
    second.fontName = face;
    second.charset = charset < 0 ? std::nullopt : std::optional<quint8>(quint8(charset));
    QTEST(MainSession::secondFontText(second, SubtitleFont{QStringLiteral("Tahoma"), 22, 161, false, false}), "text");
}

// The label names the font the user chose and adds the family really drawn only when that is a
// different one.
void TestMainSession::fontLabel_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("drawn");
    QTest::addColumn<QString>("label");
    // Charset 1 is shown as "Windows Default" and charset 0, two rows down, as "Western": two
    // labels, although both decode through the same code page.
    QTest::newRow("default") << "Tahoma" << 22 << 1 << "Tahoma" << "Font: Tahoma / size: 22 / charset: Windows Default";
    QTest::newRow("Cyrillic") << "Arial" << 22 << 204 << "Arial" << "Font: Arial / size: 22 / charset: Cyrillic";
    QTest::newRow("ANSI") << "Arial" << 18 << 0 << "Arial" << "Font: Arial / size: 18 / charset: Western";
    // "tahoma" and "Tahoma" differ only in case, so nothing is added, and the label keeps the
    // user's spelling.
    QTest::newRow("drawn family spelt otherwise")
        << "tahoma" << 22 << 1 << "Tahoma" << "Font: tahoma / size: 22 / charset: Windows Default";
    // An empty family means that it is not known what draws the text; the label then makes no
    // claim about a substitute.
    QTest::newRow("no drawn family known") << "Arial" << 22 << 1 << "" << "Font: Arial / size: 22 / charset: Windows Default";
    QTest::newRow("a substitute draws")
        << "Tahoma" << 22 << 204 << "DejaVu Sans" << "Font: Tahoma (shown in DejaVu Sans) / size: 22 / charset: Cyrillic";
}

void TestMainSession::fontLabel()
{
    QFETCH(QString, face);
    QFETCH(int, size);
    QFETCH(int, charset);
    QFETCH(QString, drawn);
    QTEST(MainSession::fontLabelText(SubtitleFont{face, size, quint8(charset), false, false}, drawn), "label");
}

// Tells the keys that change the field by a character from those that only move in it. Having some
// text is not enough, and neither is being printable.
void TestMainSession::typedCharacters_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed");
    QTest::newRow("digit") << int(Qt::Key_5) << "5" << true;
    QTest::newRow("letter") << int(Qt::Key_A) << "a" << true;
    // Backspace and Ctrl+V come with control characters, 08 and 16 in hexadecimal, and count as
    // typed.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\b" << true;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << "\x16" << true;
    // Delete also brings a control character, 7F, but is not typed; this is the row that a test
    // for empty text alone would get wrong.
    QTest::newRow("Delete carries 0x7f") << int(Qt::Key_Delete) << "\x7f" << false;
    QTest::newRow("left arrow") << int(Qt::Key_Left) << "" << false;
    QTest::newRow("Home") << int(Qt::Key_Home) << "" << false;
    QTest::newRow("End") << int(Qt::Key_End) << "" << false;
}

void TestMainSession::typedCharacters()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QTEST(MainSession::isTypedCharacter(key, text), "typed");
}

// The file gives only some of the values, so the test shows both what is read and what is filled
// in: Font1 has no Name or Size here, and Tahoma and 22 come from the defaults.
void TestMainSession::settingsGiveTheFonts()
{
    QTemporaryDir appDir, userDir;
    writeFile(appDir, SettingsFile::fileName(),
              "[Position]\nLeft=-2000\nTop=30\n[File1]\nName=/films/a.srt\n[Font1]\nCharset=204\nBold=1\n");
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    // The second screen spans -2200 to -921, so the stored Left of -2000 can be reached and is
    // kept. With the primary screen alone it would lie outside.
    const SettingsValues v = session.loadSettings(QRect(0, 0, 1920, 1080), {QRect(-2200, 0, 1280, 1024),
                                                                            QRect(0, 0, 1920, 1080)},
                                                  QSize(383, 280));
    QCOMPARE(v.left, -2000); // on the screen to the left
    QCOMPARE(v.top, 30);
    QCOMPARE(v.fileName, QStringLiteral("/films/a.srt"));
    // Charset 204 and bold come from the file, the other three from the defaults.
    const SubtitleFont expected{QStringLiteral("Tahoma"), 22, 204, true, false};
    QCOMPARE(session.PreviewFont, expected);
    QCOMPARE(session.FontDialog1, expected); // the dialog opens on the preview's font
    QCOMPARE(session.Cnt1, quint16(0));      // the window loads the file, and reports
}

void TestMainSession::settingsWrittenBack()
{
    QTemporaryDir appDir, userDir;
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    session.chooseFont(SubtitleFont{QStringLiteral("Arial"), 18, 204, false, true});
    QString message;
    QVERIFY(session.saveSettings(QPoint(12, -3), QStringLiteral("/films/a.srt"), &message));
    QCOMPARE(message, QString());
    // Compares the whole file byte for byte: the order of sections and keys, the CR LF line ends
    // and the empty line between sections. The run keys are written out with their defaults, while
    // a see-through band, a second file and a followed player, none of them set here, leave no
    // section.
    QCOMPARE(readAll(appDir.filePath(SettingsFile::fileName())),
             QByteArray("[Position]\r\nLeft=12\r\nTop=-3\r\n\r\n[File1]\r\nName=/films/a.srt\r\n\r\n"
                        "[Font1]\r\nName=Arial\r\nSize=18\r\nCharset=204\r\nBold=0\r\nItalic=1\r\n\r\n"
                        "[Hotkeys]\r\nPlayPause=Ctrl+Alt+P\r\nEarlier=Ctrl+Alt+Comma\r\nLater=Ctrl+Alt+Period\r\n"
                        "PreviousCue=Ctrl+Alt+BracketLeft\r\nNextCue=Ctrl+Alt+BracketRight\r\nSyncHere=Ctrl+Alt+S\r\n"
                        "Close=Ctrl+Alt+X\r\n"));
}

// Saving has two places to try, the program's folder and the user's. Only when both fail is there
// an error to report.
void TestMainSession::unwritableSettingsAreReported()
{
    QTemporaryDir dir;
    // Both places lie under a file, so neither can be made.
    const QString blocker = writeFile(dir, QStringLiteral("blocker"), "x");
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(blocker + QStringLiteral("/app"), blocker + QStringLiteral("/user")));
    QString message;
    QVERIFY(!session.saveSettings(QPoint(), QString(), &message));
    QVERIFY2(message.startsWith(QStringLiteral("The settings could not be saved.\n\n")), qPrintable(message));
    QVERIFY(message.contains(QStringLiteral("QuorvalineLt.ini")));
}

// When the settings exist but could not be read, saving would replace the user's values with
// defaults. So loading falls back to the defaults for this run, and saving refuses.
void TestMainSession::unreadableSettingsAreNeverSavedOver()
{
    QTemporaryDir appDir, userDir;
    const QString path = appDir.filePath(SettingsFile::fileName());
    // Exists, opens, and fails on the first read, as a file on a failing disk does.
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    const SettingsValues v = session.loadSettings(QRect(0, 0, 1920, 1080), {QRect(0, 0, 1920, 1080)}, QSize(383, 280));
    // The defaults centre the window: (1920 - 383) / 2 is 768 in whole numbers.
    QCOMPARE(v.left, 768);
    QCOMPARE(session.PreviewFont, SubtitleFont());
    QString message;
    // loadSettings() has to come first: it is the failed read that makes this save refuse.
    QVERIFY(!session.saveSettings(QPoint(5, 5), QStringLiteral("/films/a.srt"), &message));
    QVERIFY2(message.startsWith(QStringLiteral("The settings could not be saved.\n\n") + path
                                + QStringLiteral(": cannot be read (")),
             qPrintable(message));
    QVERIFY2(message.endsWith(QStringLiteral("); it was left as it is")), qPrintable(message));
    // The link still points where it did, so it was neither written through nor replaced by a new
    // file.
    QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/proc/self/mem"));
    // Nor was a copy put in the user's folder instead, which a later start might have read in
    // place of the real file.
    QVERIFY(QDir(userDir.path()).isEmpty());
}

// A stored place is used only while it lies on one of the screens passed in. Otherwise the window
// of 383 x 280 is centred on the primary screen.
void TestMainSession::unreachablePlaceIsCentred()
{
    QTemporaryDir appDir, userDir;
    writeFile(appDir, SettingsFile::fileName(), "[Position]\nLeft=2100\nTop=100\n");
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    const QRect primary(0, 0, 1920, 1080);
    // On the second monitor while it is there.
    QCOMPARE(session.loadSettings(primary, {primary, QRect(1920, 0, 1280, 720)}, QSize(383, 280)).left, 2100);
    // Unplugged: centred on the primary screen.
    const SettingsValues v = session.loadSettings(primary, {primary}, QSize(383, 280));
    // Both coordinates are replaced, although Top = 100 would have fitted: (1920 - 383) / 2 = 768
    // and (1080 - 280) / 2 = 400.
    QCOMPARE(QPoint(v.left, v.top), QPoint(768, 400));
    // Far off every screen, with a primary screen to the right of another:
    // centred where the primary screen lies.
    writeFile(appDir, SettingsFile::fileName(), "[Position]\nLeft=-5000\nTop=100\n");
    // The primary screen starts at x = 1280 here, so its origin has to be added to the centred
    // 768. A sum without it would put the window on the other screen.
    const SettingsValues w =
        session.loadSettings(QRect(1280, 0, 1920, 1080), {QRect(0, 0, 1280, 720), QRect(1280, 0, 1920, 1080)},
                             QSize(383, 280));
    QCOMPARE(QPoint(w.left, w.top), QPoint(1280 + 768, 400));
}

void TestMainSession::seeThroughKeptWithTheSettings()
{
    QTemporaryDir appDir, userDir;
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    // With no settings file yet the band is not see-through, and loading without a file is no
    // error.
    QVERIFY(!session.loadSettings(QRect(0, 0, 1920, 1080), {QRect(0, 0, 1920, 1080)}, QSize(383, 280)).seeThrough);
    session.seeThrough = true;
    // The message pointer may be null when the caller does not want the text.
    QVERIFY(session.saveSettings(QPoint(0, 0), QString(), nullptr));
    // The run keys' section follows it.
    QVERIFY(readAll(appDir.filePath(SettingsFile::fileName())).contains("\r\n[Band]\r\nSeeThrough=1\r\n\r\n[Hotkeys]\r\n"));
    // A second session on the same folders has only the file to learn from, so what it shows must
    // have been saved and read, not remembered.
    MainSession again(u':');
    again.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    QVERIFY(again.loadSettings(QRect(0, 0, 1920, 1080), {QRect(0, 0, 1920, 1080)}, QSize(383, 280)).seeThrough);
    // The value is returned and also kept in the session; both are checked.
    QVERIFY(again.seeThrough);
}

// Starts from a file written by hand, with LF line ends and this section alone, to see that saving
// edits the file and does not write it anew.
void TestMainSession::secondFileKeptWithTheSettings()
{
    QTemporaryDir appDir, userDir;
    writeFile(appDir, SettingsFile::fileName(), "[SecondFile]\nFile=/films/de.srt\nSizePercent=70\nColour=#A0FFA0\n");
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    session.loadSettings(QRect(0, 0, 1920, 1080), {QRect(0, 0, 1920, 1080)}, QSize(383, 280));
    SecondFileSettings expected;
    expected.fileName = QStringLiteral("/films/de.srt");
    expected.sizePercent = 70;
    // #A0FFA0 in the file is the number 0xA0FFA0, with the digits in the same order.
    expected.colour = 0xA0FFA0;
    QCOMPARE(session.secondFile, expected);
    session.secondFile.charset = 238;
    QVERIFY(session.saveSettings(QPoint(0, 0), QStringLiteral("/films/en.srt"), nullptr));
    // The lines the user wrote stay as they were; the new one joins them.
    QVERIFY(readAll(appDir.filePath(SettingsFile::fileName()))
                .startsWith("[SecondFile]\nFile=/films/de.srt\nSizePercent=70\nColour=#A0FFA0\nCharset=238\n"));
    MainSession again(u':');
    again.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    again.loadSettings(QRect(0, 0, 1920, 1080), {QRect(0, 0, 1920, 1080)}, QSize(383, 280));
    QCOMPARE(again.secondFile, session.secondFile);
}

void TestMainSession::followKeptWithTheSettings()
{
    QTemporaryDir appDir, userDir;
    MainSession session(u':');
    session.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    session.loadSettings(QRect(0, 0, 1920, 1080), {QRect(0, 0, 1920, 1080)}, QSize(383, 280));
    // Without a settings file no player is followed and no socket or choice is known.
    QCOMPARE(session.followPlayer, QString());
    QCOMPARE(session.mpvSocket, QString());
    QVERIFY(session.subtitleChoices.isEmpty());
    session.followPlayer = QStringLiteral("vlc");
    session.mpvSocket = QStringLiteral("/tmp/mpv.sock");
    // The byte E9 followed by a dot is not valid UTF-8, so these names pass the settings file
    // intact only if they are stored by their bytes.
    session.subtitleChoices = {{"/films/Film \xe9.mkv", "/films/Film \xe9.de.srt"}};
    QVERIFY(session.saveSettings(QPoint(0, 0), QString(), nullptr));
    // Only the two plain lines are checked as text. How the names with E9 are written is left
    // open; the comparison at the end asks just that they come back equal.
    QVERIFY(readAll(appDir.filePath(SettingsFile::fileName()))
                .contains("\r\n[Follow]\r\nPlayer=vlc\r\nMpvSocket=/tmp/mpv.sock\r\n"));
    MainSession again(u':');
    again.setSettingsFile(SettingsFile(appDir.path(), userDir.path()));
    again.loadSettings(QRect(0, 0, 1920, 1080), {QRect(0, 0, 1920, 1080)}, QSize(383, 280));
    QCOMPARE(again.followPlayer, QStringLiteral("vlc"));
    QCOMPARE(again.mpvSocket, QStringLiteral("/tmp/mpv.sock"));
    QCOMPARE(again.subtitleChoices, session.subtitleChoices);
}

// The inputs are passed as values, not read from the environment, so any desktop can be played
// through. An empty platform means that none is imposed, and warned is set where the user has to
// be told that the window may not stay above the others.
void TestMainSession::platform_data()
{
    QTest::addColumn<QByteArray>("qpa");
    QTest::addColumn<bool>("argument");
    QTest::addColumn<QByteArray>("wayland");
    QTest::addColumn<QByteArray>("display");
    QTest::addColumn<QByteArray>("session");
    QTest::addColumn<QByteArray>("platform");
    QTest::addColumn<bool>("warned");

    QTest::newRow("X11 session") << QByteArray() << false << QByteArray() << QByteArray(":0")
                                 << QByteArray("x11") << QByteArray() << false;
    // On Wayland with an X display at hand xcb is chosen, and as that solves the matter there is
    // no warning.
    QTest::newRow("Wayland with XWayland") << QByteArray() << false << QByteArray("wayland-0")
                                           << QByteArray(":0") << QByteArray("wayland") << QByteArray("xcb")
                                           << false;
    // The socket's name alone is enough to recognise Wayland, even when the session type is not
    // set.
    QTest::newRow("Wayland socket, no session type") << QByteArray() << false << QByteArray("wayland-0")
                                                     << QByteArray(":1") << QByteArray() << QByteArray("xcb")
                                                     << false;
    // With no X display there is nothing to switch to, so the choice stays empty and the user is
    // warned.
    QTest::newRow("Wayland only") << QByteArray() << false << QByteArray("wayland-0") << QByteArray()
                                  << QByteArray("wayland") << QByteArray() << true;
    // An explicit choice is respected even when xcb could be had, but the warning still comes.
    QTest::newRow("user chose wayland") << QByteArray("wayland") << false << QByteArray("wayland-0")
                                        << QByteArray(":0") << QByteArray("wayland") << QByteArray() << true;
    QTest::newRow("user chose xcb") << QByteArray("xcb") << false << QByteArray("wayland-0")
                                    << QByteArray(":0") << QByteArray("wayland") << QByteArray() << false;
    QTest::newRow("user chose offscreen") << QByteArray("offscreen") << false << QByteArray()
                                          << QByteArray() << QByteArray() << QByteArray() << false;
    // The argument outranks the rest: this has the Wayland and X displays of the second row, yet
    // nothing is chosen and nothing said.
    QTest::newRow("-platform on the command line") << QByteArray() << true << QByteArray("wayland-0")
                                                   << QByteArray(":0") << QByteArray("wayland") << QByteArray()
                                                   << false;
    // Without any display there is nothing to choose between, and no reason to speak of windows
    // above others.
    QTest::newRow("no display at all") << QByteArray() << false << QByteArray() << QByteArray() << QByteArray()
                                       << QByteArray() << false;
}

void TestMainSession::platform()
{
    QFETCH(QByteArray, qpa);
    QFETCH(bool, argument);
    QFETCH(QByteArray, wayland);
    QFETCH(QByteArray, display);
    QFETCH(QByteArray, session);
    const PlatformChoice choice = PlatformChoice::choose(qpa, argument, wayland, display, session);
    QTEST(choice.platform, "platform");
    QTEST(!choice.warning.isEmpty(), "warned");
    // The warning must name the consequence for the user; the rest of its wording is left free.
    if (!choice.warning.isEmpty())
        QVERIFY(choice.warning.contains(QStringLiteral("above the others")));
}

// Runs the tests without a GUI application, so they need no display; what they call in MainSession
// must therefore not create windows or other GUI objects. The moc file is included below because
// the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestMainSession)
#include "tst_mainsession.moc"
