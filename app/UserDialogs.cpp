#include "app/UserDialogs.h"

#include "app/FontDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

void UserDialogs::error(QWidget *owner, const QString &text)
{
    QMessageBox::critical(owner, QStringLiteral("Error"), text, QMessageBox::Ok);
}

void UserDialogs::warning(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox::warning(owner, caption, text, QMessageBox::Ok);
}

QString UserDialogs::openSubtitleFile(QWidget *owner, const QString &directory)
{
    QFileDialog dialog(owner, QStringLiteral("Open subtitles file"), directory,
                       QStringLiteral("SubRip files (.srt) (*.srt)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("srt"));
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

void UserDialogs::openWebAddress(const QString &address)
{
    QDesktopServices::openUrl(QUrl(address));
}
