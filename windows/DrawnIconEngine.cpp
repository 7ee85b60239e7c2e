/*
 * Puts off drawing an icon until something asks about it, then passes painting, size and null
 * queries on to the finished QIcon. They all go through icon(), which runs the stored function and
 * keeps its result.
 */
#include "windows/DrawnIconEngine.h"

#include <QPainter>

DrawnIconEngine::DrawnIconEngine(std::function<QIcon()> draw)
    : m_drawing(std::make_shared<Drawing>())
{
    m_drawing->draw = std::move(draw);
}

const QIcon &DrawnIconEngine::icon()
{
    // A flag of its own, so that a draw() returning a null icon is not run again.
    if (!m_drawing->drawn) {
        m_drawing->icon = m_drawing->draw();
        m_drawing->drawn = true;
    }
    return m_drawing->icon;
}

void DrawnIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
}

QSize DrawnIconEngine::actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    return icon().actualSize(size, mode, state);
}

QPixmap DrawnIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state)
{
    // At a ratio of 1 the icon asks its engine for exactly this pixmap.
    return icon().pixmap(size, 1.0, mode, state);
}

QList<QSize> DrawnIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    return icon().availableSizes(mode, state);
}

bool DrawnIconEngine::isNull()
{
    return icon().isNull();
}

QString DrawnIconEngine::key() const
{
    return QStringLiteral("DrawnIconEngine");
}

QIconEngine *DrawnIconEngine::clone() const
{
    // The copy shares m_drawing, so whichever engine is used first draws for both.
    return new DrawnIconEngine(*this);
}
