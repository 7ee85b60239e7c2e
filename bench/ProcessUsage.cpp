/*
 * Asks the kernel about the running process, through clock_gettime and files under /proc/self.
 */
#include "ProcessUsage.h"

#include <ctime>
#include <fstream>
#include <string>

namespace ProcessUsage {

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

long statusKb(const char *field)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        // The file's field names end in a colon, which the caller leaves out.
        if (key == std::string(field) + ":") {
            status >> value;
            return value;
        }
        // Drops the rest of the line, so the next word read is a field name.
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

bool resetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

} // namespace ProcessUsage
