#pragma once

#include <QString>
#include <QStringList>

// The windows were laid out for Tahoma and MS Sans Serif. Where Wine's metric
// clones of them are installed (Debian's fonts-wine), the program registers them
// for itself, since fontconfig does not look in Wine's folder; with DejaVu Sans
// in their place the fixed layouts cut texts off.
class WindowFonts
{
public:
    static QString wineFolder() { return QStringLiteral("/usr/share/wine/fonts"); }

    // Registers the clones found in the folder, once per process; gives back
    // the families now available from them.
    static QStringList install(const QString &folder = wineFolder());
};
