#pragma once

#include <QtGlobal>

// The offscreen platform warns about every raise, mask and grab it cannot do;
// the tests assert the values instead, so these warnings are noise.
inline void quietOffscreenWarnings()
{
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
            return;
        previous(type, context, message);
    });
}
