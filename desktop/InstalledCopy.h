#pragma once

#include <QString>

// Whether the program runs as an installed copy (from a package or `cmake
// --install`), told by a mark that only installing puts beside the guide. A copy
// run from its build folder or an unpacked archive has none.
namespace InstalledCopy {

// The mark's path relative to the executable's folder, as installing lays it.
QString installedMark();

// appDir is the executable's folder; markFromAppDir the mark's path relative to it.
bool at(const QString &appDir, const QString &markFromAppDir = installedMark());

} // namespace InstalledCopy
