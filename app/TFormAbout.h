#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The About dialog, shown modally from the Help menu.
class TFormAbout : public QDialog
{
public:
    explicit TFormAbout(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Label2;
    QLabel *Label1;
    QLabel *Label5;
    QLabel *Label3;
    QPushButton *ButtonOK;

protected:
    void showEvent(QShowEvent *event) override;
};
