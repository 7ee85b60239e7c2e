// The main window on the offscreen platform: start-number rules, the key filter,
// opening files, the font, settings at start-up, Go and the return from a run;
// pictures drawn when first needed.

#include "../common/FakeGlobalKeys.h"
#include "../common/FakeScreenKeeper.h"
#include "../common/LoopbackHttp.h"
#include "../common/ManualClock.h"
#include "../common/QuietOffscreen.h"

#include "windows/DrawnIconEngine.h"
#include "app/FontDialog.h"
#include "app/SecondFontDialog.h"
#include "windows/Pictures.h"
#include "app/TFormAbout.h"
#include "app/TFormMain.h"
#include "follow/FollowChoice.h"
#include "update/TFormNewV.h"
#include "app/TFormSplash.h"
#include "app/UserDialogs.h"
#include "update/VersionFetch.h"
#include "basics/Centring.h"
#include "run/RunController.h"
#include "subtitles/CharsetNames.h"
#include "windows/MnemonicLabel.h"
#include "windows/SpeedButton.h"
#include "windows/SyncMenu.h"
#include "windows/TRPopupMenu.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/TFrameRC.h"
#include "windows/TFrameView.h"
#include "windows/WindowFonts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <QUrl>

namespace {

// Stands in for the program's dialogs, so that a test never blocks on a modal loop. The next...
// fields say how the following call is answered, and the counters and lists record what was asked.
// An answer stays set after use: a second call gets the same file, font or way of closing until
// the test changes it.
class FakeDialogs : public UserDialogs
{
public:
    // The text is recorded before the hook runs, so a hook that looks at errors finds the new
    // message already counted. The hook is tested first because calling an empty std::function
    // throws.
    void error(QWidget *, const QString &text) override
    {
        errors << text;
        if (onError)
            onError();
    }
    // The title is dropped: only the message can be checked here. The splash tests use the real
    // UserDialogs and see the titles.
    void warning(QWidget *, const QString &, const QString &text) override { notes << text; }
    // An empty nextFile is the answer of a cancelled dialog, as openingGoodAndBadFiles() uses it.
    // The start folder is kept so that a test can tell where the dialog would have opened.
    QString openSubtitleFile(QWidget *, const QString &folder) override
    {
        openedIn = folder;
        return nextFile;
    }
    // The font offered to the dialog is ignored. With nextFont empty the call counts as cancelled,
    // yet fontDialogs still goes up, so the counter tells that the dialog was asked for and not
    // that a font was chosen.
    std::optional<SubtitleFont> chooseFont(QWidget *, const SubtitleFont &) override
    {
        ++fontDialogs;
        return nextFont;
    }
    // Nothing is shown: a real modal dialog would start its own event loop and hold the test until
    // somebody closed it.
    void showModal(QDialog *) override { ++modals; }
    // The update check's dialog is shown without a modal loop of its own, and
    // closed the way the next answer says.
    enum class Close { Download, CloseButton, TitleBar };
    // Answers two kinds of dialog by their type and rejects any other. The second file's font
    // dialog is never shown, only handed to the test's function. The new version dialog is really
    // opened, recorded and then closed through its own controls, so its own slots decide the
    // result that is returned.
    int execModal(QDialog *dialog) override
    {
        // Runs before the dialog opens, which lets busyPointerWhileTheCheckWaits() look at the
        // pointer as it was at the moment the answer came.
        if (onModal)
            onModal();
        // The second file's font: as it opened, then what the test chooses in it.
        if (auto *font = dynamic_cast<SecondFontDialog *>(dialog)) {
            ++secondFontDialogs;
            // Taken before chooseSecondFont touches the controls, so it holds what the dialog was
            // opened with and not what the test picks in it.
            shownSecondFont = font->selected();
            if (!chooseSecondFont)
                return QDialog::Rejected;
            // The function works the dialog's controls directly, and Accepted is returned without
            // OK being pressed. The caller still has the dialog object and can read the changed
            // controls from it.
            chooseSecondFont(font);
            return QDialog::Accepted;
        }
        auto *form = dynamic_cast<TFormNewV *>(dialog);
        if (!form)
            return QDialog::Rejected;
        // The form is one object shown again and again. An Accepted left from an earlier showing
        // must not pass for the answer to this one.
        dialog->setResult(QDialog::Rejected);
        // open() shows the dialog and returns at once, where exec() would wait. That is what
        // allows the lines below to read the visible form and then press its buttons.
        dialog->open();
        // Has to be recorded between opening and closing: isVisible() is false for a button in a
        // closed dialog, and the Download button is hidden again after each showing.
        newVersion << NewVersionShown{form->Label1->text(), form->BtnOK->isVisible(), dialog->frameGeometry().center()};
        if (nextClose == Close::Download)
            form->BtnOK->click();
        else if (nextClose == Close::CloseButton)
            form->BtnCls->click();
        else
            form->close();
        return dialog->result();
    }
    // The address is recorded even when browser is false, so a test without a browser finds both
    // the attempt in opened and the message in errors.
    bool openWebAddress(QWidget *, const QString &address) override
    {
        opened << address;
        return browser;
    }
    // As the real one does where there is no xdg-open, unless no viewer is wanted.
    bool openHelpFile(QWidget *, const QString &path) override
    {
        // With helpViewer false the && stops before Qt is asked at all. Otherwise the call goes
        // through the real QDesktopServices, where a UrlCatcher for the "file" scheme takes it, so
        // no program is started.
        return helpViewer && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

    QStringList errors, notes;
    std::function<void()> onError;
    std::function<void()> onModal;
    QString nextFile;
    QString openedIn; // the folder the open dialog last started in
    std::optional<SubtitleFont> nextFont;
    int fontDialogs = 0, modals = 0;
    // Empty until the second file's font dialog has been asked for once. After that it holds the
    // settings with which the latest one opened.
    std::optional<SecondFileSettings> shownSecondFont;
    std::function<void(SecondFontDialog *)> chooseSecondFont; // none: cancelled
    int secondFontDialogs = 0;
    // Copies taken while the dialog was on the screen. The form itself cannot be asked later,
    // since its label is reused by the next answer and its Download button hidden.
    struct NewVersionShown
    {
        QString message;
        bool downloadShown;
        QPoint centre;
    };
    QList<NewVersionShown> newVersion;
    Close nextClose = Close::CloseButton;
    QStringList opened;
    bool browser = true; // whether a program opens web addresses
    bool helpViewer = true; // whether a program opens the help file
};

} // namespace

// Lets Close be held in a QVariant, as a test data column needs. The macro has to be used at
// global scope, which is why the unnamed namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(FakeDialogs::Close)

namespace {

// Makes an SRT file in which cue i starts at 2i seconds and lasts half a second: cue 3 runs from
// 00:00:06,000 to 00:00:06,500, and cue 500 starts at 1000 s, which is 00:16:40. The times
// expected across these tests come from this rule. The hour is fixed at 00, so the times are well
// formed up to cue 1799 (59:58). A count of 0 gives an empty file.
QByteArray cues(int count)
{
    QByteArray bytes;
    for (int i = 1; i <= count; ++i) {
        const int s = i * 2;
        // Each arg() fills the lowest marker left, in all its places: the first fills both %1 (the
        // number line and the text), the second both %2 (the minutes of start and end). Start and
        // end get the same seconds and differ only in the milliseconds written in the pattern.
        bytes += QStringLiteral("%1\n00:%2:%3,000 --> 00:%2:%4,500\ncue %1\n\n")
                     .arg(i)
                     .arg(s / 60, 2, 10, QLatin1Char('0'))
                     .arg(s % 60, 2, 10, QLatin1Char('0'))
                     .arg(s % 60, 2, 10, QLatin1Char('0'))
                     .toLatin1();
    }
    return bytes;
}

// The program's folder, as start-up gives it: the build folder has the guide.
QString programDir()
{
    // Ends in a separator, as the values that tests put into AppDir do. Keep it when changing the
    // folder, because the form of the path is part of what the main window is given.
    return QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();
}

// The program's windows, wired as at start-up, with settings in a folder of their
// own, and fakes for what would reach the desktop's session.
struct Program
{
    // Runs when every member below exists, so the windows can be given each other's addresses. The
    // main window comes first and the run controller is then taken from it for the overlay.
    Program()
    {
        main.setRunWindows(&overlay, &remote, &about);
        overlay.setPeers(&remote, &main.run());
        remote.setOverlay(&overlay);
        main.setNewVersionForm(&newVersion);
    }
    // Replaces a file of the same name, which reopeningTheSamePath() and returnReadsNothingAgain()
    // rely on. Folders are not made: installGuide() creates them first. A failure ends the whole
    // test program through qFatal(), as the QVERIFY macros return without a value and cannot be
    // used in a function that returns one.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = QDir(appDir.path()).filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
    // Replaces the whole settings file, it does not add to it. Writing alone changes nothing in
    // the window: the settings are read at its first show() or by LoadSettings(), and the
    // addresses when setSettingsFile() is called, so this has to come before them.
    void settings(const QByteArray &bytes) { file(SettingsFile::fileName(), bytes); }
    // An absent file gives an empty array, which closeWhileHiddenEndsTheRun() uses as the sign
    // that nothing has been saved yet.
    QByteArray savedSettings()
    {
        QFile f(QDir(appDir.path()).filePath(SettingsFile::fileName()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Takes the same way as the File button, with the fake dialog answering. The path stays in
    // nextFile, so a later press of the button for the second file would pick the same one.
    void open(const QString &path)
    {
        dialogs.nextFile = path;
        main.ButtonFile1Click();
    }
    // The window shown with 500 cues loaded, the start field focused.
    QLineEdit *startFieldOf500Cues()
    {
        // Shown before the file is opened, because the first showing reads the settings and could
        // otherwise replace what was opened. The field belongs to the main window, so the returned
        // pointer is good only as long as this Program lives.
        main.show();
        open(file(QStringLiteral("500.srt"), cues(500)));
        main.EditStart1->setFocus();
        return main.EditStart1;
    }
    // The guide where an installed program finds it, beside bin/ the program's
    // folder; its path.
    QString installGuide()
    {
        const QDir root(appDir.path());
        if (!root.mkpath(QStringLiteral("bin")) || !root.mkpath(QStringLiteral("share/quorvaline-lite/guide")))
            qFatal("cannot make the installed folders");
        // AppDir becomes the bin folder inside the temporary one, with its closing slash. The
        // guide is then found one level up, under share, and not in the program's own folder.
        main.AppDir = root.filePath(QStringLiteral("bin")) + QLatin1Char('/');
        return file(QStringLiteral("share/quorvaline-lite/guide/index.html"), "<html>");
    }

    // Declared first, so destroyed last: the folders are removed only after the windows that read
    // and write settings in them are gone. Each Program gets new ones, so no settings pass from
    // one test, or one block of a test, to the next.
    QTemporaryDir appDir, userDir;
    // Time in a run moves only when a test adds to clock.ms and then calls Timer1Timer(). That
    // makes the cue shown at a given moment the same on a slow machine as on a fast one.
    ManualClock clock;
    FakeDialogs dialogs;
    FakeScreenKeeper screen;
    FakeGlobalKeys keys;
    // Must stay below the folders and the fakes it is built from, since members are made in the
    // order of declaration. The windows below it are destroyed before it for the same reason,
    // among them the two dialogs that are given its address.
    TFormMain main{MainServices{clock, dialogs, SettingsFile(appDir.path(), userDir.path()), programDir(), screen, keys}};
    TForm1 overlay;
    TFormAbout about{&main};
    TFormRC1 remote{clock};
    TFormNewV newVersion{&main};
};

// mpv's socket as far as the main window needs it: every client is told the
// film mpv plays, and nothing asked is answered.
class FilmSayingMpv : public QObject
{
public:
    FilmSayingMpv(const QString &socket, const QString &film)
    {
        // Connected before the server listens, so that no client can arrive unnoticed. The sockets
        // are children of the server and go with it, so nothing here has to delete them.
        QObject::connect(&m_server, &QLocalServer::newConnection, this, [this, film] {
            // Takes every client waiting, since more than one may have connected by the time the
            // signal is handled.
            while (QLocalSocket *client = m_server.nextPendingConnection()) {
                // The shape of an mpv property-change event for the property "path", with the film
                // as its data. It is sent at once, without waiting for the client to ask to
                // observe the property.
                const QJsonObject event{{QStringLiteral("event"), QStringLiteral("property-change")},
                                        {QStringLiteral("name"), QStringLiteral("path")},
                                        {QStringLiteral("data"), film}};
                // One compact JSON object closed by a line feed: mpv's protocol separates messages
                // by lines, so without it the reader would go on waiting for the end of the
                // message.
                client->write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
                client->flush();
            }
        });
        // Fails when the name is already in use, so each test needs a socket path of its own. The
        // one caller puts it in a temporary folder.
        if (!m_server.listen(socket))
            qFatal("cannot listen on %s", qPrintable(socket));
    }

private:
    QLocalServer m_server;
};

// Takes the addresses the program hands to the desktop, instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    explicit UrlCatcher(const QString &scheme) : m_scheme(scheme)
    {
        // Qt finds the handler by the name "open" at run time, so the function below has to remain
        // a slot of that name taking a QUrl. This is also why the class carries Q_OBJECT.
        QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handler is registered for the whole process. Taken out here, it leaves later tests with
    // the normal handling of the scheme and no pointer to a destroyed object.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }

    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }

private:
    QString m_scheme;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// supplies the rows for the one named without it. The tests share no windows: each makes its own,
// mostly as a Program, so the order does not matter to them.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // These steps come before any window is built. The windows' labels and fixed sizes depend
        // on the faces that WindowFonts::install() provides, so a window made earlier could be
        // laid out with others.
        quietOffscreenWarnings();
        WindowFonts::install();
        // The update check's loopback server is reached directly, whatever proxy the machine names.
        for (const char *name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            qunsetenv(name);
    }
    void startNumberRules_data();
    void startNumberRules();
    void noListClampsToZero();
    void cueBeyondADay();
    void keyFilter();
    void editingKeysInTheStartField();
    void emptiedStartFieldSelectsTheOne();
    void altLetters_data();
    void altLetters();
    void altLettersAreUnique();
    void textsFitWithTheInstalledFonts();
    void fontLabelNamesTheSubstitute();
    void homePageWithoutABrowser();
    void pageAddressThatIsNoWebAddress_data();
    void pageAddressThatIsNoWebAddress();
    void xdgOpenThatFailsIsReported_data();
    void xdgOpenThatFailsIsReported();
    void errorBoxTextCanBeCopied();
    void shortcutsActInTheStartField();
    void openingGoodAndBadFiles();
    void reopeningTheSamePath();
    void startNumberAfterOpening_data();
    void startNumberAfterOpening();
    void failedOpenEmptiesTheStartField_data();
    void failedOpenEmptiesTheStartField();
    void fontChoiceRedecodes();
    void settingsAtStartup();
    void followChoiceKeptWithTheSettings();
    void subtitleOpenedBesideTheFilmIsOfferedFirst();
    void failedRecordedFileIsForgotten();
    void placeOnNoScreenIsCentred();
    void unreadableSettingsAreKept();
    void goRunsAndReturns();
    void startNumberAfterARun_data();
    void startNumberAfterARun();
    void returnReadsNothingAgain_data();
    void returnReadsNothingAgain();
    void goWithTextThatIsNoNumber();
    void closeWhileHiddenEndsTheRun();
    void fadeInTakesEighteenTicks();
    void handOverFromTheSplash();
    void missingHelpFileIsReported();
    void helpOpensTheInstalledGuide();
    void helpWithNoViewerIsReported();
    void startupFileOpensAfterTheSettings();
    void unreadableStartupFileIsReported();
    void fontDialogOffersScripts();
    void handOverWithoutActivation();
    void splashStepsAsideForEveryDialog_data();
    void splashStepsAsideForEveryDialog();
    void syncDuringARun();
    void secondFileInTheBand();
    void unreadableSecondFileLeavesTheFirstAlone();
    void secondFileChosenAndEmptied();
    void secondFileFont();
    void secondFontDialog();
    void runKeysFromTheSettings();
    void newVersionDialog();
    void newVersionAnswers_data();
    void newVersionAnswers();
    void downloadHiddenAfterEveryShowing();
    void newVersionWhileACheckRuns();
    void busyPointerWhileTheCheckWaits_data();
    void busyPointerWhileTheCheckWaits();
    void newVersionAnswerWaitsForTheRunsEnd();
    void downloadsAddressThatIsNoWebAddress();
    void downloadWithoutABrowser();
    void drawnIconWaitsForItsFirstUse();
    void drawnIconAnswersAsDrawn_data();
    void drawnIconAnswersAsDrawn();
    void aboutPictureComesAtTheFirstShowing();
};

// Each row types a number into the field of a list with 500 cues. "text" is what the field holds
// afterwards and "time" is the start of the cue meant.
void TestMainWindow::startNumberRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time");
    QTest::newRow("within the list") << "3" << "3" << "00:00:06";
    // 700 is above the count, so the field itself is changed to 500; cue 500 starts at 2 x 500 =
    // 1000 s, that is 16 min 40 s.
    QTest::newRow("past the end clamps") << "700" << "500" << "00:16:40";
    // Zero is allowed and left as typed. No cue has that number, and the time shown is the very
    // beginning.
    QTest::newRow("zero") << "0" << "0" << "00:00:00";
    // The number is taken as 16 bits: 65537 - 65536 = 1. Since 1 lies within the list the text is
    // not clamped, and the time is that of cue 1 at 2 s. A comparison of the full number would
    // have given 500.
    QTest::newRow("65537 counts as 1") << "65537" << "65537" << "00:00:02";
    QTest::newRow("emptied becomes 1") << "" << "1" << "00:00:02";
}

void TestMainWindow::startNumberRules()
{
    QFETCH(QString, typed);
    Program p;
    p.open(p.file(QStringLiteral("500.srt"), cues(500)));
    QCOMPARE(p.main.Cnt1, quint16(500));
    QVERIFY(p.main.EditStart1->isEnabled());
    // setText() raises the change signal directly, so the rules have been applied when it returns.
    // Neither a shown window nor the event loop is needed, and the key filter is not passed.
    p.main.EditStart1->setText(typed);
    QTEST(p.main.EditStart1->text(), "text");
    QTEST(p.main.LabelTime1->text(), "time");
    QVERIFY(p.dialogs.errors.isEmpty());
}

void TestMainWindow::noListClampsToZero()
{
    Program p;
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("1"));
    // Any change of the file field makes the start number be checked again. With no cue loaded the
    // upper limit is 0, so the 1 becomes 0, the time is left empty, and field and label are
    // disabled.
    p.main.EditFile1->setText(QStringLiteral("changed"));
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("0"));
    QCOMPARE(p.main.LabelTime1->text(), QString());
    QVERIFY(!p.main.EditStart1->isEnabled());
    QVERIFY(!p.main.LabelStart1->isEnabled());
}

void TestMainWindow::cueBeyondADay()
{
    Program p;
    p.open(p.file(QStringLiteral("a.srt"), cues(2)));
    // Show counts in days: 25 h is 90,000,000 ms, divided by the 86,400,000 of a day about 1.0417.
    // The label shows the time of day only, so the whole day falls away and 01:00:00 remains.
    // Index 1 is cue 2, as the list counts from zero.
    p.main.Subt1[1].Show = 25 * 3600000 / MSecsPerDay;
    p.main.EditStart1->setText(QStringLiteral("2"));
    QCOMPARE(p.main.LabelTime1->text(), QStringLiteral("01:00:00"));
}

void TestMainWindow::keyFilter()
{
    Program p;
    QLineEdit *edit = p.startFieldOf500Cues();
    edit->selectAll();
    // With the old text selected the first digit replaces it. The letter, the minus sign and the
    // space are dropped one by one, and the digits around them are kept.
    QTest::keyClicks(edit, QStringLiteral("1a2-3 "));
    QCOMPARE(edit->text(), QStringLiteral("123"));
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    // Ctrl+V does nothing, although the clipboard holds digits only. Pasted text would not pass
    // the filter key by key.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("123"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Backspace); // emptied: becomes 1 at once
    QCOMPARE(edit->text(), QStringLiteral("1"));
}

// The filter must let through the keys that carry no digit. Followed through: 123, Home and Delete
// give 23; End, Left and Delete take the 3 away and leave 2; Left and Right bring the cursor back
// behind it. The time then belongs to cue 2, at 4 s.
void TestMainWindow::editingKeysInTheStartField()
{
    Program p;
    QLineEdit *edit = p.startFieldOf500Cues();
    edit->setText(QStringLiteral("123"));
    QTest::keyClick(edit, Qt::Key_Home);
    QCOMPARE(edit->cursorPosition(), 0);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("23"));
    QTest::keyClick(edit, Qt::Key_End);
    QCOMPARE(edit->cursorPosition(), 2);
    QTest::keyClick(edit, Qt::Key_Left);
    QCOMPARE(edit->cursorPosition(), 1);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->text(), QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Right);
    QCOMPARE(edit->cursorPosition(), 1);
    QCOMPARE(p.main.LabelTime1->text(), QStringLiteral("00:00:04"));
}

