#pragma once

#include <QString>

// An address the program may fetch or hand to the browser: http or https with a
// host. The addresses come from the settings file, and a file: address or a bare
// path would have the desktop's handler run whatever it names.
bool IsWebAddress(const QString &address);
