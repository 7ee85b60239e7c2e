#include "app/Application.h"

#include <QMessageBox>

#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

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
    return false;
}
