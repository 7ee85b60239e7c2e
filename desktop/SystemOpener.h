#pragma once

#include <functional>

class QString;
class QUrl;
class QWidget;

// Hands a web address or a local file to the desktop's own handler: the browser,
// the guide's viewer.
class SystemOpener
{
public:
    // Called with the owner when a handler that started fails after all; never
    // once the owner is gone.
    using Failed = std::function<void(QWidget *owner)>;

    // Opens url through xdg-open (given argument) where there is one, watching it
    // for failure, else through Qt's own handler. False when none could be started.
    static bool open(QWidget *owner, const QUrl &url, const QString &argument, Failed failed);
};
