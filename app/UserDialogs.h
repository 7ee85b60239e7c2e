#pragma once

#include "app/Settings.h"

#include <QString>

#include <optional>

class QDialog;
class QWidget;

// Every modal dialog and message box of the main window goes through here, so
// that tests can answer them without blocking.
class UserDialogs
{
public:
    virtual ~UserDialogs() = default;

    // A message box with the caption "Error", the error icon and an OK button.
    virtual void error(QWidget *owner, const QString &text);
    // A message box with the warning icon and an OK button.
    virtual void warning(QWidget *owner, const QString &caption, const QString &text);
    // The open dialog for subtitle files; an empty string when cancelled.
    virtual QString openSubtitleFile(QWidget *owner, const QString &directory);
    // The font dialog; nothing when cancelled.
    virtual std::optional<SubtitleFont> chooseFont(QWidget *owner, const SubtitleFont &current);
    virtual void showModal(QDialog *dialog);
    // Shows the dialog modally and gives back how it closed (QDialog::DialogCode).
    virtual int execModal(QDialog *dialog);
    // Opens a web address with the system's default handler; false when none
    // could be started. A handler that starts and then fails reports it to the
    // owner itself, in an "Error" box with the address.
    virtual bool openWebAddress(QWidget *owner, const QString &address);
};
