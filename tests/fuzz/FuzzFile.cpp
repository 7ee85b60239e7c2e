/*
 * Gives the fuzz targets file names to work with. The folder is made on first use and kept for the
 * whole process, and each input overwrites the same file in it. A failing system call aborts the
 * run.
 */
#include "FuzzFile.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const std::string &folder()
{
    static const std::string path = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? std::string("/dev/shm")
                                                             : QDir::tempPath().toStdString())
                              + "/qlt-fuzz-XXXXXX";
        // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        // Removed when the fuzzer ends normally; a crash leaves it for a look.
        static std::string removeAtExit;
        // The exit handler cannot capture anything, so it reads the path from a static copy.
        removeAtExit = pattern;
        std::atexit([] {
            unlink((removeAtExit + "/input").c_str());
            unlink((removeAtExit + "/scratch").c_str());
            rmdir(removeAtExit.c_str());
        });
        return pattern;
    }();
    return path;
}

} // namespace

namespace FuzzFile {

QString write(const std::uint8_t *data, std::size_t size)
{
    const std::string name = folder() + "/input";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        std::perror("open");
        std::abort();
    }
    std::size_t done = 0;
    // A write may take only part of the data, so the loop goes on from where the last one stopped.
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) {
            std::perror("write");
            std::abort();
        }
        done += std::size_t(n);
    }
    close(fd);
    return QString::fromStdString(name);
}

QString scratchName()
{
    return QString::fromStdString(folder() + "/scratch");
}

} // namespace FuzzFile
