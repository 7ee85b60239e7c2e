#include "app/HelpCommands.h"

#include "app/MainSession.h"
#include "app/TFormAbout.h"
#include "app/UserDialogs.h"
#include "desktop/HelpLocation.h"
#include "update/TFormNewV.h"
#include "update/VersionFetch.h"

#include <QDir>
#include <QPushButton>

#include <utility>

HelpCommands::HelpCommands(QWidget *window, UserDialogs &dialogs, const MainSession &session,
                           const QString &appDir, std::function<bool()> duringRun)
    : m_window(window), m_dialogs(dialogs), m_session(session), m_appDir(appDir),
      m_duringRun(std::move(duringRun)), m_versionFetch(new VersionFetch(window))
{
}

void HelpCommands::help()
{
    const HelpLocation location(m_appDir);
    const QString help = location.fileToOpen();
    if (help.isEmpty())
        m_dialogs.error(m_window, QStringLiteral("The help file was not found:\n%1\n%2")
                                      .arg(QDir::toNativeSeparators(location.compiledHelp()),
                                           QDir::toNativeSeparators(location.guide())));
    else if (!m_dialogs.openHelpFile(m_window, help))
        m_dialogs.error(m_window, MainSession::noHelpViewerMessage(QDir::toNativeSeparators(help)));
}

void HelpCommands::about()
{
    if (!m_about)
        return;
    m_about->move(m_window->frameGeometry().center() - m_about->rect().center());
    m_dialogs.showModal(m_about);
}

void HelpCommands::homePage()
{
    m_dialogs.openWebPage(m_window, QStringLiteral("home page"), m_session.addresses().homePage);
}

void HelpCommands::checkForNewVersion()
{
    // The check runs on the event loop: a second command meanwhile does nothing.
    if (m_versionFetch->isRunning())
        return;
    fetchLatestVersion(m_session.addresses().versionInfo);
}

void HelpCommands::fetchLatestVersion(const QString &address)
{
    // The window stays usable meanwhile, so the pointer says "working", not "wait".
    if (m_versionFetch->start(address, [this](const LatestRelease &v) { answered(v); }))
        m_window->setCursor(Qt::BusyCursor);
}

void HelpCommands::answered(const LatestRelease &v)
{
    // Every end of the check comes here (an answer, a failure, the time-out), and
    // before anything is shown of it.
    m_window->unsetCursor();
    // During a run the main window is hidden and disabled: a modal answer would
    // come up disabled over the band and hold back its commands. It waits for the run's end.
    if (m_duringRun()) {
        m_heldAnswer = v;
        return;
    }
    const NewVersionAnswer answer = AnswerFor(v);
    if (answer.isError) {
        m_dialogs.error(m_window, answer.message);
        return;
    }
    if (!m_newVersion)
        return;
    m_newVersion->BtnOK->setVisible(answer.offerDownload);
    const auto execModal = [this](QDialog *dialog) { return m_dialogs.execModal(dialog); };
    if (!ShowNewVersionDialog(*m_newVersion, execModal, answer.message) || !answer.offerDownload)
        return;
    m_dialogs.openWebPage(m_window, QStringLiteral("downloads page"), m_session.addresses().downloads);
}

void HelpCommands::showHeldAnswerLater()
{
    if (m_heldAnswer)
        QMetaObject::invokeMethod(m_window, [this] { showHeldAnswer(); }, Qt::QueuedConnection);
}

void HelpCommands::showHeldAnswer()
{
    if (const std::optional<LatestRelease> held = std::exchange(m_heldAnswer, std::nullopt))
        answered(*held);
}
