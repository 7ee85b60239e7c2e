// An idle Qt Widgets window, the baseline the playback benchmark compares with.
// Runs for the given number of seconds (default 10), then quits.

#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel window(QStringLiteral("idle"));
    window.resize(377, 232);
    window.show();
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    return app.exec();
}
