#pragma once

#include "app/HelpCommands.h"
#include "app/MainServices.h"
#include "app/MainSession.h"
#include "app/MainWindowControls.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>

#include <memory>

class BandScreens;
class FollowChoice;
class FramePlacement;
class QTimer;
class RunController;
class RunKeys;
class RunView;
class SecondFileField;
class TForm1;
class TFormAbout;
class TFormNewV;
class TFormRC1;
class VersionFetch;
struct RunEnd;

// The main window: the subtitle file, the start cue, the font with its preview,
// Go, help and About. It shows what its session decides and forwards the
// user's commands; a run belongs to its controller, which reports its end here.
class TFormMain : public QMainWindow, public MainWindowControls
{
    MainSession m_session; // first: the references below point into it

public:
    explicit TFormMain(const MainServices &services, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The windows created after this one; the run is bound to them here.
    void setRunWindows(TForm1 *overlay, TFormRC1 *remote, TFormAbout *about);
    // Where the settings are kept, read again (at start-up the services give it).
    void setSettingsFile(const SettingsFile &settings);
    void setNewVersionForm(TFormNewV *form);
    // The splash, while the hand-over at the first activation is still to come;
    // this window owns it from now on, and deletes it if closed before then.
    // Until then every dialog that comes up puts it out of sight first.
    void setSplash(QWidget *splash);
    // A file from the command line, opened as File > Open would once the settings are read.
    void setStartupFile(const QString &path) { m_startupFile = path; }
    // The player given on the command line (an empty name: the one that
    // plays, an mpv socket), followed in place of the one remembered, and the
    // run started at once once the window has come up.
    void setStartupFollow(const QString &player, const QString &mpvSocket);

    MainSession &session() { return m_session; }
    // The run, once the run windows are set.
    RunController &run() { return *m_run; }
    FollowChoice &follow() { return *m_follow; }

    QString AppDir;
    std::vector<TSubT> &Subt1 = m_session.Subt1;
    quint16 &Cnt1 = m_session.Cnt1;
    quint8 &ShowTime1 = m_session.ShowTime1;
    QByteArray &sss0 = m_session.sss0;
    QByteArray &sss1 = m_session.sss1;

    SubtitleFont &FontDialog1 = m_session.FontDialog1; // its charset decodes subtitles
    SubtitleFont &PreviewFont = m_session.PreviewFont; // the font of LabelExmp1, which playback uses
    QTimer *Timer5;

    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void ButtonFile1Click();
    void OpenFile1(const QString &path);
    void ButtonFont1Click();
    // False when the key is discarded.
    bool EditStart1KeyPress(QChar key);
    void EditStart1Change();
    void EditFile1Change();
    void ButtonExitClick() { close(); }
    void MenuHlpClick();
    void MenuAboutClick() { m_help.about(); }
    void MenuHomepageClick() { m_help.homePage(); }
    void MenuNewVClick() { m_help.checkForNewVersion(); }
    VersionFetch &versionFetch() { return m_help.versionFetch(); }
    void Timer5Timer();
    void ButtonGoClick();
    // One cue tick of the run.
    void Timer1Timer();

    // The one way back from a run: the window enabled and shown in front, the
    // start number where the run left it, an update answer that waited shown.
    // Nothing is read again: settings and the start-up file belong to the first showing.
    void returnFromRun(const RunEnd &end);

    void LoadSettings();
    void SaveSettings();
    void SetForeground(QWidget *window);

    int alpha() const { return m_alpha; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void connectCommands();
    void setGoEnabled(bool enabled);
    // The follow choice's entries in the drop-down and the menu.
    void showFollowChoice();
    void goAtStart();
    // The subtitle file beside the film followed: opened when none is chosen
    // yet, else offered (named in the file field's tip, the open dialog starting there).
    void offerSubtitleBeside();
    // After a failed open: the file field, the start number and its time emptied, Go off.
    void forgetFile();
    void showPreviewFont();
    void setFontLabel(const SubtitleFont &font);
    void handOverFromSplash();
    void setStaysOnTop(bool onTop);
    QSize outerSize() const;

    MainServices m_services;
    HelpCommands m_help;
    // Before the run, which is handed it as its film time source.
    std::unique_ptr<FollowChoice> m_follow;
    std::unique_ptr<RunView> m_runView;
    std::unique_ptr<RunKeys> m_runKeys;
    std::unique_ptr<BandScreens> m_bandScreens;
    std::unique_ptr<RunController> m_run;
    TForm1 *m_overlay = nullptr;
    QPointer<QWidget> m_splash;
    QString m_startupFile;
    bool m_goAtStart = false;
    QString m_besideFilm; // the subtitle file offered beside the film followed
    bool m_shownBefore = false; // the first showing reads the settings
    bool m_handingOver = false;
    int m_alpha = 0;
    std::unique_ptr<FramePlacement> m_placement;
    std::unique_ptr<SecondFileField> m_secondFile;
};
