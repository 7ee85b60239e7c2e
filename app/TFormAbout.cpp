#include "app/TFormAbout.h"

#include "windows/Pictures.h"
#include "basics/Version.h"
#include "windows/PixelFont.h"
#include "look/SystemColours.h"

#include <QLabel>
#include <QPushButton>

namespace {

QLabel *label(QWidget *parent, const QString &text, QRect geometry, const QFont &font)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setFont(font);
    return l;
}

} // namespace

TFormAbout::TFormAbout(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Quorvaline Lite"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(257, 158);
    setFont(tahoma(11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, SystemColours::light3D());
    setPalette(pal);

    Image1 = new QLabel(this); // its picture comes at the first showing
    Image1->setGeometry(169, 7, 80, 59);
    Label2 = label(this, QStringLiteral("Quorvaline"), QRect(8, 32, 62, 13), tahoma(11, true));
    // Where Arial Black is missing, Tahoma (registered with the program where
    // Wine's clone is installed) fits the title in its place; the desktop's
    // default face would be too wide.
    QFont title = pixelFont(QStringLiteral("Arial Black"), 19, true);
    title.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("Tahoma")});
    Label1 = label(this, QStringLiteral("Quorvaline Lite"), QRect(8, 43, 159, 27), title);
    QPalette navy = Label1->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 128));
    Label1->setPalette(navy);
    Label5 = label(this, QLatin1Char('v') + QLatin1String(ProgramVersion), QRect(192, 72, 55, 13), tahoma(11, true));
    Label5->adjustSize(); // sized to its text: a pixel wider than designed in the clone of Tahoma
    Label3 = label(this,
                   QStringLiteral("Subtitles on their own clock,\nabove every other window.\n"
                                  "Free to use and to pass on."),
                   QRect(8, 76, 143, 33), tahoma(9));
    ButtonOK = new QPushButton(Pictures::okButton(), QStringLiteral("&OK"), this);
    ButtonOK->setGeometry(88, 125, 89, 25);
    ButtonOK->setDefault(true);
    QObject::connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormAbout::showEvent(QShowEvent *event)
{
    // Drawn here rather than at the program's start, which most runs never
    // follow with the About command.
    if (Image1->pixmap().isNull())
        Image1->setPixmap(Pictures::about());
    QDialog::showEvent(event);
}
