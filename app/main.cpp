// Quorvaline Lite: subtitles on their own clock, in a band above every window.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "windows/Pictures.h"
#include "desktop/PlatformChoice.h"
#include "app/TFormAbout.h"
#include "app/TFormMain.h"
#include "update/TFormNewV.h"
#include "app/TFormSplash.h"
#include "app/UserDialogs.h"
#include "basics/Version.h"
#include "desktop/GlobalKeys.h"
#include "desktop/InstalledCopy.h"
#include "desktop/ScreenAwake.h"
#include "look/HintWindowInstaller.h"
#include "look/MenuPainterUnit.h"
#include "run/RunController.h"
#include "playback/Clock.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/WindowFonts.h"

#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    // Before the application, which needs a display that --help does not.
    // Qt's own options (-platform, -display) are taken out by the application,
    // so only this one is looked for here.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (CommandLine::parse(arguments, QDir::currentPath()).help) {
        std::fputs(qPrintable(CommandLine::usage()), stdout);
        return 0;
    }

    const PlatformChoice platform = PlatformChoice::fromEnvironment(argc, argv);
    if (!platform.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform.platform);
    // Said before the application starts: Qt may find no Wayland platform and stop.
    if (!platform.warning.isEmpty())
        qWarning("%s", qPrintable(platform.warning));
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvaline Lite"));
    WindowFonts::install();
    QCoreApplication::setApplicationVersion(QLatin1String(ProgramVersion));
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.quorvaline.QuorvalineLite"));
    QApplication::setWindowIcon(Pictures::programIcon());

    const CommandLine commandLine = CommandLine::parse(app.arguments().mid(1), QDir::currentPath());
    for (const QString &note : commandLine.notes)
        std::fprintf(stderr, "QuorvalineLt: %s\n", qPrintable(note));

    // Before any window: the menus attach to the painter as they are made, and
    // every tooltip is the program's own hint window.
    MenuPainterUnit menuPainter;
    HintWindowInstaller hints;

    // The splash is on screen while the windows are made.
    auto *splash = new TFormSplash;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    MonotonicClock clock;
    UserDialogs dialogs;
    const QString appDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QDir::separator();
    ScreenAwake screenAwake(QDBusConnection::sessionBus());
    const std::unique_ptr<GlobalKeys> runKeys = GlobalKeys::forSession();
    TFormMain FormMain(MainServices{
        clock, dialogs,
        SettingsFile(appDir, QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation),
                     InstalledCopy::at(appDir) ? SettingsFile::Place::PerUser
                                               : SettingsFile::Place::BesideExecutable),
        appDir,
        screenAwake, *runKeys});
    // From here every box that comes up puts the splash out of its way.
    FormMain.setSplash(splash);
    TForm1 Form1;
    TFormAbout FormAbout(&FormMain);
    TFormRC1 FormRC1(clock);
    TFormNewV FormNewV(&FormMain);
    FormMain.setRunWindows(&Form1, &FormRC1, &FormAbout);
    Form1.setPeers(&FormRC1, &FormMain.run());
    FormRC1.setOverlay(&Form1);
    FormMain.setNewVersionForm(&FormNewV);
    hints.setPlacementWindows(&FormMain, &FormRC1);
    FormMain.setStartupFile(commandLine.file);
    if (commandLine.follow)
        FormMain.setStartupFollow(commandLine.follow->player, commandLine.follow->mpvSocket);

    FormMain.show();
    if (!platform.warning.isEmpty()) {
        QTimer::singleShot(0, &FormMain, [&] {
            dialogs.warning(&FormMain, QStringLiteral("Wayland"), platform.warning);
        });
    }
    return app.exec();
}
