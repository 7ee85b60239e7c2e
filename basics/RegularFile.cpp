#include "basics/RegularFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a file that is not a regular file is, in words.
QString fileKind(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a directory");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file of data");
}

RegularFileOpen systemError(int error)
{
    const bool missing = error == ENOENT || error == ENOTDIR;
    return {missing ? RegularFileOpen::Result::Missing : RegularFileOpen::Result::Unreadable,
            QString::fromLocal8Bit(std::strerror(error))};
}

RegularFileOpen notRegular(mode_t mode)
{
    return {RegularFileOpen::Result::NotRegularFile, fileKind(mode)};
}

} // namespace

RegularFileOpen OpenRegularFile(const QByteArray &systemName, QFile &file)
{
    if (systemName.isEmpty() || systemName.contains('\0'))
        return systemError(ENOENT);
    // Looked at before opening, as opening some devices already does something.
    struct stat before;
    if (::stat(systemName.constData(), &before) != 0)
        return systemError(errno);
    if (!S_ISREG(before.st_mode))
        return notRegular(before.st_mode);
    // Without O_NONBLOCK, a FIFO put in the file's place meanwhile would block
    // the open until some writer came; what was opened is checked again.
    const int fd = ::open(systemName.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return systemError(errno);
    struct stat opened;
    if (::fstat(fd, &opened) != 0) {
        const int error = errno;
        ::close(fd);
        return systemError(error);
    }
    if (!S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notRegular(opened.st_mode);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        ::close(fd);
        return systemError(error);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {RegularFileOpen::Result::Unreadable, file.errorString()};
    }
    return {RegularFileOpen::Result::Opened, QString()};
}
