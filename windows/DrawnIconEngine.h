#pragma once

#include <QIcon>
#include <QIconEngine>

#include <functional>
#include <memory>

// An icon whose pictures are drawn at its first use rather than when it is made:
// most of the program's icons sit in menus that a run may never open, and
// drawing them (each with a font to load) held up the start. Once drawn it
// answers exactly as the icon that draw() returns.
class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(std::function<QIcon()> draw);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QString key() const override;
    QIconEngine *clone() const override;

private:
    const QIcon &icon();

    // Shared by clones, so that an icon is drawn once however often it is copied.
    struct Drawing
    {
        std::function<QIcon()> draw;
        QIcon icon;
        bool drawn = false;
    };
    std::shared_ptr<Drawing> m_drawing;
};