void TestMainWindow::emptiedStartFieldSelectsTheOne()
{
    Program p;
    QLineEdit *edit = p.startFieldOf500Cues();
    edit->setText(QStringLiteral("7"));
    edit->end(false);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), QStringLiteral("1"));
    // The 1 that is put in is selected, so the next digit replaces it. Otherwise somebody who
    // empties the field and types 5 would get 15.
    QCOMPARE(edit->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(edit, QStringLiteral("5"));
    QCOMPARE(edit->text(), QStringLiteral("5"));
    // Emptied with Delete too.
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(edit, QStringLiteral("42"));
    QCOMPARE(edit->text(), QStringLiteral("42"));
}

namespace {

// Every Alt+letter a window answers to, each with what answers: the menu bar's
// menus, the buttons and the labels' buddies.
QMultiMap<QString, QString> altLettersOf(QWidget *window)
{
    // A multimap, since the same letter may be found twice, and that is just what duplicates()
    // looks for. The value is the text with its & sign, so that a failure names the controls
    // concerned.
    QMultiMap<QString, QString> letters;
    const auto add = [&letters](const QString &text) {
        // Gives Alt+F for "&File" and an empty sequence for a text with no marked letter. Such
        // texts are left out, or they would all count as duplicates of one another.
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            letters.insert(key.toString(), text);
    };
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        for (QAction *menu : bar->actions())
            add(menu->text());
    }
    // Dialogs owned by the window are windows of their own.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // findChildren() goes down into dialogs that have this window as parent. Their letters act
        // in another window and may repeat the ones here, as Alt+O does in the main window and in
        // About.
        if (button->window() == window)
            add(button->text());
    }
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // A label's letter only moves the focus to its buddy. Without a buddy it reaches nothing,
        // so it cannot clash.
        if (label->buddy() && label->window() == window)
            add(label->text());
    }
    return letters;
}

// Within one menu, the letters that choose its items.
QMultiMap<QString, QString> itemLettersOf(const QMenu *menu)
{
    // Looks at the menu's own items and does not enter its submenus. The caller goes through each
    // QMenu of the window, so a submenu is checked on its own, with its own set of letters.
    QMultiMap<QString, QString> letters;
    for (QAction *item : menu->actions()) {
        const QKeySequence key = QKeySequence::mnemonic(item->text());
        if (!key.isEmpty())
            letters.insert(key.toString(), item->text());
    }
    return letters;
}

// Gives a readable list such as "Alt+O: F&ont, &Open", with one part for each letter that is used
// twice or more. An empty string means that every letter is unique.
QString duplicates(const QMultiMap<QString, QString> &letters)
{
    QStringList found;
    for (const QString &key : letters.uniqueKeys()) {
        if (letters.count(key) > 1)
            found << key + QStringLiteral(": ") + QStringList(letters.values(key)).join(QStringLiteral(", "));
    }
    return found.join(QStringLiteral("; "));
}

} // namespace

// "window" says where the key is pressed and "effect" names the branch in altLetters() that checks
// the outcome, so a new effect needs a branch there too. Keys and modifiers are carried as int and
// turned back into Qt's types when the key is sent.
void TestMainWindow::altLetters_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("effect");
    const int alt = Qt::AltModifier;
    QTest::newRow("main: Alt+F opens File") << "main" << int(Qt::Key_F) << alt << "File menu";
    QTest::newRow("main: Alt+H opens Help") << "main" << int(Qt::Key_H) << alt << "Help menu";
    QTest::newRow("main: Alt+O is the Font button") << "main" << int(Qt::Key_O) << alt << "font dialog";
    QTest::newRow("main: Alt+G is Go") << "main" << int(Qt::Key_G) << alt << "run";
    QTest::newRow("main: Alt+L is the Follow choice") << "main" << int(Qt::Key_L) << alt << "follow choice";
    QTest::newRow("main: Alt+E is Exit") << "main" << int(Qt::Key_E) << alt << "main closed";
    QTest::newRow("main: Alt+C chooses the second file") << "main" << int(Qt::Key_C) << alt << "second file";
    QTest::newRow("main: Alt+N is the second file's font") << "main" << int(Qt::Key_N) << alt << "second font";
    QTest::newRow("main: F10 reaches the menu bar") << "main" << int(Qt::Key_F10) << 0 << "File menu";
    QTest::newRow("main: Alt alone reaches the menu bar") << "main" << int(Qt::Key_Alt) << 0 << "menu bar";
    QTest::newRow("About: Alt+O is OK") << "about" << int(Qt::Key_O) << alt << "accepted";
    QTest::newRow("New version: Alt+D is Download") << "new version" << int(Qt::Key_D) << alt << "accepted";
    QTest::newRow("New version: Alt+C is Close") << "new version" << int(Qt::Key_C) << alt << "rejected";
    QTest::newRow("remote: Alt+P pauses") << "remote" << int(Qt::Key_P) << alt << "paused";
    QTest::newRow("remote: Alt+B shows the borders") << "remote" << int(Qt::Key_B) << alt << "borders";
    QTest::newRow("remote: Alt+C closes the run") << "remote" << int(Qt::Key_C) << alt << "run closed";
}

void TestMainWindow::altLetters()
{
    QFETCH(QString, window);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, effect);
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    QWidget *target = &p.main;
    QDialog *dialog = nullptr;
    if (window == QStringLiteral("about")) {
        dialog = &p.about;
    } else if (window == QStringLiteral("new version")) {
        dialog = &p.newVersion;
        // The button is hidden unless a newer release was found, and the letter of a hidden button
        // does not work.
        p.newVersion.BtnOK->show();
    } else if (window == QStringLiteral("remote")) {
        // The remote panel is up only during a run, so one is started first. The branches for it
        // end the run again by closing the overlay, apart from the one where the key itself does
        // so.
        p.main.ButtonGoClick();
        target = &p.remote;
    }
    if (dialog) {
        // Neither Accepted (1) nor Rejected (0). The check below can then tell a result set by the
        // key from one that was there before.
        dialog->setResult(-1);
        dialog->show();
        target = dialog;
    }
    QTRY_VERIFY(QTest::qWaitForWindowExposed(target));
    // Menu and button letters act only in the active window, and on the offscreen platform no
    // window manager activates one.
    QApplication::setActiveWindow(target);
    QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // A button's letter presses it as a click of the mouse would, which takes a moment.

    if (effect == QStringLiteral("File menu") || effect == QStringLiteral("Help menu")) {
        QMenu *menu = effect == QStringLiteral("File menu") ? p.main.MenuFile : p.main.MenuHelp;
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(menu));
        menu->close();
    } else if (effect == QStringLiteral("menu bar")) {
        QTRY_COMPARE(p.main.menuBar()->activeAction(), p.main.MenuFile->menuAction());
    } else if (effect == QStringLiteral("font dialog")) {
        QTRY_COMPARE(p.dialogs.fontDialogs, 1);
    } else if (effect == QStringLiteral("run")) {
        QTRY_VERIFY(p.overlay.isVisible());
        p.overlay.close();
    } else if (effect == QStringLiteral("second file")) {
        // nextFile still holds the path from open() above, so the second file chosen here is the
        // same a.srt.
        QTRY_COMPARE(p.main.EditFile2->text(), p.dialogs.nextFile);
    } else if (effect == QStringLiteral("second font")) {
        QTRY_COMPARE(p.dialogs.secondFontDialogs, 1);
    } else if (effect == QStringLiteral("follow choice")) {
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(p.main.ComboFollow));
    } else if (effect == QStringLiteral("main closed")) {
        QTRY_VERIFY(!p.main.isVisible());
    } else if (effect == QStringLiteral("accepted") || effect == QStringLiteral("rejected")) {
        QTRY_VERIFY(!dialog->isVisible());
        QTRY_COMPARE(dialog->result(), effect == QStringLiteral("accepted") ? int(QDialog::Accepted) : int(QDialog::Rejected));
    } else if (effect == QStringLiteral("paused")) {
        // The button's text names what it would do next, so "&Play" means paused. The stopped cue
        // timer shows that the run itself has paused and not only the caption.
        QTRY_COMPARE(p.remote.FrameRC->SpeedButtonPause->text(), QStringLiteral("&Play"));
        QTRY_VERIFY(!p.main.run().cueTimer().isActive());
        p.overlay.close();
    } else if (effect == QStringLiteral("borders")) {
        QTRY_VERIFY(p.overlay.bordersShown());
        p.overlay.close();
    } else if (effect == QStringLiteral("run closed")) {
        QTRY_VERIFY(!p.overlay.isVisible());
        QTRY_VERIFY(p.main.isVisible());
    } else {
        // Catches a misspelt effect in the data, which would otherwise run through without any
        // check and count as passed.
        QFAIL(qPrintable(QStringLiteral("no such effect: ") + effect));
    }
}

