/*
 * Installs the classic palette at construction and wraps event delivery, so that an exception
 * leaving a handler ends in a message box instead of unwinding through Qt's event loop.
 */
#include "app/Application.h"

#include "look/SystemColours.h"

#include <QMessageBox>

#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    // Before any window or menu: all of them read their system colours here.
    setPalette(SystemColours::classicPalette(palette()));
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    QString reason;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        reason = QString::fromLocal8Bit(e.what());
    } catch (...) {
        reason = QStringLiteral("An unexpected error occurred.");
    }
    QMessageBox::critical(activeWindow(), QStringLiteral("Error"), reason, QMessageBox::Ok);
    // The receiver may have stopped halfway, so the event is reported as not handled.
    return false;
}
