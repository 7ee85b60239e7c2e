#pragma once

#include <QColor>
#include <QWidget>

// A panel with an outer and an inner bevel and a border between them, painted in
// its own colour or showing its parent's.
class BevelPanel : public QWidget
{
public:
    enum class Bevel { None, Raised, Lowered };

    explicit BevelPanel(QWidget *parent = nullptr);

    void setBevels(Bevel outer, Bevel inner, int borderWidth = 0);
    // An invalid colour shows the parent's colour.
    void setColour(const QColor &colour);
    QColor colour() const { return m_colour; }

    // The width of the bevel rings on each side.
    int frameWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Bevel m_outer = Bevel::None;
    Bevel m_inner = Bevel::None;
    int m_borderWidth = 0;
    QColor m_colour;
};
