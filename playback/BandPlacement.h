#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where the band goes on a desktop of one or more screens, given each screen's
// whole geometry, the primary screen first. The band spans its screen's whole
// width and sits flush with its bottom edge, over any panel of the desktop:
// the film it is read against fills the whole screen, and with one screen the
// band stays exactly where it has always been.
class BandPlacement
{
public:
    explicit BandPlacement(QList<QRect> screens) : m_screens(std::move(screens)) {}

    // The screen that holds point; a point on no screen (in a gap between
    // screens, or on one that has gone) takes the nearest, the first of equals.
    // -1 when there are no screens.
    int screenAt(QPoint point) const;
    QRect screen(int index) const { return m_screens.value(index); }

    // The band of the given height across screen index, flush with its bottom.
    QRect bandOn(int index, int height) const;

    // Go: the band on the screen that holds the main window's centre.
    QRect forRun(QPoint mainCentre, int height) const;

    // After the screens changed during a run. A band still where Go put it
    // follows the bottom of the screen that now holds its centre (or the
    // nearest); a band the user moved stays while its centre is on a screen,
    // and goes to the bottom of the nearest screen when it is not.
    QRect afterScreensChanged(QRect band, QRect placedByGo) const;

    // The band made height tall for a cue that needs it: its top moves up, its
    // bottom stays where it is, and it never grows above the screen's top. A
    // band is never made shorter than it is.
    static QRect grownUpward(const QRect &band, int height, const QRect &screen);

private:
    QList<QRect> m_screens;
};
