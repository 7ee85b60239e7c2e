#pragma once

#include "settings/Settings.h"

#include <QString>

class Clock;
class GlobalKeys;
class ScreenKeeper;
class UserDialogs;

// What the main window works with that reaches outside the program: made at
// start-up, so that tests give it their own.
struct MainServices
{
    const Clock &clock;
    UserDialogs &dialogs;
    SettingsFile settingsFile;
    QString appDir;            // the program's folder, with a separator at the end
    ScreenKeeper &screen;      // kept awake during a run
    GlobalKeys &runKeys;       // the run keys while another program has the focus
};
