#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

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

// Puts the message into the dialog, shows it modally through execModal (which
// gives back how it closed, so that tests answer it without blocking) and hides
// Download again afterwards; true exactly when the user chose Download.
bool ShowNewVersionDialog(TFormNewV &form, const std::function<int(QDialog *)> &execModal, const QString &message);