void TestMainWindow::altLettersAreUnique()
{
    Program p;
    // The two font dialogs are not part of Program: they are made here only to have their letters
    // looked at along with the other windows'.
    FontDialog font(SubtitleFont{QStringLiteral("Tahoma"), 22, 1, false, false});
    SecondFontDialog secondFont{SecondFileSettings(), SubtitleFont()};
    p.newVersion.BtnOK->show();
    const QList<QWidget *> windows{&p.main, &p.about, &p.newVersion, &p.remote, &p.overlay, &font, &secondFont};
    for (QWidget *window : windows) {
        const QMultiMap<QString, QString> letters = altLettersOf(window);
        // Two windows may use the same letter, so each is compared with itself alone. The failure
        // text carries the window's title and the texts that clash.
        QVERIFY2(duplicates(letters).isEmpty(), qPrintable(window->windowTitle() + QStringLiteral(": ") + duplicates(letters)));
        for (QMenu *menu : window->findChildren<QMenu *>())
            QVERIFY2(duplicates(itemLettersOf(menu)).isEmpty(), qPrintable(menu->title() + QStringLiteral(": ")
                                                                        + duplicates(itemLettersOf(menu))));
    }
    // Without these three checks a helper that found no letters at all would let the loop above
    // pass, as an empty map has no duplicates.
    QVERIFY(altLettersOf(&p.main).contains(QStringLiteral("Alt+F")));
    QCOMPARE(altLettersOf(&p.main).value(QStringLiteral("Alt+F")), QStringLiteral("&File"));
    QCOMPARE(altLettersOf(&p.main).value(QStringLiteral("Alt+O")), QStringLiteral("F&ont"));

    // In the font dialog each letter takes the focus to its field.
    font.show();
    QVERIFY(QTest::qWaitForWindowExposed(&font));
    QApplication::setActiveWindow(&font);
    for (QLabel *label : font.findChildren<QLabel *>()) {
        if (!label->buddy())
            continue;
        const QKeySequence key = QKeySequence::mnemonic(label->text());
        QTest::keyClick(&font, Qt::Key(key[0].key()), Qt::AltModifier);
        // A field such as a font box or a number box can hand the focus to a line edit inside it.
        // The buddy then has no focus itself but contains the widget that has it.
        QVERIFY2(label->buddy()->hasFocus() || label->buddy()->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(label->text()));
    }
}

// The field has the focus and drops letters, yet Shift+P and Shift+G still have to work as
// commands. The unchanged "1" shows that the key was not typed, and the active cue timer that the
// run began.
void TestMainWindow::shortcutsActInTheStartField()
{
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    QApplication::setActiveWindow(&p.main);
    p.main.EditStart1->setFocus();
    QTest::keyClick(p.main.EditStart1, Qt::Key_P, Qt::ShiftModifier);
    QCOMPARE(p.dialogs.fontDialogs, 1);
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("1"));
    QTest::keyClick(p.main.EditStart1, Qt::Key_G, Qt::ShiftModifier);
    QVERIFY(p.main.run().cueTimer().isActive());
    QVERIFY(p.overlay.isVisible());
    p.overlay.close();
}

namespace {

// Labels and buttons whose text does not fit them, or whose text runs into
// another control beside them.
QStringList cutTexts(QWidget *window)
{
    // Collects one line for each control found, with the text and the measures, so that a failure
    // shows what has to be widened. An empty list means that nothing is cut.
    QStringList cut;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // Wrapped labels are skipped because their text takes as many lines as it needs, which a
        // measure of one line would report as too wide.
        if (label->window() != window || label->text().isEmpty() || label->wordWrap())
            continue;
        // Measured with the label's own alignment inside its contents, so the result is where the
        // text is drawn and not only how large it is. Text that is right-aligned and too long
        // sticks out on the left.
        const QRect text = label->fontMetrics().boundingRect(label->contentsRect(), int(label->alignment()),
                                                             label->text());
        if (!label->contentsRect().contains(text))
            cut << QStringLiteral("%1 (%2 in %3 x %4)").arg(label->text()).arg(text.width())
                       .arg(label->width()).arg(label->height());
        // Moved from the label's coordinates to the parent's, in which the geometry of the
        // siblings is given. Without this the intersection below would compare two different
        // origins.
        const QRect drawn = text.translated(label->pos());
        for (QWidget *sibling : label->parentWidget()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // Other labels are not counted as obstacles, nor are windows or hidden controls.
            // isVisibleTo() asks whether the sibling would be seen if the window were shown, so it
            // works for a window that has not been shown yet.
            if (sibling != label && !sibling->isWindow() && sibling->isVisibleTo(window)
                && !qobject_cast<QLabel *>(sibling) && sibling->geometry().intersects(drawn))
                cut << QStringLiteral("%1 runs into %2").arg(label->text(), QString::fromLatin1(sibling->metaObject()->className()));
        }
    }
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->window() != window)
            continue;
        QString text = button->text();
        // The & only marks the letter and is not drawn, so it must not be measured as part of the
        // width.
        text.remove(u'&');
        // The text, then the icon with 4 more pixels if there is one, then 6 in any case. A text
        // of 50 pixels with an icon of 16 needs 50 + 20 + 6 = 76.
        const int needed = button->fontMetrics().horizontalAdvance(text)
                           + (button->icon().isNull() ? 0 : button->iconSize().width() + 4) + 6;
        if (needed > button->width())
            cut << QStringLiteral("%1 (%2 in %3)").arg(button->text()).arg(needed).arg(button->width());
    }
    return cut;
}

} // namespace

void TestMainWindow::textsFitWithTheInstalledFonts()
{
    // The windows' fixed sizes were measured for these faces.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Tahoma"))).family(), QStringLiteral("Tahoma"));
    // QFontInfo names the face really used, so a missing font shows up here as another name. The
    // measures below would say little if a substitute had been drawn.
    QCOMPARE(QFontInfo(QFont(QStringLiteral("MS Sans Serif"))).family(), QStringLiteral("MS Sans Serif"));
    Program p;
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    // Gives the time label a text, as an empty label is passed over when the widths are checked.
    p.main.EditStart1->setText(QStringLiteral("3"));
    TFormSplash splash;
    p.newVersion.Label1->setText(QStringLiteral("A newer release is published: 201302"));
    for (QWidget *window : {static_cast<QWidget *>(&p.main), static_cast<QWidget *>(&p.about),
                            static_cast<QWidget *>(&splash), static_cast<QWidget *>(&p.newVersion),
                            static_cast<QWidget *>(&p.remote)}) {
        const QStringList cut = cutTexts(window);
        QVERIFY2(cut.isEmpty(), qPrintable(window->windowTitle() + QStringLiteral(": ") + cut.join(QStringLiteral("; "))));
    }
    // The start field's label ends before the field.
    QVERIFY(p.main.LabelStart1->x() + p.main.LabelStart1->fontMetrics().horizontalAdvance(p.main.LabelStart1->text())
            <= p.main.EditStart1->x());
}

void TestMainWindow::fontLabelNamesTheSubstitute()
{
    Program p;
    p.settings("[Font1]\r\nName=No Such Face Here\r\nSize=20\r\nCharset=204\r\n");
    p.main.LoadSettings();
    // Which face replaces a missing one depends on the machine, so it is asked for and not written
    // down. The check after it makes sure that a replacement took place, without which the rest
    // would prove nothing.
    const QString drawn = QFontInfo(p.main.LabelExmp1->font()).family();
    QVERIFY(drawn != QStringLiteral("No Such Face Here"));
    QCOMPARE(p.main.LabelFont1->text(),
             QStringLiteral("Font: No Such Face Here (shown in %1) / size: 20 / charset: Cyrillic").arg(drawn));
    // The dialog opens on the family that draws and says so; OK keeps that family.
    FontDialog dialog(p.main.FontDialog1);
    QCOMPARE(dialog.selected().name, drawn);
    bool noted = false;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        noted = noted || label->text().contains(QStringLiteral("No Such Face Here is not installed"));
    QVERIFY(noted);
    // Hands the dialog's selection back as if OK had been pressed. From then on the label has no
    // note and the settings hold the substitute's name: the missing name is given up at that
    // moment and not before.
    p.dialogs.nextFont = dialog.selected();
    p.main.ButtonFont1Click();
    QCOMPARE(p.main.LabelFont1->text(), QStringLiteral("Font: %1 / size: 20 / charset: Cyrillic").arg(drawn));
    p.main.SaveSettings();
    QVERIFY2(p.savedSettings().contains("[Font1]\r\nName=" + drawn.toUtf8() + "\r\n"), p.savedSettings().constData());

    // An installed face is its own: no note anywhere.
    p.settings("[Font1]\r\nName=Tahoma\r\nSize=22\r\n");
    p.main.LoadSettings();
    QCOMPARE(p.main.LabelFont1->text(), QStringLiteral("Font: Tahoma / size: 22 / charset: Windows Default"));
    QCOMPARE(FontDialog(p.main.FontDialog1).selected().name, QStringLiteral("Tahoma"));
}

void TestMainWindow::homePageWithoutABrowser()
{
    Program p;
    p.settings("[Addresses]\r\nHomePage=https://home.test/lite\r\n");
    // The window was built before the settings file was written, so it is handed the file again to
    // take up the address.
    p.main.setSettingsFile(SettingsFile(p.appDir.path(), p.userDir.path()));
    p.main.MenuHomepageClick();
    QCOMPARE(p.dialogs.opened, QStringList{QStringLiteral("https://home.test/lite")});
    QVERIFY(p.dialogs.errors.isEmpty());
    p.dialogs.browser = false;
    p.main.MenuHomepageClick();
    QCOMPARE(p.dialogs.errors.size(), 1);
    // The address stands on a line of its own at the end, where the user can copy it out of the
    // box.
    QVERIFY2(p.dialogs.errors[0].endsWith(QStringLiteral("\nhttps://home.test/lite")), qPrintable(p.dialogs.errors[0]));
}

// Each row lacks something a web address needs: the scheme is absent or not a web one, or the host
// is empty. The row without a host matters because its scheme alone would pass.
void TestMainWindow::pageAddressThatIsNoWebAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("a program") << "/usr/bin/xterm";
    QTest::newRow("a file: address") << "file:///bin/sh";
    QTest::newRow("another scheme") << "ftp://home.test/lite";
    QTest::newRow("no host") << "https:///lite";
    QTest::newRow("no scheme") << "www.quorvaline.com";
}

// The home page's address is checked as the downloads page's is: what is not a
// web address never reaches the browser's handler.
void TestMainWindow::pageAddressThatIsNoWebAddress()
{
    QFETCH(QString, address);
    Program p;
    p.settings("[Addresses]\r\nHomePage=" + address.toUtf8() + "\r\n");
    p.main.setSettingsFile(SettingsFile(p.appDir.path(), p.userDir.path()));
    p.main.MenuHomepageClick();
    // The refusal comes before the dialogs are asked to open anything. The box quotes the address
    // just as the settings file has it, so the user can find the line to correct.
    QCOMPARE(p.dialogs.opened, QStringList());
    QCOMPARE(p.dialogs.errors, QStringList{QStringLiteral("The home page's address is not a web address:\n") + address});
}

void TestMainWindow::xdgOpenThatFailsIsReported_data()
{
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("reported");
    QTest::addColumn<bool>("helpFile"); // the guide (F1) rather than a web address
    QTest::newRow("a browser opened it") << 0 << false << false;
    QTest::newRow("no method available") << 3 << true << false;
    QTest::newRow("the action failed") << 4 << true << false;
    QTest::newRow("help: a browser opened it") << 0 << false << true;
    QTest::newRow("help: no method available") << 3 << true << true;
}

void TestMainWindow::xdgOpenThatFailsIsReported()
{
    QFETCH(int, exitCode);
    QFETCH(bool, reported);
    QFETCH(bool, helpFile);
    // The real dialogs, with an xdg-open of our own first on the path.
    struct Recording : UserDialogs
    {
        // Only the error box is replaced. Opening pages and the help file runs the real code of
        // UserDialogs, which reports a failure through this virtual function.
        void error(QWidget *, const QString &text) override { errors << text; }
        QStringList errors;
    } dialogs;
    QTemporaryDir bin;
    const QString log = bin.filePath(QStringLiteral("opened"));
    QFile script(bin.filePath(QStringLiteral("xdg-open")));
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes its first argument to the log and ends with the row's code. The log
    // therefore tells both that it was started and what it was given.
    script.write(QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\nexit %2\n").arg(log).arg(exitCode).toUtf8());
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder is put in front, so this xdg-open is found before one installed on the machine,
    // while the rest of the path still serves.
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    QWidget owner;
    const QString target = helpFile ? bin.filePath(QStringLiteral("guide/index.html"))
                                    : QStringLiteral("https://home.test/lite");
    const bool started =
        helpFile ? dialogs.openHelpFile(&owner, target) : dialogs.openWebPage(&owner, QStringLiteral("home page"), target);
    // Put back before the first check that could leave the test, since the environment belongs to
    // the process and later tests would inherit the changed path.
    qputenv("PATH", path);
    // True means only that the process was started. How it ended is learned later, from its exit
    // code, which is why the failures below are waited for and not read from this value.
    QVERIFY(started);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(log), 20000);
    if (reported) {
        QTRY_COMPARE_WITH_TIMEOUT(dialogs.errors.size(), 1, 20000);
        QVERIFY2(dialogs.errors[0].endsWith(u'\n' + target), qPrintable(dialogs.errors[0]));
    } else {
        // Exited: its process is gone, and nothing was said.
        QTRY_VERIFY_WITH_TIMEOUT(owner.findChildren<QProcess *>().isEmpty(), 20000);
        QVERIFY(dialogs.errors.isEmpty());
    }
    QFile opened(log);
    QVERIFY(opened.open(QIODevice::ReadOnly));
    // Read only after the process has ended, so the log is complete. The guide is passed as a file
    // URL and a web page as it was given; trimmed() takes off the line feed that echo adds.
    QCOMPARE(opened.readAll().trimmed(), (helpFile ? QUrl::fromLocalFile(target).toString() : target).toUtf8());
}

void TestMainWindow::errorBoxTextCanBeCopied()
{
    QString title, text;
    Qt::TextInteractionFlags flags;
    // error() does not return until the box is closed, so the box has to be examined from inside
    // its event loop. A timer of 0 ms fires as soon as that loop runs, copies what is wanted and
    // then accepts the box, which lets error() return.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        title = box->windowTitle();
        text = box->text();
        flags = box->textInteractionFlags();
        box->accept();
    });
    UserDialogs().error(nullptr, QStringLiteral("No program to open web pages was found.\nhttps://home.test/"));
    QCOMPARE(title, QStringLiteral("Error"));
    QVERIFY(text.endsWith(QStringLiteral("https://home.test/")));
    QVERIFY(flags.testFlag(Qt::TextSelectableByMouse));
}

