#pragma once

// What a benchmark reads of its own process on Linux: the CPU time of the
// thread that loads, which other processes on a busy machine sway far less than
// the wall clock, and the resident memory with its peak, from /proc/self.
namespace ProcessUsage {

// Seconds of CPU time this thread has taken.
double threadCpuSeconds();

// Kilobytes of a field of /proc/self/status, such as "VmRSS" or "VmHWM"; -1
// where there is none.
long statusKb(const char *field);

// Starts the peak ("VmHWM") again from the memory in use now; false where the
// kernel does not let it be reset.
bool resetPeak();

} // namespace ProcessUsage
