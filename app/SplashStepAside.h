#pragma once

#include <QObject>

class QWidget;

// Puts the splash out of sight the moment any dialog or message box comes up
// while it is on screen. The splash stays above every window and stands over
// the middle of the screen, where boxes come up: left there, it would cover the
// text the user has to read at start-up. Boxes come from many places (the
// settings, the run keys, the platform, the report of unhandled failures), so
// the whole application is watched rather than each of them.
class SplashStepAside : public QObject
{
public:
    // Watches for as long as the splash lives, as its child.
    explicit SplashStepAside(QWidget *splash);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_splash;
};
