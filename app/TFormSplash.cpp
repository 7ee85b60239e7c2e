/*
 * Builds the start-up splash in its constructor: a fixed-size, frameless window with a picture
 * behind three text labels, which share one helper for their place, font and colour. The picture
 * and the labels are children of the window, so Qt deletes them with it.
 */
#include "app/TFormSplash.h"

#include "windows/Pictures.h"
#include "basics/Version.h"
#include "windows/PixelFont.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace {

QLabel *label(QWidget *parent, const QString &text, QRect geometry, int pixels, const QColor &colour)
{
    auto *l = new QLabel(text, parent);
    l->setGeometry(geometry);
    l->setFont(tahoma(pixels, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    return l;
}

} // namespace

TFormSplash::TFormSplash() : QWidget(nullptr)
{
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(180, 108);
    // Made before the labels, as later siblings stack above earlier ones. At 185 by 113 it is
    // larger than the 180 by 108 window, which clips the excess.
    Image1 = new QLabel(this);
    Image1->setGeometry(0, 0, 185, 113);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(Pictures::splash());
    const QColor gold(255, 206, 106);
    LblAuthor = label(this, QStringLiteral("Quorvaline team"), QRect(72, 6, 104, 13), 8, gold);
    LblVersion = label(this, QStringLiteral("version ") + QLatin1String(ProgramVersion), QRect(16, 74, 67, 10), 8, gold);
    LblVersion->adjustSize(); // sized to its text: a pixel wider than designed in the clone of Tahoma
    LblProgress = label(this, QStringLiteral("loading"), QRect(104, 86, 61, 14), 11, Qt::white);
    LblProgress->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Centred on the primary screen: no other window exists yet.
    move(QGuiApplication::primaryScreen()->geometry().center() - rect().center());
}
