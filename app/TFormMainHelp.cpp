#include "app/TFormMain.h"

#include "desktop/HelpLocation.h"
#include "update/LatestRelease.h"
#include "app/TFormAbout.h"
#include "update/TFormNewV.h"
#include "desktop/UserDialogs.h"
#include "update/VersionFetch.h"
#include "windows/TForm1.h"

#include <QDir>
#include <QPushButton>

// The Help menu's commands: help, About, the home page and the update check.

void TFormMain::MenuHlpClick()
{
    const HelpLocation location(AppDir);
    const QString help = location.fileToOpen();
    if (help.isEmpty())
        m_dialogs.error(this, QStringLiteral("The help file was not found:\n%1\n%2")
                                  .arg(QDir::toNativeSeparators(location.compiledHelp()),
                                       QDir::toNativeSeparators(location.guide())));
    else if (!m_dialogs.openHelpFile(this, help))
        m_dialogs.error(this, MainSession::noHelpViewerMessage(QDir::toNativeSeparators(help)));
    // Step down from the top, so that the help viewer can come in front.
    setStaysOnTop(false);
}

void TFormMain::MenuAboutClick()
{
    if (!m_about)
        return;
    m_about->move(frameGeometry().center() - m_about->rect().center());
    m_dialogs.showModal(m_about);
}

void TFormMain::MenuHomepageClick()
{
    m_dialogs.openWebPage(this, QStringLiteral("home page"), m_session.addresses().homePage);
}

void TFormMain::MenuNewVClick()
{
    // The check runs on the event loop: a second command meanwhile does nothing.
    if (m_versionFetch->isRunning())
        return;
    FetchLatestVersion(m_session.addresses().versionInfo);
}

void TFormMain::FetchLatestVersion(const QString &address)
{
    m_versionFetch->start(address, [this](const LatestRelease &v) { NewVersionAnswered(v); });
}

void TFormMain::NewVersionAnswered(const LatestRelease &v)
{
    // During a run this window is hidden and disabled: a modal answer would come
    // up disabled over the band and hold back its commands. It waits for the run's end.
    if (m_overlay && m_overlay->isVisible()) {
        m_heldNewVersionAnswer = v;
        return;
    }
    const NewVersionAnswer answer = AnswerFor(v);
    if (answer.isError) {
        m_dialogs.error(this, answer.message);
        return;
    }
    if (!m_newVersion)
        return;
    m_newVersion->BtnOK->setVisible(answer.offerDownload);
    if (!ShowNewVersionDialog(*m_newVersion, m_dialogs, answer.message) || !answer.offerDownload)
        return;
    m_dialogs.openWebPage(this, QStringLiteral("downloads page"), m_session.addresses().downloads);
}
