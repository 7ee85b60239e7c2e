/*
 * Builds the fixed-size answer box of the update check and runs it once per call. The buttons end
 * it through accept and reject, and ShowNewVersionDialog turns that result into a bool. Download
 * starts hidden and is hidden again after each run, so it has to be shown anew for each offer.
 */
#include "update/TFormNewV.h"

#include "windows/Pictures.h"
#include "windows/PixelFont.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

TFormNewV::TFormNewV(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormNewV"));
    setWindowTitle(QStringLiteral("New version"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(345, 113);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11));

    Image1 = new QLabel(this);
    Image1->setGeometry(24, 24, 49, 49);
    Image1->setPixmap(Pictures::newVersion());
    Label1 = new QLabel(this);
    Label1->setGeometry(88, 24, 241, 41);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Made in tab order: Close first, then Download.
    BtnCls = new QPushButton(QStringLiteral("&Close"), this);
    BtnCls->setGeometry(192, 80, 89, 25);
    BtnOK = new QPushButton(QStringLiteral("&Download"), this);
    BtnOK->setGeometry(88, 80, 89, 25);
    BtnOK->hide();
    // Neither is the dialog's default button; Enter presses the focused one.
    for (QPushButton *button : {BtnOK, BtnCls})
        button->setDefault(false);
    BtnCls->setFocus();

    QObject::connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(BtnCls, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormNewV::keyPressEvent(QKeyEvent *event)
{
    // QDialog would reject on a plain Escape, so the key is consumed here; other keys keep their
    // usual handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ShowNewVersionDialog(TFormNewV &form, const std::function<int(QDialog *)> &execModal, const QString &message)
{
    form.Label1->setText(message);
    // Moved back to the origin, the frame rectangle has its centre at half the frame's size, so
    // the difference is the top left corner that centres the dialog, title bar included.
    if (const QScreen *screen = form.screen())
        form.move(screen->availableGeometry().center() - form.frameGeometry().translated(-form.pos()).center());
    // The form is reused, so the focus may still be where the last run left it.
    form.BtnCls->setFocus();
    const int result = execModal(&form);
    form.BtnOK->hide();
    return result == QDialog::Accepted;
}