void TestMainWindow::openingGoodAndBadFiles()
{
    Program p;
    const QString good = p.file(QStringLiteral("good.srt"), cues(3));
    p.open(good);
    QCOMPARE(p.main.EditFile1->text(), good);
    QCOMPARE(p.main.EditFile1->toolTip(), good);
    QVERIFY(p.main.ButtonGo->isEnabled());
    QVERIFY(p.main.MenuGo->isEnabled());

    // The length is given because the data contains a zero byte, at which a plain C string would
    // end. The literal is split so that the digit 1 is not read as part of the hexadecimal escape
    // before it.
    const QString bad = p.file(QStringLiteral("bad.srt"), QByteArray("\xff\xfe" "1\0", 4));
    p.open(bad);
    QCOMPARE(p.dialogs.errors, QStringList{"File load error or unsupported file format\n" + bad
                                           + ": looks like UTF-16 text: save it as UTF-8"});
    // A failed open empties the file field and turns Go off, though the list read before stays in
    // memory. The field and the buttons, not the list, say whether there is a file to run.
    QCOMPARE(p.main.EditFile1->text(), QString());
    QVERIFY(!p.main.ButtonGo->isEnabled());
    QVERIFY(!p.main.MenuGo->isEnabled());
    QVERIFY(p.main.EditStart1->isEnabled()); // the list is still there
    QCOMPARE(p.main.Cnt1, quint16(3));

    p.dialogs.nextFile.clear(); // cancelled
    p.main.ButtonFile1Click();
    QCOMPARE(p.dialogs.errors.size(), 1);

    // Accepted by the reader but without a cue: a failed open, not the old cues
    // under a new name.
    p.open(good);
    // Opened after the good file again, so that old cues are in memory which could wrongly be
    // taken for the content of this one.
    const QString noCue = p.file(QStringLiteral("nocue.srt"), "just words, no numbers\n");
    p.open(noCue);
    QCOMPARE(p.dialogs.errors.size(), 2);
    QCOMPARE(p.dialogs.errors.last(), "File load error or unsupported file format\n" + noCue + ": no subtitles found");
    QCOMPARE(p.main.EditFile1->text(), QString());
    QVERIFY(!p.main.ButtonGo->isEnabled());
    QVERIFY(!p.main.MenuGo->isEnabled());
}

void TestMainWindow::reopeningTheSamePath()
{
    Program p;
    const QString path = p.file(QStringLiteral("a.srt"), cues(5));
    p.open(path);
    p.main.EditStart1->setText(QStringLiteral("5"));
    // The same path with 2 cues in place of 5. The file field is set to the text it already has,
    // for which QLineEdit sends no textChanged, and the check of the start number hangs on that
    // signal.
    p.file(QStringLiteral("a.srt"), cues(2));
    p.open(path);
    QCOMPARE(p.main.Cnt1, quint16(2));
    // The file field did not change, so the start number was not clamped again.
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("5"));
}

void TestMainWindow::startNumberAfterOpening_data()
{
    // Opened in turn after a.srt, whose run got to cue 150.
    QTest::addColumn<QStringList>("opens");
    // What the start field and its time show after the last file in the row. A number is carried
    // on only if the file opened is the one that was opened just before it.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("time");

    // cues(500): cue i at 2i seconds, cue 150 at 00:05:00.
    QTest::newRow("another film starts from 0") << QStringList{"b.srt"} << "0" << "00:00:00";
    QTest::newRow("the same film goes on") << QStringList{"a.srt"} << "150" << "00:05:00";
    QTest::newRow("the same film through a link") << QStringList{"link to a.srt"} << "150" << "00:05:00";
    // Although a.srt was at cue 150 earlier, b.srt came in between. Only the latest film is
    // remembered, so its number has already been replaced by 0.
    QTest::newRow("back to the first film") << QStringList{"b.srt", "a.srt"} << "0" << "00:00:00";
    QTest::newRow("another film after a failed open") << QStringList{"gone.srt", "b.srt"} << "0" << "00:00:00";
    // The failed open emptied the field; an emptied field takes 1.
    QTest::newRow("the same film after a failed open") << QStringList{"gone.srt", "a.srt"} << "1" << "00:00:02";
}

void TestMainWindow::startNumberAfterOpening()
{
    QFETCH(QStringList, opens);
    Program p;
    const QString a = p.file(QStringLiteral("a.srt"), cues(500));
    p.file(QStringLiteral("b.srt"), cues(500));
    // A symbolic link to the same file under another name. It shows that films are compared by the
    // file they lead to and not by the path as written.
    QVERIFY(QFile::link(a, QDir(p.appDir.path()).filePath(QStringLiteral("link to a.srt"))));
    p.main.show();
    p.open(a);
    // The first film opened: the field as it was.
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("1"));
    // Stands for the cue at which a run ended; no run is needed, since the field is where that
    // number is kept.
    p.main.EditStart1->setText(QStringLiteral("150"));
    for (const QString &name : opens)
        p.open(QDir(p.appDir.path()).filePath(name));
    // QTEST compares with the column of that name in the current row, which is why these columns
    // are not fetched above.
    QTEST(p.main.EditStart1->text(), "field");
    QTEST(p.main.LabelTime1->text(), "time");
    QVERIFY(p.main.ButtonGo->isEnabled());
    QVERIFY(p.main.EditStart1->isEnabled());
}

void TestMainWindow::failedOpenEmptiesTheStartField_data()
{
    QTest::addColumn<QString>("from");  // "dialog" or "settings" (the recorded file at start-up)
    QTest::addColumn<QString>("name");  // the file that fails, made as kind says
    QTest::addColumn<QString>("kind");  // "none", "UTF-16", "no cue", "folder"

    QTest::newRow("missing") << "dialog" << "gone.srt" << "none";
    QTest::newRow("UTF-16") << "dialog" << "utf16.srt" << "UTF-16";
    QTest::newRow("no cue") << "dialog" << "nocue.srt" << "no cue";
    QTest::newRow("a folder") << "dialog" << "folder.srt" << "folder";
    QTest::newRow("recorded, missing") << "settings" << "gone.srt" << "none";
    QTest::newRow("recorded, UTF-16") << "settings" << "utf16.srt" << "UTF-16";
}

void TestMainWindow::failedOpenEmptiesTheStartField()
{
    QFETCH(QString, from);
    QFETCH(QString, name);
    QFETCH(QString, kind);
    Program p;
    const QString bad = QDir(p.appDir.path()).filePath(name);
    // "none" has no branch here: the path is simply never created. For the other kinds something
    // is made at the path that exists and still cannot be opened as subtitles.
    if (kind == QLatin1String("UTF-16"))
        p.file(name, QByteArray("\xff\xfe" "1\0", 4));
    else if (kind == QLatin1String("no cue"))
        p.file(name, "just words, no numbers\n");
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir(p.appDir.path()).mkdir(name));
    // Done before the first show() in every row. A list and a start number are then present in
    // both ways of failing, and the checks at the end can tell what is emptied from what is kept.
    p.open(p.file(QStringLiteral("a.srt"), cues(500)));
    p.main.EditStart1->setText(QStringLiteral("150"));
    QCOMPARE(p.main.LabelTime1->text(), QStringLiteral("00:05:00"));
    if (from == QLatin1String("settings")) {
        p.settings("[File1]\nName=" + bad.toUtf8() + "\n");
        // The first showing reads the settings and opens the file recorded there, which fails. The
        // result has to be the same as after a failed choice in the dialog.
        p.main.show();
    } else {
        p.main.show();
        p.open(bad);
    }
    QCOMPARE(p.dialogs.errors.size(), 1);
    QCOMPARE(p.main.EditFile1->text(), QString());
    QCOMPARE(p.main.EditStart1->text(), QString());
    QCOMPARE(p.main.LabelTime1->text(), QString());
    QVERIFY(!p.main.ButtonGo->isEnabled());
    QVERIFY(!p.main.MenuGo->isEnabled());
    QCOMPARE(p.main.Cnt1, quint16(500)); // the list is still there
}

void TestMainWindow::fontChoiceRedecodes()
{
    // An installed face, so that the label names no substitute.
    Program p;
    p.dialogs.nextFont = SubtitleFont{QStringLiteral("Tahoma"), 22, 204, false, false};
    p.main.ButtonFont1Click(); // no list: only the label and the preview change
    QCOMPARE(p.main.LabelFont1->text(), QStringLiteral("Font: Tahoma / size: 22 / charset: Cyrillic"));
    QCOMPARE(p.main.LabelExmp1->font().family(), QStringLiteral("Tahoma"));
    // Size 22 becomes 29 pixels, as 22 points do at 96 dots to the inch: 22 x 96 / 72 = 29.3.
    QCOMPARE(p.main.LabelExmp1->font().pixelSize(), 29);

    p.dialogs.nextFont = SubtitleFont{QStringLiteral("Tahoma"), 22, 0, true, false};
    p.main.ButtonFont1Click();
    // The bytes C0 C1 C2 stand for different letters in each charset. With charset 0 they give the
    // Western letters U+00C0 to U+00C2.
    p.open(p.file(QStringLiteral("cp1251.srt"), "1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\xc2\n"));
    QCOMPARE(p.main.Subt1[0].Text, QStringLiteral("\u00c0\u00c1\u00c2"));
    p.dialogs.nextFont = SubtitleFont{QStringLiteral("Tahoma"), 18, 204, false, true};
    p.main.ButtonFont1Click();
    // The same three bytes read as Cyrillic, U+0410 to U+0412. The file was not opened again by
    // the test: choosing a font with another charset is enough to have the cues decoded anew.
    QCOMPARE(p.main.Subt1[0].Text, QStringLiteral("\u0410\u0411\u0412"));
    QCOMPARE(p.main.LabelFont1->text(), QStringLiteral("Font: Tahoma / size: 18 / charset: Cyrillic"));
    QVERIFY(p.main.LabelExmp1->font().italic());
    // QRect::right() is the left edge plus the width minus 1, here 252 + 101 - 1 = 352. The label
    // changes its width with its text and grows to the left.
    QCOMPARE(p.main.LabelFont1->geometry().right(), 252 + 101 - 1); // right edge kept

    // Cancelling changes nothing.
    p.dialogs.nextFont.reset();
    p.main.ButtonFont1Click();
    // Size 18 is that of the last font accepted, so the cancelled dialog has not overwritten it.
    QCOMPARE(p.main.FontDialog1.size, 18);
}

void TestMainWindow::settingsAtStartup()
{
    {
        Program p; // first run
        p.main.show();
        QCOMPARE(p.main.LabelFont1->text(), QStringLiteral("Font: Tahoma / size: 22 / charset: Windows Default"));
        QCOMPARE(p.main.EditFile1->text(), QString());
        QVERIFY(!p.main.ButtonGo->isEnabled());
        QCOMPARE(p.main.PreviewFont, SubtitleFont());
        QVERIFY(p.main.isEnabled());
    }
    {
        Program p;
        // Cyrillic bytes with a recorded charset of 204. They come out right only if the font's
        // charset is known before the recorded file is decoded, so this also checks the order in
        // which the settings are used.
        const QString path = p.file(QStringLiteral("rec.srt"), "1\n00:00:03,000 --> 00:00:04,000\n\xc0\xc1\n");
        p.settings("[Position]\nLeft=20\nTop=30\n[File1]\nName=" + path.toUtf8()
                   + "\n[Font1]\nCharset=204\nBold=1\nItalic=0\n");
        p.main.show();
        QCOMPARE(p.main.EditFile1->text(), path);
        QVERIFY(p.main.ButtonGo->isEnabled());
        QCOMPARE(p.main.Subt1[0].Text, QStringLiteral("\u0410\u0411"));
        QVERIFY(p.main.PreviewFont.bold);
        QVERIFY(!p.main.PreviewFont.italic);
        QCOMPARE(p.main.frameGeometry().topLeft(), QPoint(20, 30));
        QVERIFY(p.dialogs.errors.isEmpty());
        // Showing the window again after a run reads nothing again.
        p.settings("[File1]\nName=\n");
        // Imitates a run without starting one: the band is up while the main window hides and
        // shows again. The settings now name no file, so a second reading would empty the field.
        p.overlay.show();
        p.main.hide();
        p.main.show();
        QCOMPARE(p.main.EditFile1->text(), path);
        p.overlay.hide();
    }
}

// The drop-down and the File menu offer the same entries, the own clock
// first; the choice is read with the settings and written back; Go with the own
// clock runs as it always did.
void TestMainWindow::followChoiceKeptWithTheSettings()
{
    // Kept outside the blocks because the Program and its folder are gone at the end of each.
    QString saved;
    {
        Program p;
        p.main.show();
        QCOMPARE(p.main.ComboFollow->itemText(0), QStringLiteral("Own clock"));
        QCOMPARE(p.main.ComboFollow->currentIndex(), 0);
        // The menu and the drop-down are compared entry by entry and in order, since the same
        // index has to mean the same choice in both.
        QCOMPARE(p.main.ComboFollow->count(), p.main.MenuFollow->actions().size());
        for (int i = 0; i < p.main.ComboFollow->count(); ++i)
            QCOMPARE(p.main.MenuFollow->actions().at(i)->text(), p.main.ComboFollow->itemText(i));
        QVERIFY(p.main.MenuFollow->actions().at(0)->isChecked());
        p.open(p.file(QStringLiteral("a.srt"), cues(3)));
        p.main.ButtonGoClick();
        QVERIFY(p.overlay.isVisible());
        QVERIFY(!p.main.run().following());
        p.overlay.close();
        QTRY_VERIFY(p.main.isVisible());
        p.main.close();
        // A choice that was never made is not written: the section stays out of the file as long
        // as it holds nothing but the default.
        QVERIFY2(!p.savedSettings().contains("[Follow]"), p.savedSettings().constData());
    }
    {
        Program p;
        p.settings("[Follow]\r\nPlayer=quorvaline-test-player\r\n");
        p.main.show();
        // Not running: offered all the same, and chosen.
        const int chosen = p.main.ComboFollow->currentIndex();
        QCOMPARE(p.main.ComboFollow->itemText(chosen), QStringLiteral("quorvaline-test-player (not running)"));
        QVERIFY(p.main.MenuFollow->actions().at(chosen)->isChecked());
        // A player that is named but not running still counts as chosen, so the setting is not
        // lost because the player was started late.
        QVERIFY(p.main.follow().following());
        // Chosen in the menu: the own clock again, in the drop-down too.
        p.main.MenuFollow->actions().at(0)->trigger();
        QTRY_COMPARE(p.main.ComboFollow->currentIndex(), 0);
        QVERIFY(!p.main.follow().following());
        p.main.close();
        // The section is in the file already, so going back to the own clock empties its value and
        // does not remove the line.
        QVERIFY2(p.savedSettings().contains("[Follow]\r\nPlayer=\r\n"), p.savedSettings().constData());
        // And a player again.
        p.main.show();
        p.main.follow().setChoice(QStringLiteral("vlc"), QString());
        // Compared with the entry's own label and not with a fixed text, because the label also
        // tells whether the player is running, which may differ from machine to machine.
        QCOMPARE(p.main.ComboFollow->itemText(p.main.ComboFollow->currentIndex()),
                 p.main.follow().entries().at(p.main.follow().chosenIndex()).label);
        p.main.close();
        saved = QString::fromUtf8(p.savedSettings());
    }
    QVERIFY2(saved.contains(QStringLiteral("[Follow]\r\nPlayer=vlc\r\n")), qPrintable(saved));
}

