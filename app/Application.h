#pragma once

#include <QApplication>

// The application object. A failure that no handler catches is reported in an
// "Error" box, and the program goes on running; nothing crosses the event loop.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
