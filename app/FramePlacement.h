#pragma once

#include <QMargins>
#include <QPoint>

#include <optional>

class QTimer;
class QWidget;

// Places a top-level window by its frame's corner, the place the settings file
// keeps. Until the window manager has framed the window, move() puts the client
// area there, so each start would shift the window by the frame's size: the
// corner is held and the window moved again once the frame is known.
class FramePlacement
{
public:
    explicit FramePlacement(QWidget *window);

    void place(QPoint frameTopLeft);
    // Moves the window once its frame is known; call on activation and moves.
    void settle();
    bool pending() const { return m_toPlace.has_value(); }
    // The frame's corner now, or the one still to be applied.
    QPoint frameTopLeft() const;

private:
    QMargins frameMargins() const;

    QWidget *m_window;
    QTimer *m_timer;
    std::optional<QPoint> m_toPlace;
    int m_checks = 0;
};