// Following mpv through its socket (no bus needed) while it plays a film with
// several subtitles beside it: the one the user opens through the dialog, not
// the one offered, is remembered with the settings and offered first the next
// time the film is followed.
void TestMainWindow::subtitleOpenedBesideTheFilmIsOfferedFirst()
{
    // Belongs to the test and not to a Program, so the film, its subtitles and the socket are the
    // same for both blocks below.
    QTemporaryDir films;
    QVERIFY(films.isValid());
    const QDir folder(films.path());
    const QString film = folder.filePath(QStringLiteral("Film.mkv"));
    QStringList beside;
    for (const QString &name : {QStringLiteral("Film.mkv"), QStringLiteral("Film.en.srt"), QStringLiteral("Film.fr.srt"),
                                QStringLiteral("Film.srt")}) {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(cues(3));
        // Holds the subtitles only, in the order en, fr and the plain one. The film's name is left
        // out so that it can never be picked as the other subtitle.
        if (name.endsWith(QLatin1String(".srt")))
            beside << f.fileName();
    }
    const QString socket = folder.filePath(QStringLiteral("mpv.socket"));
    FilmSayingMpv mpv(socket, film);

    QByteArray saved;
    QString chosen;
    {
        Program p;
        p.settings("[Follow]\r\nMpvSocket=" + socket.toUtf8() + "\r\n");
        p.main.show();
        // No file chosen yet: the first candidate is opened as the film comes.
        QTRY_VERIFY(!p.main.EditFile1->text().isEmpty());
        const QString offered = p.main.EditFile1->text();
        QVERIFY2(beside.contains(offered), qPrintable(offered));
        // The user opens another one; the dialog started beside the film.
        chosen = beside.at((beside.indexOf(offered) + 1) % beside.size());
        p.open(chosen);
        QCOMPARE(p.dialogs.openedIn, films.path());
        QCOMPARE(p.main.EditFile1->text(), chosen);
        p.main.close();
        saved = p.savedSettings();
        // The choice has to be in the file that the next block starts from, or that block would
        // only repeat the first offer.
        QVERIFY2(saved.contains("[SubtitleBeside]\r\nChoice1="), saved.constData());
    }
    {
        // The next time, with no file in the field: the one chosen comes first.
        Program p;
        const QByteArray key = "[File1]\r\nName=";
        const qsizetype at = saved.indexOf(key);
        QVERIFY2(at >= 0, saved.constData());
        const qsizetype name = at + key.size();
        // Cuts out the text between "Name=" and the end of its line and leaves the line itself.
        // With the recorded file still named, it would be opened at start-up and the offer for the
        // film would never be seen.
        saved.remove(name, saved.indexOf("\r\n", name) - name);
        p.settings(saved);
        p.main.show();
        QTRY_VERIFY(!p.main.EditFile1->text().isEmpty());
        QCOMPARE(p.main.EditFile1->text(), chosen);
        QVERIFY(p.dialogs.errors.isEmpty());
    }
}

void TestMainWindow::failedRecordedFileIsForgotten()
{
    Program p;
    const QString gone = QDir(p.appDir.path()).filePath(QStringLiteral("gone.srt"));
    p.settings("[File1]\nName=" + gone.toUtf8() + "\n");
    // The box is not hidden behind the splash, which still stands at start-up.
    QPointer<QWidget> splash = new QWidget;
    splash->show();
    p.main.setSplash(splash);
    // Starts as true, so the test also fails if the hook is never called.
    bool splashShownAtError = true;
    // A real box with the main window as parent is shown without waiting, and the splash is looked
    // at while the box is up. The fake alone shows nothing before which the splash could step
    // aside.
    p.dialogs.onError = [&] {
        // The box as the program's own dialogs put it up.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QString(), QMessageBox::Ok, &p.main);
        box.show();
        splashShownAtError = splash && splash->isVisible();
    };
    p.main.show();
    QVERIFY(!splashShownAtError);
    QCOMPARE(p.dialogs.errors, QStringList{"Primary file load error or unsupported file format\n" + gone + ": missing"});
    QCOMPARE(p.main.EditFile1->text(), QString());
    QVERIFY(!p.main.ButtonGo->isEnabled());
    p.main.close();
    // New lines end as the file's own lines do.
    QVERIFY(p.savedSettings().contains("[File1]\nName=\n"));
    QVERIFY(p.savedSettings().contains("Charset=1\n"));
}

void TestMainWindow::unreadableSettingsAreKept()
{
    Program p;
    const QString path = QDir(p.appDir.path()).filePath(SettingsFile::fileName());
    // A folder of that name takes the file's place, which makes reading and writing fail on any
    // machine and for any user.
    QVERIFY(QDir().mkdir(path)); // exists, and cannot be read as a file
    p.main.show();
    // Nothing is said at start-up. The failure is reported when the window closes and the settings
    // would be saved, and the thing at that path is left as it is.
    QVERIFY(p.dialogs.errors.isEmpty());
    p.main.close();
    QCOMPARE(p.dialogs.errors.size(), 1);
    QVERIFY2(p.dialogs.errors[0].startsWith("The settings could not be saved.\n\n" + path + ": cannot be read ("),
             qPrintable(p.dialogs.errors[0]));
    QVERIFY(QFileInfo(path).isDir());
}

void TestMainWindow::placeOnNoScreenIsCentred()
{
    Program p;
    p.settings("[Position]\nLeft=-2000\nTop=30\n");
    p.main.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QSize outer = p.main.frameGeometry().size();
    // Left = -2000 puts the window outside the screen. Both coordinates are then given up, also
    // the usable Top = 30, and the window is centred. CentredLeft() serves for the height as well,
    // as the sum is the same.
    QCOMPARE(p.main.frameGeometry().topLeft(),
             QPoint(CentredLeft(screen.width(), outer.width()), CentredLeft(screen.height(), outer.height())));
}

void TestMainWindow::goRunsAndReturns()
{
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.EditStart1->setText(QStringLiteral("2"));
    p.main.ButtonGoClick();
    QVERIFY(!p.main.isVisible());
    QVERIFY(p.overlay.isVisible());
    QVERIFY(p.remote.isVisible());
    // The offscreen screen is 800 by 800. The band takes its whole width and the lowest 222
    // pixels, so it starts at 800 - 222 = 578.
    QCOMPARE(p.overlay.outerGeometry(), QRect(0, 800 - 222, 800, 222));
    QCOMPARE(p.overlay.backgroundColour(), QColor(Qt::black));
    QVERIFY(p.overlay.FrameView->subtitleBottomAligned());
    QCOMPARE(p.overlay.FrameView->LabelSubt->font().pixelSize(), 29);
    QCOMPARE(p.remote.pos(), QPoint(25, 800 - 180));
    // One hold of the screen and one taking of the keys for each run. The releases at the end of
    // this test have to match them one to one.
    QCOMPARE(p.screen.holds, 1);
    QCOMPARE(p.keys.takes, 1);

    p.clock.ms += 100;
    // Called by hand after the clock was moved. The test does not run the event loop here, so the
    // cue timer itself does not fire in between.
    p.main.Timer1Timer();
    QCOMPARE(p.overlay.FrameView->LabelSubt->text(), QStringLiteral("cue 2"));
    QVERIFY2(p.overlay.windowTitle().endsWith(QStringLiteral("a.srt  < Subtitle: #2  Time: 00:00:04 >")),
             qPrintable(p.overlay.windowTitle()));
    p.clock.ms += 1000;
    p.main.Timer1Timer();
    // 1.1 s after Go the run is still short of cue 3, which starts at 6 s, so the field stays at
    // 2.
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("2"));

    QTest::mouseClick(p.remote.FrameRC->SpeedButtonClose, Qt::LeftButton);
    QVERIFY(p.main.isVisible());
    QVERIFY(p.main.isEnabled());
    QVERIFY(!p.overlay.isVisible());
    QVERIFY(!p.main.run().cueTimer().isActive());
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("2"));
    QCOMPARE(p.main.LabelTime1->text(), QStringLiteral("00:00:04"));
    QCOMPARE(p.screen.releases, 1);
    QCOMPARE(p.keys.releases, 1);
    QVERIFY(!p.screen.held);
}

void TestMainWindow::startNumberAfterARun_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("ms"); // how long the run goes on
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("time");

    // cues(3): cue i from 2i s to 2i s + 0.5 s; Go at cue n starts 0.432 s into it.
    QTest::newRow("nothing passed: the field as typed") << "02" << 0 << "02" << "00:00:04";
    QTest::newRow("the first cue passed") << "1" << 300 << "1" << "00:00:02";
    // The run starts at 2.432 s, so 2.4 s later it is at 4.832 s: past the end of cue 2 at 4.5 s
    // and before cue 3 at 6 s. After 5 s it is at 7.432 s, past the last cue, and the field keeps
    // the last number, 3.
    QTest::newRow("two cues passed") << "1" << 2400 << "2" << "00:00:04";
    QTest::newRow("the list run out") << "1" << 5000 << "3" << "00:00:06";
}

void TestMainWindow::startNumberAfterARun()
{
    QFETCH(QString, start);
    QFETCH(int, ms);
    QFETCH(QString, field);
    QFETCH(QString, time);
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.EditStart1->setText(start);
    p.main.ButtonGoClick();
    QVERIFY(!p.main.isEnabled());
    // Goes on tick by tick and not in one jump, as in a real run, so that each cue is shown and
    // passed in turn. With ms = 0 the body does not run at all, and the text "02" comes back as it
    // was typed.
    for (int t = 0; t < ms; t += PlaybackEngine::TickInterval) {
        p.clock.ms += PlaybackEngine::TickInterval;
        p.main.Timer1Timer();
    }
    p.overlay.close();
    QVERIFY(p.main.isVisible());
    QVERIFY(p.main.isEnabled());
    QCOMPARE(p.main.EditStart1->text(), field);
    QCOMPARE(p.main.LabelTime1->text(), time);
    QVERIFY(p.dialogs.errors.isEmpty());
}

void TestMainWindow::returnReadsNothingAgain_data()
{
    // Whether the overlay is hidden and the tick stopped before the return is called, or the
    // overlay's own closing starts the return.
    QTest::addColumn<bool>("bandGoneFirst");
    QTest::newRow("the band still up at the return") << false;
    QTest::newRow("the band gone before the return") << true;
}

void TestMainWindow::returnReadsNothingAgain()
{
    QFETCH(bool, bandGoneFirst);
    Program p;
    const QString first = p.file(QStringLiteral("a.srt"), cues(3));
    p.settings("[File1]\nName=" + first.toUtf8() + "\n");
    p.main.show();
    QCOMPARE(p.main.Cnt1, quint16(3));
    p.main.ButtonGoClick();
    // The file comes to name another subtitle file and a run key that cannot be read.
    const QString second = p.file(QStringLiteral("b.srt"), cues(5));
    // If the return read the settings again, two things would show: b.srt with its 5 cues would be
    // loaded, and the unusable key would bring a warning. The checks below look for both.
    p.settings("[File1]\nName=" + second.toUtf8() + "\n[Hotkeys]\nClose=Ctrl+Alt+Foo\n");
    if (bandGoneFirst) {
        // The band is hidden directly, so its close handling does not run. The two steps after it
        // end the run by hand: first the tick, then the return.
        p.overlay.hide();
        p.main.run().StopCueTick();
        p.main.run().ReturnFromRun();
    } else {
        p.overlay.close();
    }
    QVERIFY(p.main.isVisible());
    QVERIFY(p.main.isEnabled());
    QCOMPARE(p.main.EditFile1->text(), first);
    QCOMPARE(p.main.Cnt1, quint16(3));
    QVERIFY(p.dialogs.notes.isEmpty());
    QCOMPARE(p.screen.releases, 1);
    QCOMPARE(p.keys.releases, 1);
}

void TestMainWindow::goWithTextThatIsNoNumber()
{
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    // setText() goes round the key filter, which would not let a letter through. The text stays as
    // it is and is reported at once, then a second time when Go is pressed.
    p.main.EditStart1->setText(QStringLiteral("x"));
    QCOMPARE(p.dialogs.errors, QStringList{"'x' is not a valid integer value"});
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("x"));
    p.main.ButtonGoClick();
    QCOMPARE(p.dialogs.errors.size(), 2);
    QVERIFY(p.main.isVisible());
    QVERIFY(p.main.isEnabled());
    // The number is checked before anything of the run starts: the window is neither hidden nor
    // disabled, and there is nothing to undo.
    QVERIFY(!p.main.run().cueTimer().isActive());
    QVERIFY(!p.overlay.isVisible());
}

void TestMainWindow::closeWhileHiddenEndsTheRun()
{
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.ButtonGoClick();
    p.overlay.FrameViewPauseClick(); // paused
    QVERIFY(!p.main.run().cueTimer().isActive());
    QVERIFY(p.main.run().RunPaused());
    // close() returns false when the close event is refused. The main window is hidden during a
    // run, so a request to close it, as at the end of a session, ends the run and brings the
    // window back.
    QVERIFY(!p.main.close()); // refused: the run ends instead
    QVERIFY(p.main.isVisible());
    QVERIFY(!p.overlay.isVisible());
    QVERIFY(!p.main.run().RunPaused());
    // The pause belonged to the run that ended. The caption is reset with it, so that the next run
    // does not start with a button that says Play.
    QCOMPARE(p.remote.FrameRC->SpeedButtonPause->text(), QStringLiteral("&Pause"));
    QVERIFY(p.savedSettings().isEmpty()); // nothing saved: the program goes on
    QVERIFY(p.main.close());
    QVERIFY(!p.savedSettings().isEmpty());
}

void TestMainWindow::fadeInTakesEighteenTicks()
{
    Program p;
    QCOMPARE(p.main.windowOpacity(), 0.0);
    p.main.Timer5->start();
    // Each tick adds 15: after 17 ticks the value is 17 x 15 = 255, fully opaque. The timer is
    // still active then and stops only at tick 18, which finds nothing left to add.
    for (int tick = 1; tick <= 17; ++tick) {
        p.main.Timer5Timer();
        QCOMPARE(p.main.alpha(), 15 * tick);
        QVERIFY(p.main.Timer5->isActive());
    }
    p.main.Timer5Timer();
    QVERIFY(!p.main.Timer5->isActive());
    QCOMPARE(p.main.windowOpacity(), 1.0);
}

void TestMainWindow::handOverFromTheSplash()
{
    Program p;
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.EditStart1->setText(QStringLiteral("3"));
    QPointer<QWidget> splash = new QWidget;
    splash->show();
    p.main.setSplash(splash);
    p.main.show();
    // Called directly, since nothing activates a window for certain on the offscreen platform. The
    // first activation takes over from the splash and sets the start number back to 1, whatever
    // was typed before.
    p.main.FormActivate();
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("1"));
    QCOMPARE(p.main.LabelTime1->text(), QStringLiteral("00:00:02"));
    QVERIFY(p.main.isEnabled());
    QVERIFY(p.main.alpha() > 0); // faded in during the hold
    // The splash is deleted with deleteLater(), which waits for an event loop. This sends those
    // deletions at once, so that the QPointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(splash.isNull());
    // Later activations leave the start number alone.
    p.main.EditStart1->setText(QStringLiteral("2"));
    p.main.FormActivate();
    QCOMPARE(p.main.EditStart1->text(), QStringLiteral("2"));
}

