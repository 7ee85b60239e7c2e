#pragma once

#include "update/LatestRelease.h"

#include <QString>

#include <functional>
#include <optional>

class MainSession;
class QWidget;
class TFormAbout;
class TFormNewV;
class UserDialogs;
class VersionFetch;

// The Help menu's commands: the guide, About, the home page and the update
// check, whose answer waits while a run is on.
class HelpCommands
{
public:
    // window: the main window, over which the dialogs come; appDir: the
    // program's folder, as the window holds it; duringRun: whether a run is on.
    HelpCommands(QWidget *window, UserDialogs &dialogs, const MainSession &session, const QString &appDir,
                 std::function<bool()> duringRun);

    void setAboutForm(TFormAbout *about) { m_about = about; }
    void setNewVersionForm(TFormNewV *form) { m_newVersion = form; }

    void help();
    void about();
    void homePage();
    // Does nothing while an earlier check still runs.
    void checkForNewVersion();
    // Starts the update check; the answer comes from the event loop. Until it
    // comes, the pointer over the window shows that the check is working.
    void fetchLatestVersion(const QString &address);
    VersionFetch &versionFetch() { return *m_versionFetch; }
    // An answer that came during the run, shown from the event loop once the band has gone.
    void showHeldAnswerLater();

private:
    void answered(const LatestRelease &release);
    void showHeldAnswer();

    QWidget *m_window;
    UserDialogs &m_dialogs;
    const MainSession &m_session;
    const QString &m_appDir;
    std::function<bool()> m_duringRun;
    TFormAbout *m_about = nullptr;
    TFormNewV *m_newVersion = nullptr;
    VersionFetch *m_versionFetch; // a child of the window
    std::optional<LatestRelease> m_heldAnswer;
};
