#pragma once

#include "settings/Hotkeys.h"
#include "update/LatestRelease.h"
#include "app/MainSession.h"
#include "windows/RunOwner.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <optional>

class BandScreens;
class Clock;
class FramePlacement;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class RunKeys;
class RunView;
class ScreenAwake;
class TForm1;
class TFormAbout;
class TFormNewV;
class TFormRC1;
class TGroupBoxXP;
class UserDialogs;
class VersionFetch;

// The main window: the subtitle file, the start cue, the font with its preview,
// Go, help and About. It shows what its session decides and forwards the
// user's commands; it owns the cue tick of a run.
class TFormMain : public QMainWindow, public RunOwner
{
    MainSession m_session; // first: the references below point into it

public:
    TFormMain(const Clock &clock, UserDialogs &dialogs, QWidget *parent = nullptr);
    ~TFormMain() override;

    // The windows created after this one, and where the settings are kept.
    void setRunWindows(TForm1 *overlay, TFormRC1 *remote, TFormAbout *about);
    void setSettingsFile(const SettingsFile &settings);
    void setNewVersionForm(TFormNewV *form) { m_newVersion = form; }
    // The splash, while the hand-over at the first activation is still to come;
    // this window owns it from now on, and deletes it if closed before then.
    void setSplash(QWidget *splash) { m_splash = splash; }
    // A file from the command line, opened as File > Open would once the settings are read.
    void setStartupFile(const QString &path) { m_startupFile = path; }

    MainSession &session() { return m_session; }

    QString AppDir;
    std::vector<TSubT> &Subt1 = m_session.Subt1;
    quint16 &Cnt1 = m_session.Cnt1;
    quint8 &ShowTime1 = m_session.ShowTime1;
    QByteArray &sss0 = m_session.sss0;
    QByteArray &sss1 = m_session.sss1;
    bool HlpBlock = false; // nothing sets it: the window returns to the top at its next activation

    TGroupBoxXP *GroupFile1;
    QLabel *LabelFile1;
    QLineEdit *EditFile1;
    QPushButton *ButtonFile1;
    QLabel *LabelStart1;
    QLineEdit *EditStart1;
    QLabel *LabelTime1;
    TGroupBoxXP *GroupFont;
    QPushButton *ButtonFont1;
    QWidget *PanelExmp;
    QWidget *PanelExmp1;
    QLabel *LabelExmp1;
    QLabel *LabelFont1;
    QPushButton *ButtonGo;
    QPushButton *ButtonExit;
    SubtitleFont &FontDialog1 = m_session.FontDialog1; // its charset decodes subtitles
    SubtitleFont &PreviewFont = m_session.PreviewFont; // the font of LabelExmp1, which playback uses
    QTimer *Timer1;
    QTimer *Timer3;
    QTimer *Timer5;
    QMenu *MenuFile;
    QAction *MenuOpen1;
    QAction *MenuFont1;
    QAction *MenuGo;
    QAction *N6;
    QAction *MenuExit;
    QMenu *MenuHelp;
    QAction *MenuHlp;
    QAction *N4;
    QAction *MenuAbout;
    QAction *MenuNewV;
    QAction *MenuHomepage;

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
    void MenuAboutClick();
    void MenuHomepageClick();
    void MenuNewVClick();
    // Starts the update check; the answer comes from the event loop.
    void FetchLatestVersion(const QString &address);
    VersionFetch &versionFetch() { return *m_versionFetch; }
    void Timer3Timer();
    void Timer5Timer();
    void ButtonGoClick();
    void Timer1Timer();

    void LoadSettings();
    void SaveSettings();
    void SetForeground(QWidget *window);

    // RunOwner
    void PauseClockStep() override;
    bool RunPaused() const override;
    void StopCueTick() override;
    void ReturnFromRun() override;
    QString SyncStep(SyncCommand command) override;
    QString RateStep(RatePreset preset) override;
    double RunRate() const override;

    // A run key pressed anywhere, or inside the program where no grab is had.
    void RunKeyPressed(RunKey key);

    int alpha() const { return m_alpha; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // Gives the run keys to the overlay's and remote panel's menus as shortcuts,
    // and takes them from the desktop for the run.
    void buildMenu();
    void setGoEnabled(bool enabled);
    void showLoadError(const QString &message);
    void showPreviewFont();
    void setFontLabel(const SubtitleFont &font);
    void handOverFromSplash();
    void setStaysOnTop(bool onTop);
    QSize outerSize() const;
    void NewVersionAnswered(const LatestRelease &v);
    void showHeldNewVersionAnswer();
    void openWebPage(const QString &address);

    const Clock &m_clock;
    UserDialogs &m_dialogs;
    std::unique_ptr<RunView> m_runView;
    std::unique_ptr<RunKeys> m_runKeys;
    std::unique_ptr<BandScreens> m_bandScreens;
    std::unique_ptr<ScreenAwake> m_awake; // from Go to stop, paused or not
    TForm1 *m_overlay = nullptr;
    TFormRC1 *m_remote = nullptr;
    TFormAbout *m_about = nullptr;
    TFormNewV *m_newVersion = nullptr;
    VersionFetch *m_versionFetch;
    QPointer<QWidget> m_splash;
    QString m_startupFile;
    std::optional<LatestRelease> m_heldNewVersionAnswer; // came during a run
    bool m_handingOver = false;
    int m_alpha = 0;
    std::unique_ptr<FramePlacement> m_placement;
};