void TestMainWindow::missingHelpFileIsReported()
{
    Program p;
    p.main.AppDir = p.appDir.path() + QLatin1Char('/'); // the build folder has the guide
    // Catches file addresses, so a guide opened in spite of the wrong folder would be noticed here
    // and would not start a program.
    UrlCatcher files(QStringLiteral("file"));
    p.main.MenuHlpClick();
    QVERIFY(files.opened.isEmpty());
    QCOMPARE(p.dialogs.errors.size(), 1);
    QVERIFY(p.dialogs.errors[0].contains(QStringLiteral("Quorvaline.chm")));
}

void TestMainWindow::helpOpensTheInstalledGuide()
{
    Program p;
    const QString guide = p.installGuide();
    p.main.show();
    p.main.FormActivate(); // into the always-on-top band
    QVERIFY(p.main.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    UrlCatcher files(QStringLiteral("file"));
    p.main.MenuHlpClick();
    QCOMPARE(files.opened, QList<QUrl>{QUrl::fromLocalFile(guide)});
    QVERIFY(p.dialogs.errors.isEmpty());
    QVERIFY(!p.main.windowFlags().testFlag(Qt::WindowStaysOnTopHint)); // the browser can come in front
}

void TestMainWindow::helpWithNoViewerIsReported()
{
    Program p;
    const QString guide = p.installGuide();
    p.dialogs.helpViewer = false;
    // The guide exists this time and only the viewer is missing, so the message gives the guide's
    // path for the user to open it another way.
    p.main.MenuHlpClick();
    QCOMPARE(p.dialogs.errors.size(), 1);
    QVERIFY2(p.dialogs.errors[0].endsWith(u'\n' + QDir::toNativeSeparators(guide)), qPrintable(p.dialogs.errors[0]));
}

void TestMainWindow::startupFileOpensAfterTheSettings()
{
    Program p;
    const QString recorded = p.file(QStringLiteral("rec.srt"), cues(4));
    const QString given = p.file(QStringLiteral("given.srt"), "1\n00:00:01,000 --> 00:00:02,000\n\xc0\xc1\xc2\n");
    p.settings("[File1]\nName=" + recorded.toUtf8() + "\n[Font1]\nCharset=204\n");
    // Kept until the first showing, which reads the settings first, with the recorded file, and
    // opens this one after that. The recorded list of 4 cues is therefore replaced by the single
    // cue given here.
    p.main.setStartupFile(given);
    p.main.show();
    // Decoded with the recorded font's charset, so read after the settings.
    QCOMPARE(p.main.Cnt1, quint16(1));
    QCOMPARE(p.main.Subt1[0].Text, QStringLiteral("\u0410\u0411\u0412"));
    QCOMPARE(p.main.EditFile1->text(), given);
    QCOMPARE(p.main.EditFile1->toolTip(), given);
    QVERIFY(p.main.ButtonGo->isEnabled());
    QVERIFY(p.dialogs.errors.isEmpty());

    // Once only: shown again after a run, the window opens nothing.
    p.file(QStringLiteral("given.srt"), cues(3));
    p.overlay.show();
    p.main.hide();
    p.main.show();
    p.overlay.hide();
    // The file on the disk has 3 cues by now. The count of 1 shows that it was not read again.
    QCOMPARE(p.main.Cnt1, quint16(1));

    p.main.close();
    // The line keeps the file's own line end.
    QVERIFY(p.savedSettings().contains("[File1]\nName=" + given.toUtf8() + "\n"));
}

void TestMainWindow::unreadableStartupFileIsReported()
{
    Program p;
    const QString recorded = p.file(QStringLiteral("rec.srt"), cues(4));
    p.settings("[File1]\nName=" + recorded.toUtf8() + "\n");
    const QString missing = QDir(p.appDir.path()).filePath(QStringLiteral("missing.srt"));
    p.main.setStartupFile(missing);
    p.main.show();
    // The same box as File > Open, with the same outcome.
    QCOMPARE(p.dialogs.errors, QStringList{"File load error or unsupported file format\n" + missing + ": missing"});
    // The recorded file had been opened before, but the field no longer names it after the failed
    // open. Only its list is left, with Go turned off.
    QCOMPARE(p.main.EditFile1->text(), QString());
    QVERIFY(!p.main.ButtonGo->isEnabled());
    QCOMPARE(p.main.Cnt1, quint16(4)); // the recorded list is still there
}

void TestMainWindow::fontDialogOffersScripts()
{
    const SubtitleFont font{QStringLiteral("DejaVu Sans"), 18, 222, true, true};
    FontDialog dialog(font);
    // What goes in has to come out unchanged, including the charset and both styles, or pressing
    // OK without touching anything would alter the font.
    QCOMPARE(dialog.selected(), font);
    // Every charset with a display name is offered, each once.
    const QList<quint8> offered = FontDialog::charsets();
    // A set drops repeated values, so equal sizes mean that no charset is offered twice.
    QCOMPARE(QSet<quint8>(offered.begin(), offered.end()).size(), offered.size());
    // Goes through all 256 values a charset can have and checks both directions: each one with a
    // name is offered, and none without a name. The name is declared inside the loop so that an
    // earlier one cannot be left in it.
    for (int charset = 0; charset < 256; ++charset) {
        QString name;
        CharsetDisplayName(quint8(charset), name);
        QCOMPARE(offered.contains(quint8(charset)), !name.isEmpty());
    }
}

void TestMainWindow::handOverWithoutActivation()
{
    Program p;
    QPointer<QWidget> splash = new QWidget;
    // The splash is never shown and FormActivate() is never called here. The hand-over has to end
    // by the window's own timers, which QTRY lets run by turning the event loop.
    p.main.setSplash(splash);
    p.main.show();
    // Whether or not anything activates the window, the splash goes.
    QTRY_VERIFY_WITH_TIMEOUT(splash.isNull(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(p.main.windowOpacity(), 1.0, 5000);
}

void TestMainWindow::splashStepsAsideForEveryDialog_data()
{
    // Names the way a dialog is brought up, chosen in the if chain of the test. The title then
    // proves that it was this dialog which came up and no other.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("title"); // of the dialog that comes up; empty: none comes

    QTest::newRow("the run keys' warning at start-up") << "run keys" << "Run keys";
    QTest::newRow("a recorded file that does not open") << "recorded file" << "Error";
    QTest::newRow("an error box") << "error" << "Error";
    QTest::newRow("a warning box") << "warning" << "Wayland";
    QTest::newRow("the report of an unhandled failure") << "report" << "Report";
    QTest::newRow("the font dialog") << "font" << "Font";
    QTest::newRow("the open dialog") << "open" << "Open subtitles file";
    QTest::newRow("About") << "about" << "About Quorvaline Lite";
    // The main window itself fades in over the splash's last second.
    QTest::newRow("the main window with nothing to say") << "main window" << "";
}

void TestMainWindow::splashStepsAsideForEveryDialog()
{
    QFETCH(QString, dialog);
    QFETCH(QString, title);
    // The program's own dialogs, not fakes: each comes up for real, modal.
    QTemporaryDir appDir, userDir;
    const QString settings = QDir(appDir.path()).filePath(SettingsFile::fileName());
    QFile file(settings);
    QVERIFY(file.open(QIODevice::WriteOnly));
    if (dialog == QLatin1String("run keys"))
        file.write("[Hotkeys]\nClose=Ctrl+Alt+Foo\n");
    else if (dialog == QLatin1String("recorded file"))
        file.write("[File1]\nName=" + QDir(appDir.path()).filePath(QStringLiteral("gone.srt")).toUtf8() + "\n");
    file.close();
    // Made before the main window, which is given references to them, so they also outlive it.
    ManualClock clock;
    UserDialogs dialogs;
    FakeScreenKeeper screen;
    FakeGlobalKeys keys;
    TFormMain main{MainServices{clock, dialogs, SettingsFile(appDir.path(), userDir.path()), programDir(), screen, keys}};
    TFormAbout about{&main};
    QPointer<QWidget> splash = new TFormSplash;
    splash->show();
    main.setSplash(splash);

    // Closes each modal dialog that comes up, noting whether the splash was still in sight.
    QStringList shown;
    QList<bool> splashInSight;
    QTimer closer;
    // A modal dialog keeps its caller waiting, but timers go on firing in its event loop. This one
    // looks every 10 ms for such a dialog, notes its title and the splash, and then rejects it, so
    // that the call below can return.
    QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        shown << modal->windowTitle();
        splashInSight << (splash && splash->isVisible());
        if (auto *box = qobject_cast<QDialog *>(modal))
            box->reject();
        else
            modal->close();
    });
    closer.start(10);
    // The first three rows show their dialog, or none, as a result of the start-up. The others
    // call it directly, and the report is a plain QMessageBox without a parent, which goes round
    // UserDialogs.
    if (dialog == QLatin1String("run keys") || dialog == QLatin1String("recorded file")
        || dialog == QLatin1String("main window"))
        main.show();
    else if (dialog == QLatin1String("error"))
        dialogs.error(&main, QStringLiteral("a message"));
    else if (dialog == QLatin1String("warning"))
        dialogs.warning(&main, QStringLiteral("Wayland"), QStringLiteral("a message"));
    else if (dialog == QLatin1String("report"))
        QMessageBox::critical(nullptr, QStringLiteral("Report"), QStringLiteral("a message"), QMessageBox::Ok);
    else if (dialog == QLatin1String("font"))
        dialogs.chooseFont(&main, SubtitleFont());
    else if (dialog == QLatin1String("open"))
        dialogs.openSubtitleFile(&main, appDir.path());
    else if (dialog == QLatin1String("about"))
        dialogs.showModal(&about);
    closer.stop();

    if (title.isEmpty()) {
        QCOMPARE(shown, QStringList());
        QVERIFY(splash && splash->isVisible());
    } else {
        QCOMPARE(shown, QStringList{title});
        // Exactly one dialog, and the splash already out of sight when it was noticed.
        QCOMPARE(splashInSight, QList<bool>{false});
    }
}

void TestMainWindow::syncDuringARun()
{
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.EditStart1->setText(QStringLiteral("1"));
    p.main.ButtonGoClick();
    p.clock.ms += 100;
    p.main.Timer1Timer();
    QCOMPARE(p.overlay.FrameView->LabelSubt->text(), QStringLiteral("cue 1"));
    // Later by 1 s from the remote panel's menu: the cue waits again, and the band says so.
    p.remote.FrameRC->PopupMenu->Sync->action(SyncCommand::LaterLarge)->trigger();
    // Moved from 2 s to 3 s, cue 1 is no longer due and disappears from the band until its new
    // time comes.
    QCOMPARE(p.overlay.FrameView->LabelSubt->text(), QString());
    QCOMPARE(p.overlay.FrameView->LabelNotice->text(), QStringLiteral("Subtitles +1.0 s   Rate x1.0000 (1:1)"));
    p.overlay.FrameView->PopupMenu->Sync->rateAction(RatePreset::From23976To25)->trigger();
    // 25 / 23.976 = 1.0427. The shift of one second made before stays in force beside the new
    // rate.
    QCOMPARE(p.overlay.FrameView->LabelNotice->text(),
             QStringLiteral("Subtitles +1.0 s   Rate x1.0427 (23.976 -> 25)"));
    QCOMPARE(p.main.run().RunRate(), RateOf(RatePreset::From23976To25));
    // Paused, a cue jump shows its cue at once; the title follows.
    p.overlay.FrameViewPauseClick();
    // Cue 1 has not come yet after the shift, so it is the next one. The jump shows it although
    // the run is paused and no tick follows.
    p.overlay.FrameView->PopupMenu->Sync->action(SyncCommand::NextCue)->trigger();
    QCOMPARE(p.overlay.FrameView->LabelSubt->text(), QStringLiteral("cue 1"));
    QVERIFY2(p.overlay.windowTitle().contains(QStringLiteral("#1  Time: 00:00:02")), qPrintable(p.overlay.windowTitle()));
    p.overlay.close();
    // The next run starts plain.
    p.main.ButtonGoClick();
    // Shift and rate belong to a single run and are not carried into the next.
    QCOMPARE(p.main.run().RunRate(), 1.0);
    p.overlay.close();
}

namespace {

// The second file beside cues(3): "zwei" over cue 1 (2 to 3 s), "vier" over cue 2.
const QByteArray SecondCues("1\n00:00:02,000 --> 00:00:03,000\nzwei\n\n2\n00:00:04,000 --> 00:00:05,000\nvier\n");

} // namespace

void TestMainWindow::secondFileInTheBand()
{
    Program p;
    const QString second = p.file(QStringLiteral("de.srt"), SecondCues);
    p.settings("[SecondFile]\nFile=" + second.toUtf8() + "\nSizePercent=50\nColour=#80C0FF\n");
    p.main.show();
    QCOMPARE(p.main.EditFile2->text(), second);
    QVERIFY(p.dialogs.errors.isEmpty());
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.EditStart1->setText(QStringLiteral("1"));
    p.main.ButtonGoClick();
    p.clock.ms += 100;
    p.main.Timer1Timer();
    MnemonicLabel *first = p.overlay.FrameView->LabelSubt;
    MnemonicLabel *above = p.overlay.FrameView->LabelSecond;
    QCOMPARE(first->text(), QStringLiteral("cue 1"));
    QCOMPARE(above->text(), QStringLiteral("zwei"));
    QCOMPARE(first->font().pixelSize(), 29);
    // Half of the first file's 29 pixels, cut to a whole number: 29 x 50 / 100 = 14.
    QCOMPARE(above->font().pixelSize(), 14);
    QCOMPARE(above->textColour(), QColor(0x80, 0xC0, 0xFF));
    // The two labels touch without overlapping: QRect::bottom() is the last row that belongs to
    // the second file's label, and the first file's label begins on the row below it.
    QCOMPARE(above->geometry().bottom(), first->geometry().top() - 1);
    // The title and the start field follow the first file alone.
    QVERIFY2(p.overlay.windowTitle().contains(QStringLiteral("#1  Time:")), qPrintable(p.overlay.windowTitle()));

    // The second file alone, one second later: the first stays.
    SyncMenu *sync = p.remote.FrameRC->PopupMenu->Sync;
    // The menu sets which of its items are visible when it is about to open. The signal is sent by
    // hand because the test never opens the menu.
    Q_EMIT sync->aboutToShow();
    QVERIFY(sync->MenuSecondFileOnly->isVisible());
    sync->MenuSecondFileOnly->trigger();
    sync->action(SyncCommand::LaterLarge)->trigger();
    QCOMPARE(p.overlay.FrameView->LabelNotice->text(), QStringLiteral("Second file only: +1.0 s against the first"));
    QCOMPARE(first->text(), QStringLiteral("cue 1"));
    // "zwei" now starts at 3 s and is not due, while cue 1 of the first file keeps its place: the
    // shift reached one list only.
    QCOMPARE(above->text(), QString());
    p.overlay.close();
    QCOMPARE(above->text(), QString());
    p.main.close();
    QVERIFY(p.savedSettings().contains("[SecondFile]\nFile=" + second.toUtf8() + "\nSizePercent=50\nColour=#80C0FF\n"));
}

void TestMainWindow::unreadableSecondFileLeavesTheFirstAlone()
{
    Program p;
    const QString gone = QDir(p.appDir.path()).filePath(QStringLiteral("gone.srt"));
    const QString first = p.file(QStringLiteral("a.srt"), cues(3));
    p.settings("[File1]\nName=" + first.toUtf8() + "\n[SecondFile]\nFile=" + gone.toUtf8() + "\n");
    p.main.show();
    QCOMPARE(p.dialogs.errors, QStringList{"Second file load error or unsupported file format\n" + gone + ": missing"});
    QCOMPARE(p.main.EditFile2->text(), QString());
    QCOMPARE(p.main.EditFile1->text(), first);
    QVERIFY(p.main.ButtonGo->isEnabled());
    p.main.EditStart1->setText(QStringLiteral("1"));
    p.main.ButtonGoClick();
    p.clock.ms += 100;
    p.main.Timer1Timer();
    QCOMPARE(p.overlay.FrameView->LabelSubt->text(), QStringLiteral("cue 1"));
    QCOMPARE(p.overlay.FrameView->LabelSecond->text(), QString());
    // Sent by hand here as well. Without a second file there is nothing to shift on its own, so
    // the item is not offered.
    Q_EMIT p.overlay.FrameView->PopupMenu->Sync->aboutToShow();
    QVERIFY(!p.overlay.FrameView->PopupMenu->Sync->MenuSecondFileOnly->isVisible());
    p.overlay.close();
    p.main.close();
    // The line is kept with an empty value, so the file that failed is not tried again at the next
    // start.
    QVERIFY(p.savedSettings().contains("[SecondFile]\nFile=\n"));
}

void TestMainWindow::secondFileChosenAndEmptied()
{
    Program p;
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    // A file with no cue: the usual box, and no second file.
    p.dialogs.nextFile = p.file(QStringLiteral("empty.srt"), "no cue here\n");
    p.main.ButtonFile2->click();
    QCOMPARE(p.dialogs.errors, QStringList{"Second file load error or unsupported file format\n" + p.dialogs.nextFile
                                           + ": no subtitles found"});
    QCOMPARE(p.main.EditFile2->text(), QString());
    // The session's count matters beside the empty field: it is what decides whether a run has a
    // second list to show.
    QCOMPARE(p.main.session().secondCount(), quint16(0));

    p.dialogs.nextFile = p.file(QStringLiteral("de.srt"), SecondCues);
    p.main.ButtonFile2->click();
    QCOMPARE(p.main.EditFile2->text(), p.dialogs.nextFile);
    QCOMPARE(p.main.session().secondCount(), quint16(2));
    QCOMPARE(p.main.Cnt1, quint16(3));
    // Typing does not rename it; emptying the field leaves no second file.
    p.main.EditFile2->setFocus();
    // The field shows a path that was chosen in the dialog, so letters are ignored. Deleting the
    // whole text is the one change it takes, and that means no second file.
    QTest::keyClick(p.main.EditFile2, Qt::Key_X);
    QCOMPARE(p.main.EditFile2->text(), p.dialogs.nextFile);
    p.main.EditFile2->selectAll();
    QTest::keyClick(p.main.EditFile2, Qt::Key_Backspace);
    QCOMPARE(p.main.EditFile2->text(), QString());
    QCOMPARE(p.main.session().secondCount(), quint16(0));
    p.main.close();
    // The settings never had this section and the second file was given up again, so nothing is
    // added for it.
    QVERIFY(!p.savedSettings().contains("[SecondFile]"));
}

void TestMainWindow::secondFileFont()
{
    Program p;
    // The same bytes in both: Western with the first font, Cyrillic with its own.
    const QByteArray bytes("1\n00:00:00,000 --> 00:00:03,000\n\xc0\xc1\xc2\n");
    const QString second = p.file(QStringLiteral("ru.srt"), bytes);
    p.settings("[Font1]\nCharset=0\n[SecondFile]\nFile=" + second.toUtf8() + "\n");
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), bytes));
    // With no charset of its own the second file is decoded with the first font's, here 0, which
    // gives the Western letters.
    QCOMPARE(p.main.session().secondList()[0].Text, QStringLiteral("\u00c0\u00c1\u00c2"));
    QCOMPARE(p.main.ButtonFont2->toolTip(), QStringLiteral("Second file's font: the same as the first"));

    // Cancelled: nothing changes.
    QVERIFY(QTest::qWaitForWindowExposed(&p.main));
    QApplication::setActiveWindow(&p.main);
    QTest::keyClick(&p.main, Qt::Key_N, Qt::AltModifier);
    // chooseSecondFont is not set yet, so the fake answers as a cancelled dialog. The count proves
    // that the letter reached the button all the same.
    QTRY_COMPARE(p.dialogs.secondFontDialogs, 1);
    QCOMPARE(p.dialogs.shownSecondFont, p.main.session().secondFile);
    QCOMPARE(p.main.session().secondList()[0].Text, QStringLiteral("\u00c0\u00c1\u00c2"));

    // Its own: a face and the Cyrillic script, chosen in the dialog itself.
    p.dialogs.chooseSecondFont = [](SecondFontDialog *dialog) {
        dialog->ownButton()->click();
        dialog->faceBox()->setCurrentFont(QFont(QStringLiteral("DejaVu Serif")));
        // Looked up by the charset stored with the entry and not by its place in the list, so the
        // order of the scripts may change.
        dialog->scriptBox()->setCurrentIndex(dialog->scriptBox()->findData(204));
    };
    p.main.ButtonFont2->click();
    QCOMPARE(p.dialogs.secondFontDialogs, 2);
    QCOMPARE(p.main.session().secondList()[0].Text, QStringLiteral("\u0410\u0411\u0412"));
    // The first file has the same bytes and must not be decoded again: the second file's charset
    // is for the second list alone.
    QCOMPARE(p.main.session().Subt1[0].Text, QStringLiteral("\u00c0\u00c1\u00c2"));
    QCOMPARE(p.main.ButtonFont2->toolTip(), QStringLiteral("Second file's font: DejaVu Serif / charset: Cyrillic"));

    // The band draws it in its own face, at the share of the first's size.
    p.main.EditStart1->setText(QStringLiteral("1"));
    p.main.ButtonGoClick();
    p.clock.ms += 100;
    p.main.Timer1Timer();
    MnemonicLabel *above = p.overlay.FrameView->LabelSecond;
    QCOMPARE(above->text(), QStringLiteral("\u0410\u0411\u0412"));
    QCOMPARE(above->font().family(), QStringLiteral("DejaVu Serif"));
    // 80 percent is the share when the settings give none. With 29 pixels for the first file, 29 x
    // 80 / 100 gives 23 in whole numbers.
    QCOMPARE(above->font().pixelSize(), QFontInfo(p.overlay.FrameView->LabelSubt->font()).pixelSize() * 80 / 100);
    p.overlay.close();
    p.main.close();
    QVERIFY2(p.savedSettings().contains("[SecondFile]\nFile=" + second.toUtf8()
                                        + "\nCharset=204\nFontName=DejaVu Serif\n"),
             p.savedSettings().constData());
}

