/*
 * Chooses a rectangle for the band from the stored screens: screenAt picks one by distance and
 * bandOn lays the band along its bottom edge.
 */
#include "playback/BandPlacement.h"

#include <limits>

namespace {

// Squared distance from point to the nearest pixel of rect; 0 inside.
qint64 distanceSquared(QPoint point, const QRect &rect)
{
    const qint64 dx = point.x() < rect.left() ? rect.left() - point.x()
                      : point.x() > rect.right() ? point.x() - rect.right() : 0;
    const qint64 dy = point.y() < rect.top() ? rect.top() - point.y()
                      : point.y() > rect.bottom() ? point.y() - rect.bottom() : 0;
    // Both gaps are 64-bit, so squaring them cannot overflow int.
    return dx * dx + dy * dy;
}

} // namespace

int BandPlacement::screenAt(QPoint point) const
{
    int best = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < m_screens.size(); ++i) {
        const qint64 d = distanceSquared(point, m_screens[i]);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QRect BandPlacement::bandOn(int index, int height) const
{
    // With no screens, screenAt's -1 ends here as a null rectangle.
    if (index < 0 || index >= m_screens.size())
        return QRect();
    const QRect s = m_screens[index];
    // QRect's bottom is its last pixel row, hence the + 1: height 100 on rows 0 to 1079 starts at
    // 980.
    return QRect(s.left(), s.bottom() + 1 - height, s.width(), height);
}

QRect BandPlacement::forRun(QPoint mainCentre, int height) const
{
    return bandOn(screenAt(mainCentre), height);
}

QRect BandPlacement::afterScreensChanged(QRect band, QRect placedByGo) const
{
    const QPoint centre = band.center();
    const int index = screenAt(centre);
    if (index < 0)
        return band;
    // A band still where Go put it is laid again even when its centre is on a screen, whose bottom
    // may have moved.
    if (band == placedByGo || !m_screens[index].contains(centre))
        return bandOn(index, band.height());
    return band;
}

QRect BandPlacement::grownUpward(const QRect &band, int height, const QRect &screen)
{
    // For a band on rows 980 to 1079, height 300 gives top 780, while height 50 keeps 980.
    const int top = qMin(band.top(), qMax(screen.top(), band.bottom() + 1 - height));
    return QRect(QPoint(band.left(), top), band.bottomRight());
}
