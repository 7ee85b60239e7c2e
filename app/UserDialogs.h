#pragma once

#include "settings/Settings.h"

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
    // Opens one of the program's pages (page names it: "home page") in the
    // browser. The address comes from the settings file, so only an http or https
    // address with a host is handed over; any other is refused in an "Error" box.
    // Where no browser starts, an "Error" box gives the address to copy. True
    // when a browser was started on it.
    bool openWebPage(QWidget *owner, const QString &page, const QString &address);
    // The same for a local file (the user guide): false when no program could be
    // started; one that starts and then fails is reported in an "Error" box with
    // the file's path.
    virtual bool openHelpFile(QWidget *owner, const QString &path);

protected:
    // Opens a checked web address with the system's default handler; false when
    // none could be started. A handler that starts and then fails reports it to
    // the owner itself, in an "Error" box with the address.
    virtual bool openWebAddress(QWidget *owner, const QString &address);
};