void TestMainWindow::secondFontDialog()
{
    SubtitleFont first{QStringLiteral("Tahoma"), 22, 0, false, false};
    SecondFileSettings current;
    current.fileName = QStringLiteral("/films/ru.srt");
    // Present although the first font is in use. The dialog shows it greyed and has to give it
    // back unchanged.
    current.charset = 204; // kept from an earlier choice of its own
    SecondFontDialog dialog(current, first);
    // The first font chosen: its own face and charset wait, greyed.
    QVERIFY(dialog.sameButton()->isChecked());
    QVERIFY(!dialog.faceBox()->isEnabled() && !dialog.scriptBox()->isEnabled());
    QCOMPARE(dialog.scriptBox()->currentData().toInt(), 204);
    QCOMPARE(dialog.selected(), current);

    dialog.ownButton()->setChecked(true);
    QVERIFY(dialog.faceBox()->isEnabled() && dialog.scriptBox()->isEnabled());
    dialog.scriptBox()->setCurrentIndex(dialog.scriptBox()->findData(238));
    const SecondFileSettings chosen = dialog.selected();
    QVERIFY(!chosen.useFirstFont);
    QCOMPARE(chosen.charset, std::optional<quint8>(238));
    QCOMPARE(chosen.fontName, dialog.faceBox()->currentFont().family());
    // The file's name is no choice in this dialog, but it is part of the settings returned and
    // must not be lost on the way.
    QCOMPARE(chosen.fileName, current.fileName);

    // Back to the first font: what was its own stays as it was.
    dialog.sameButton()->setChecked(true);
    // The 238 picked in between is dropped and 204 is back: with the first font chosen, the
    // controls for the own font are not read.
    QCOMPARE(dialog.selected(), current);
}

