#pragma once

#include <QString>
#include <QtGlobal>

// Overwrites name with the display name of a font charset; a charset without a
// name leaves name as it was.
void CharsetDisplayName(quint8 charset, QString &name);
