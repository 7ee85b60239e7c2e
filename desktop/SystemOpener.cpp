/*
 * Runs xdg-open as a child process of the owner and leaves it running, with a handler on its end
 * that tells of a failure.
 */
#include "desktop/SystemOpener.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <utility>

bool SystemOpener::open(QWidget *owner, const QUrl &url, const QString &argument, Failed failed)
{
    // xdg-open starts happily where no browser is installed and only then
    // fails: watch it, so that the failure shows.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    // On this way failed is not called; only the value returned tells of a failure.
    if (xdgOpen.isEmpty())
        return QDesktopServices::openUrl(url);
    auto *process = new QProcess(owner);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QPointer<QWidget> guard(owner);
    QObject::connect(process, &QProcess::finished, process,
                     [process, guard, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((exitCode != 0 || status != QProcess::NormalExit) && guard)
                             failed(guard);
                     });
    process->start(xdgOpen, {argument});
    // Blocks until the process runs or could not be started. In the latter case finished does not
    // come, so the process is deleted below.
    if (process->waitForStarted())
        return true;
    process->deleteLater();
    return false;
}