void TestMainWindow::runKeysFromTheSettings()
{
    Program p;
    // Three different cases: a key that cannot be understood, another key in place of the usual
    // one, and an empty value, which turns the key off.
    p.settings("[Hotkeys]\r\nSyncHere=Ctrl+Alt+Foo\r\nNextCue=Meta+F7\r\nClose=\r\n");
    p.main.show();
    // Said once, while the main window is up.
    QCOMPARE(p.dialogs.notes.size(), 1);
    QVERIFY2(p.dialogs.notes[0].startsWith(QStringLiteral("Sync here: \"Ctrl+Alt+Foo\" cannot be used")),
             qPrintable(p.dialogs.notes[0]));
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.ButtonGoClick();
    // Inside the program the run keys are the menus' shortcuts too.
    for (TRPopupMenu *menu : {p.overlay.FrameView->PopupMenu, p.remote.FrameRC->PopupMenu}) {
        // The unusable entry falls back to the built-in key, the usable one replaces it, and a
        // command the file does not name keeps its own.
        QCOMPARE(menu->Sync->action(SyncCommand::SyncHere)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
        QCOMPARE(menu->Sync->action(SyncCommand::NextCue)->shortcut(), QKeySequence(QStringLiteral("Meta+F7")));
        QCOMPARE(menu->Sync->action(SyncCommand::PreviousCue)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+[")));
    }
    QCOMPARE(p.overlay.FrameView->MenuPause->shortcuts(),
             (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+P")), QKeySequence(QStringLiteral("Ctrl+Alt+P"))}));
    // Pause has two shortcuts, its own and the run key. Close has only its own, as its run key was
    // turned off.
    QCOMPARE(p.remote.FrameRC->MenuClose->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+C"))});
    // Taken from the desktop as the settings give them.
    QCOMPARE(p.keys.takes, 1);
    // An empty chord tells the desktop side that no key is to be taken for this command.
    QVERIFY(!p.keys.taken[RunKey::Close].chord);
    QVERIFY(p.keys.taken[RunKey::NextCue].chord);
    QCOMPARE(p.keys.taken[RunKey::NextCue].chord->key, Qt::Key_F7);
    // A run key pressed in another program: the same as the menu.
    QVERIFY(p.keys.press(RunKey::PlayPause));
    QVERIFY(p.main.run().RunPaused());
    QCOMPARE(p.remote.FrameRC->SpeedButtonPause->text(), QStringLiteral("&Play"));
    // The fake delivers the command directly, so it works although Close has no chord here. What
    // is tested is that the command ends the run as the menu would.
    QVERIFY(p.keys.press(RunKey::Close));
    QVERIFY(!p.overlay.isVisible());
    QVERIFY(p.main.isVisible());
    QVERIFY(!p.main.run().RunPaused());
    QCOMPARE(p.dialogs.notes.size(), 1);
}

namespace {

const char NotFound[] = "A newly version of Quorvaline Lite was not found.";
const char NoConnection[] = "Server connection failed. Please check your Internet connection and try again!";
// The number 201302 from the server appears as 2013.02: the first four digits, a point and the
// last two.
const char Newer201302[] = "A newly version 2013.02 of Quorvaline Lite is available on the home page. "
                           "Press 'Download' button to download it right now.";

// The addresses of the settings file pointed at the loopback server.
void pointAt(Program &p, const QString &versionInfo, const QString &downloads = QStringLiteral("https://dl.test/"))
{
    // Writes the whole settings file anew, so anything a test put there before is gone. Call it
    // before the update check is started.
    p.settings("[Addresses]\nVersionInfo=" + versionInfo.toUtf8() + "\nDownloads=" + downloads.toUtf8() + "\n");
    p.main.setSettingsFile(SettingsFile(p.appDir.path(), p.userDir.path()));
}

} // namespace

void TestMainWindow::newVersionDialog()
{
    TFormNewV form;
    QCOMPARE(form.windowTitle(), QStringLiteral("New version"));
    QCOMPARE(form.size(), QSize(345, 113));
    QCOMPARE(form.Image1->geometry(), QRect(24, 24, 49, 49));
    QCOMPARE(form.Image1->pixmap().size(), QSize(48, 48));
    QCOMPARE(form.Label1->geometry(), QRect(88, 24, 241, 41));
    QVERIFY(form.Label1->wordWrap());
    QCOMPARE(form.BtnOK->geometry(), QRect(88, 80, 89, 25));
    QCOMPARE(form.BtnOK->text(), QStringLiteral("&Download"));
    // Hidden from the start: the button appears only with the message of a newer release.
    QVERIFY(form.BtnOK->isHidden());
    QCOMPARE(form.BtnCls->geometry(), QRect(192, 80, 89, 25));
    QCOMPARE(form.BtnCls->text(), QStringLiteral("&Close"));
    QVERIFY(!form.BtnOK->isDefault());
    QVERIFY(!form.BtnCls->isDefault());
    QCOMPARE(form.BtnCls->nextInFocusChain(), form.BtnOK);

    // No cancel button: Escape leaves the dialog open; Close ends it as Cancel.
    form.BtnOK->show();
    form.open();
    // A QDialog normally rejects itself on Escape. This one does not, so it can be left only by
    // its buttons or the title bar.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
    form.BtnCls->click();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Rejected));
}

void TestMainWindow::newVersionAnswers_data()
{
    // "body" is the server's answer, and "close" the way the fake leaves the dialog. An empty
    // "message" stands for no dialog at all: that row expects an error box in its place.
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<FakeDialogs::Close>("close");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("downloadShown");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("errors");

    using C = FakeDialogs::Close;
    const QByteArray newer("QuorvalineLt v. 201302\r\n");
    QTest::newRow("newer, Download") << newer << true << C::Download << Newer201302 << true
                                     << QStringList{"https://dl.test/"} << QStringList();
    QTest::newRow("newer, Close") << newer << true << C::CloseButton << Newer201302 << true << QStringList()
                                  << QStringList();
    QTest::newRow("newer, closed from the title bar")
        << newer << true << C::TitleBar << Newer201302 << true << QStringList() << QStringList();
    // The release 201301 does not count as newer. The row asks for Download although that button
    // is hidden: click() works on a hidden button too, so the dialog ends as accepted, and still
    // no page may be opened.
    QTest::newRow("same release") << QByteArray("QuorvalineLt v. 201301") << true << C::Download << NotFound
                                  << false << QStringList() << QStringList();
    QTest::newRow("no token") << QByteArray("<html>hello</html>") << true << C::CloseButton << NotFound << false
                              << QStringList() << QStringList();
    QTest::newRow("no connection") << QByteArray() << false << C::CloseButton << NoConnection << false
                                   << QStringList() << QStringList();
    // The mark before the number is found but "2013-2" cannot be read as one, which is reported as
    // an error and not as "not found".
    QTest::newRow("not a number") << QByteArray("QuorvalineLt v. 2013-2") << true << C::Download << QString()
                                  << false << QStringList()
                                  << QStringList{"The version information could not be read: the server's "
                                                 "release number is not a number."};
}

void TestMainWindow::newVersionAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, reachable);
    QFETCH(FakeDialogs::Close, close);
    QFETCH(QString, message);
    LoopbackHttp server;
    server.answer(body);
    Program p;
    // Nothing listens on a closed server's port.
    quint16 closedPort = 0;
    {
        LoopbackHttp closed;
        // The port is noted while the server holds it. The server is gone at the end of the block,
        // so a connection to that port is refused quickly and the test needs no outside host that
        // is down.
        closedPort = closed.port();
    }
    pointAt(p, reachable ? server.url() : QStringLiteral("http://127.0.0.1:%1/v.txt").arg(closedPort));
    p.dialogs.nextClose = close;
    p.main.MenuNewV->trigger();
    QVERIFY(p.main.versionFetch().isRunning()); // the command returns at once
    // The wait turns the event loop, in which the answer arrives and the dialog is shown, recorded
    // and closed by the fake.
    QTRY_VERIFY_WITH_TIMEOUT(!p.main.versionFetch().isRunning(), 60000);
    if (message.isEmpty()) {
        QVERIFY(p.dialogs.newVersion.isEmpty());
    } else {
        QCOMPARE(p.dialogs.newVersion.size(), 1);
        QCOMPARE(p.dialogs.newVersion[0].message, message);
        QTEST(p.dialogs.newVersion[0].downloadShown, "downloadShown");
    }
    // Checked in every row: whatever the answer was, the form is left closed with its Download
    // button hidden for the next one.
    QVERIFY(p.newVersion.BtnOK->isHidden());
    QVERIFY(!p.newVersion.isVisible());
    QTEST(p.dialogs.opened, "opened");
    QTEST(p.dialogs.errors, "errors");
}

void TestMainWindow::downloadHiddenAfterEveryShowing()
{
    LoopbackHttp server;
    Program p;
    pointAt(p, server.url());
    p.dialogs.nextClose = FakeDialogs::Close::CloseButton;
    // Newer, not newer, newer again: the middle answer would show a button left over from the
    // first, and the last one a button that does not come back.
    for (const char *body : {"QuorvalineLt v. 201302", "QuorvalineLt v. 201301", "QuorvalineLt v. 201405"}) {
        server.answer(body);
        const qsizetype shown = p.dialogs.newVersion.size();
        p.main.MenuNewVClick();
        QTRY_COMPARE_WITH_TIMEOUT(p.dialogs.newVersion.size(), shown + 1, 60000);
        QVERIFY(p.newVersion.BtnOK->isHidden());
    }
    QCOMPARE(p.dialogs.newVersion[0].downloadShown, true);
    QCOMPARE(p.dialogs.newVersion[1].downloadShown, false);
    QCOMPARE(p.dialogs.newVersion[2].downloadShown, true);
    QVERIFY(p.dialogs.newVersion[2].message.contains(QStringLiteral(" 2014.05 ")));
    // Centred on the screen, not on the main window (once shown, the frame is known too).
    const QPoint centre = p.newVersion.screen()->availableGeometry().center();
    QCOMPARE(p.dialogs.newVersion[1].centre, centre);
    QCOMPARE(p.dialogs.newVersion[2].centre, centre);
}

void TestMainWindow::newVersionWhileACheckRuns()
{
    LoopbackHttp server;
    // The server takes the request but holds its answer until release(), which keeps the check
    // open for as long as the test needs.
    server.behave(LoopbackHttp::Behaviour::Held);
    Program p;
    pointAt(p, server.url());
    p.main.MenuNewVClick();
    QVERIFY(p.main.versionFetch().isRunning()); // returned without waiting for the server
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 60000);
    // Given while the first check is still waiting. No second connection may be made and no second
    // dialog may follow.
    p.main.MenuNewV->trigger();
    QCOMPARE(server.connections, 1);
    server.answer("QuorvalineLt v. 201302");
    server.release();
    QTRY_COMPARE_WITH_TIMEOUT(p.dialogs.newVersion.size(), 1, 60000);
    QCOMPARE(p.dialogs.newVersion[0].message, QString::fromLatin1(Newer201302));
    // Gives a surplus dialog time to appear, since its absence cannot be waited for in any other
    // way.
    QTest::qWait(50);
    QCOMPARE(p.dialogs.newVersion.size(), 1);
    QCOMPARE(server.connections, 1);
}

void TestMainWindow::busyPointerWhileTheCheckWaits_data()
{
    QTest::addColumn<QString>("server"); // how the server answers
    // Either a box or the dialog comes up, never both, so the number of dialogs expected is 1 -
    // boxes.
    QTest::addColumn<int>("boxes");      // "Error" boxes rather than the update dialog

    QTest::newRow("a newer release") << "newer" << 0;
    QTest::newRow("no newer release") << "same" << 0;
    QTest::newRow("an error page") << "404" << 0;
    QTest::newRow("a release that does not read") << "unreadable" << 1;
    QTest::newRow("no connection") << "closed" << 0;
    QTest::newRow("no answer within the time-out") << "silent" << 0;
    QTest::newRow("no web address") << "file" << 0;
}

void TestMainWindow::busyPointerWhileTheCheckWaits()
{
    QFETCH(QString, server);
    QFETCH(int, boxes);
    LoopbackHttp http;
    Program p;
    QString address = http.url();
    if (server == QLatin1String("newer")) {
        http.answer("QuorvalineLt v. 201302");
    } else if (server == QLatin1String("same")) {
        http.answer("QuorvalineLt v. 201301");
    } else if (server == QLatin1String("404")) {
        http.answer("not here", 404);
    } else if (server == QLatin1String("unreadable")) {
        http.answer("QuorvalineLt v. 2013-2");
    } else if (server == QLatin1String("closed")) {
        LoopbackHttp closed;
        address = closed.url(); // nothing listens there once it has gone
    } else if (server == QLatin1String("silent")) {
        http.behave(LoopbackHttp::Behaviour::Silent);
        // Shortens the time-out to 300 ms so that the row does not have to sit through the real
        // one.
        p.main.versionFetch().setTimeout(std::chrono::milliseconds(300));
    } else {
        // Not a web address, so nothing is fetched from it. The check must nevertheless run its
        // course like the others, with the pointer busy in between.
        address = QStringLiteral("file:///etc/hostname");
    }
    pointAt(p, address);
    p.main.show();
    // Whether the pointer still said "working" when the answer came up.
    QList<bool> busyAtAnswer;
    // Used for both ways an answer can come up, the dialog and the error box. The list then has
    // one entry for each answer, and false means that the pointer was back to normal before the
    // user saw it.
    const auto note = [&] { busyAtAnswer << (p.main.cursor().shape() == Qt::BusyCursor); };
    p.dialogs.onModal = note;
    p.dialogs.onError = note;
    QCOMPARE(p.main.cursor().shape(), Qt::ArrowCursor);
    p.main.MenuNewV->trigger();
    QVERIFY(p.main.versionFetch().isRunning());
    QCOMPARE(p.main.cursor().shape(), Qt::BusyCursor);
    // A second command while the check runs changes nothing.
    p.main.MenuNewV->trigger();
    QCOMPARE(p.main.cursor().shape(), Qt::BusyCursor);
    QTRY_VERIFY_WITH_TIMEOUT(!p.main.versionFetch().isRunning(), 60000);
    QCOMPARE(p.main.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(busyAtAnswer, QList<bool>{false});
    QCOMPARE(p.dialogs.errors.size(), boxes);
    QCOMPARE(p.dialogs.newVersion.size(), 1 - boxes);
}

void TestMainWindow::newVersionAnswerWaitsForTheRunsEnd()
{
    LoopbackHttp server;
    server.behave(LoopbackHttp::Behaviour::Held);
    Program p;
    pointAt(p, server.url());
    p.main.show();
    p.open(p.file(QStringLiteral("a.srt"), cues(3)));
    p.main.MenuNewVClick();
    QTRY_COMPARE_WITH_TIMEOUT(server.requests.size(), 1, 60000);
    // Go while the server has not answered yet: the main window hides, disabled.
    p.main.ButtonGoClick();
    QVERIFY(p.overlay.isVisible());
    server.answer("QuorvalineLt v. 201302");
    server.release();
    QTRY_VERIFY_WITH_TIMEOUT(!p.main.versionFetch().isRunning(), 60000);
    // The fetch is over, so an answer shown too early would come up during this wait.
    QTest::qWait(50);
    // A modal answer now would come up disabled and hold back the band's commands.
    QVERIFY(p.dialogs.newVersion.isEmpty());
    QTest::mouseClick(p.remote.FrameRC->SpeedButtonClose, Qt::LeftButton);
    QVERIFY(p.main.isVisible());
    // The answer was kept during the run and comes up once the main window is back. It is waited
    // for, as it need not be there at the very moment the window returns.
    QTRY_COMPARE_WITH_TIMEOUT(p.dialogs.newVersion.size(), 1, 10000);
    QCOMPARE(p.dialogs.newVersion[0].message, QString::fromLatin1(Newer201302));
    QTest::qWait(50);
    QCOMPARE(p.dialogs.newVersion.size(), 1);
    // Shown once: the next run's end has nothing to show.
    p.main.ButtonGoClick();
    QVERIFY(p.overlay.isVisible());
    p.overlay.close();
    QTest::qWait(50);
    QCOMPARE(p.dialogs.newVersion.size(), 1);
}

void TestMainWindow::downloadsAddressThatIsNoWebAddress()
{
    LoopbackHttp server;
    server.answer("QuorvalineLt v. 201302");
    Program p;
    pointAt(p, server.url(), QStringLiteral("file:///bin/sh"));
    p.dialogs.nextClose = FakeDialogs::Close::Download;
    p.main.MenuNewVClick();
    // The dialog is shown and Download pressed before the address is looked at, so there is one
    // dialog and then one error, while nothing reaches the browser.
    QTRY_COMPARE_WITH_TIMEOUT(p.dialogs.errors.size(), 1, 60000);
    QCOMPARE(p.dialogs.errors[0], QStringLiteral("The downloads page's address is not a web address:\nfile:///bin/sh"));
    QCOMPARE(p.dialogs.newVersion.size(), 1);
    QVERIFY(p.dialogs.opened.isEmpty());
}

void TestMainWindow::downloadWithoutABrowser()
{
    LoopbackHttp server;
    server.answer("QuorvalineLt v. 201302");
    Program p;
    pointAt(p, server.url(), QStringLiteral("https://dl.test/lite"));
    p.dialogs.nextClose = FakeDialogs::Close::Download;
    p.dialogs.browser = false;
    p.main.MenuNewVClick();
    QTRY_COMPARE_WITH_TIMEOUT(p.dialogs.errors.size(), 1, 60000);
    // The attempt was made with the right address and failed, which is different from an address
    // that was refused: there the list stays empty.
    QCOMPARE(p.dialogs.opened, QStringList{QStringLiteral("https://dl.test/lite")});
    QVERIFY2(p.dialogs.errors[0].endsWith(QStringLiteral("\nhttps://dl.test/lite")), qPrintable(p.dialogs.errors[0]));
}

namespace {

// A coloured border around a white middle part of 8 by 8, so that a picture that is shifted or
// scaled differently does not compare equal, as a plain area might.
QPixmap square(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    QPainter p(&pixmap);
    p.fillRect(4, 4, 8, 8, Qt::white);
    return pixmap;
}

QImage painted(const QIcon &icon, QIcon::Mode mode)
{
    // Larger than the 16 by 16 picture and not square, so that the centring counts in both
    // directions. The image is filled first, since the contents of a new QImage are undefined.
    QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    icon.paint(&p, image.rect(), Qt::AlignCenter, mode);
    return image;
}

} // namespace

void TestMainWindow::drawnIconWaitsForItsFirstUse()
{
    int draws = 0;
    // The icon takes ownership of the engine. The counter tells when the drawing function runs and
    // how often.
    const QIcon icon(new DrawnIconEngine([&draws] {
        ++draws;
        return QIcon(square(Qt::red));
    }));
    // Copies of a QIcon share their engine, so the picture drawn for the one serves the other.
    // Copying by itself must not cause a drawing.
    const QIcon copy = icon;
    QCOMPARE(draws, 0);
    QCOMPARE(icon.pixmap(16).toImage(), square(Qt::red).toImage());
    QCOMPARE(draws, 1);
    QVERIFY(!copy.isNull());
    copy.pixmap(16, QIcon::Disabled);
    // Still one: another mode of the same icon is answered from what has been drawn already.
    QCOMPARE(draws, 1);
}

void TestMainWindow::drawnIconAnswersAsDrawn_data()
{
    QTest::addColumn<bool>("ownDisabled");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("size");
    // Two kinds of disabled picture, four modes and three sizes make 24 rows. The sizes are the
    // picture's own, a smaller one, and a larger one that is not square.
    for (const bool own : {false, true}) {
        for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            for (const QSize size : {QSize(16, 16), QSize(8, 8), QSize(32, 20)})
                QTest::addRow("%s disabled picture, mode %d, %dx%d", own ? "own" : "generated",
                              int(mode), size.width(), size.height())
                    << own << int(mode) << size;
        }
    }
}

void TestMainWindow::drawnIconAnswersAsDrawn()
{
    QFETCH(bool, ownDisabled);
    QFETCH(int, mode);
    QFETCH(QSize, size);
    const auto draw = [ownDisabled] {
        QIcon icon(square(QColor(30, 160, 60)));
        // With a picture of its own for the disabled state the icon must use that one. Without it
        // Qt makes one from the normal picture, and the engine has to give the same result.
        if (ownDisabled)
            icon.addPixmap(square(Qt::gray), QIcon::Disabled);
        return icon;
    };
    const QIcon direct = draw();
    const QIcon lazy(new DrawnIconEngine(draw));
    const auto m = QIcon::Mode(mode);
    // The first question put to the lazy icon, which has drawn nothing so far. The size has to be
    // right even though no picture has been asked for yet.
    QCOMPARE(lazy.actualSize(size, m), direct.actualSize(size, m));
    QCOMPARE(lazy.availableSizes(m), direct.availableSizes(m));
    QCOMPARE(lazy.pixmap(size, m).toImage(), direct.pixmap(size, m).toImage());
    // Painting is a separate path from asking for a pixmap, so it is compared as well, with the
    // alignment inside a larger area.
    QCOMPARE(painted(lazy, m), painted(direct, m));
}

void TestMainWindow::aboutPictureComesAtTheFirstShowing()
{
    TFormAbout about;
    // The picture is left out when the dialog is built and set only by the first showing, so
    // starting the program does not pay for it.
    QVERIFY(about.Image1->pixmap().isNull());
    about.show();
    QCOMPARE(about.Image1->pixmap().toImage(), Pictures::about().toImage());
    QVERIFY(!about.ButtonOK->icon().isNull());
}

// Creates the QApplication that the widgets need and runs the slots above. The moc file is
// included at the end because the classes with Q_OBJECT are defined in this source file and moc's
// output needs their full definitions.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
