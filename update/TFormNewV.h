#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class UserDialogs;

// The answer of the update check: a message, Close, and Download only while a
// newer release is offered. Created once and shown again for every check.
class TFormNewV : public QDialog
{
public:
    explicit TFormNewV(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label1;
    QPushButton *BtnOK;
    QPushButton *BtnCls;

protected:
    // No cancel button: Escape does not close the dialog.
    void keyPressEvent(QKeyEvent *event) override;
};

// Puts the message into the dialog, shows it modally and hides Download again
// afterwards; true exactly when the user chose Download.
bool ShowNewVersionDialog(TFormNewV &form, UserDialogs &dialogs, const QString &message);
