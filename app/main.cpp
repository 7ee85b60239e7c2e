// Quorvaline Lite: subtitles on their own clock, in a band above every window.

#include "app/Application.h"
#include "app/TFormAbout.h"
#include "app/TFormMain.h"
#include "app/TFormNewV.h"
#include "app/TFormSplash.h"
#include "app/UserDialogs.h"
#include "playback/Clock.h"
#include "windows/TForm1.h"
#include "windows/TFormRC1.h"
#include "windows/WindowFonts.h"

int main(int argc, char **argv)
{
    Application app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvaline Lite"));
    WindowFonts::install();

    // The splash is on screen while the windows are made.
    auto *splash = new TFormSplash;
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    MonotonicClock clock;
    UserDialogs dialogs;
    TFormMain FormMain(clock, dialogs);
    TForm1 Form1;
    TFormAbout FormAbout(&FormMain);
    TFormRC1 FormRC1(clock);
    TFormNewV FormNewV(&FormMain);
    Form1.setPeers(&FormRC1, &FormMain);
    FormRC1.setOverlay(&Form1);
    FormMain.setRunWindows(&Form1, &FormRC1, &FormAbout);
    FormMain.setNewVersionForm(&FormNewV);
    FormMain.setSplash(splash);

    FormMain.show();
    return app.exec();
}
