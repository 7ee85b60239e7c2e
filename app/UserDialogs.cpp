#include "app/UserDialogs.h"

#include "app/FontDialog.h"
#include "app/MainSession.h"
#include "desktop/SystemOpener.h"
#include "desktop/WebAddress.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

void UserDialogs::error(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok, owner);
    // An address or a path in the message can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void UserDialogs::warning(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
}

QString UserDialogs::openSubtitleFile(QWidget *owner, const QString &directory)
{
    QFileDialog dialog(owner, QStringLiteral("Open subtitles file"), directory);
    dialog.setNameFilters({QStringLiteral("Subtitle files (*.srt *.vtt *.ass *.ssa *.sub)"),
                           QStringLiteral("All files (*)")});
    // No default suffix: the reader goes by a file's text, so a file without an
    // extension opens as it is rather than as a missing "NAME.srt".
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

std::optional<SubtitleFont> UserDialogs::chooseFont(QWidget *owner, const SubtitleFont &current)
{
    FontDialog dialog(current, owner);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selected();
}

void UserDialogs::showModal(QDialog *dialog)
{
    dialog->exec();
}

int UserDialogs::execModal(QDialog *dialog)
{
    return dialog->exec();
}

bool UserDialogs::openWebPage(QWidget *owner, const QString &page, const QString &address)
{
    // A file: address or a bare path would have the handler run whatever it names.
    if (!IsWebAddress(address)) {
        error(owner, QStringLiteral("The %1's address is not a web address:\n%2").arg(page, address));
        return false;
    }
    if (!openWebAddress(owner, address)) {
        error(owner, MainSession::noBrowserMessage(address));
        return false;
    }
    return true;
}

bool UserDialogs::openWebAddress(QWidget *owner, const QString &address)
{
    const QString failure = MainSession::noBrowserMessage(address);
    return SystemOpener::open(owner, QUrl(address), address,
                              [this, failure](QWidget *window) { error(window, failure); });
}

bool UserDialogs::openHelpFile(QWidget *owner, const QString &path)
{
    // A file: URL, as Qt's own handler hands it over.
    const QUrl url = QUrl::fromLocalFile(path);
    const QString failure = MainSession::noHelpViewerMessage(QDir::toNativeSeparators(path));
    return SystemOpener::open(owner, url, url.toString(),
                              [this, failure](QWidget *window) { error(window, failure); });
}
