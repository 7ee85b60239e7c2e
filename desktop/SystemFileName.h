#pragma once

#include <QByteArray>
#include <QString>

// A path as the program holds it (a QString from the open dialog, the settings
// file or the command line) turned back into the name the system gives the
// file. A name that is not valid UTF-8 (Latin-1 bytes from an old disk) reaches
// the program with a replacement character for each such byte, and encoding it
// again names no file: each part of the path that names nothing is then looked
// up among its folder's entries by how its name reads.
namespace SystemFileName {

// The system's name for path: QFile::encodeName(path) when that names a file or
// the path needs no look-up; otherwise the name of the one entry that reads as
// path, part by part. Where no entry, or more than one, reads so, the part is
// encoded as it stands, so that the open reports the file as missing.
QByteArray of(const QString &path);

} // namespace SystemFileName
