#include "HugePageHeap.h"

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(QLT_PLAIN_HEAP)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

void prepareHeapForList(std::int64_t bytes)
{
    // A list holds each cue in a few small blocks, the first touch of each of
    // whose pages is a fault: a tenth of srtdump's run on a large file.
    constexpr std::int64_t HugePage = 2 * 1024 * 1024;
    // Gathering many huge pages can cost the system more than the faults they
    // save (it may have to compact memory for them, and was seen to take seconds
    // for a list of 800 MB), so a very long list is left to the usual pages.
    constexpr std::int64_t Most = 128 * 1024 * 1024;
    if (bytes < 2 * HugePage || bytes > Most)
        return;
    const std::int64_t size = bytes;
    // Blocks up to the largest the C library allows stay on the heap rather
    // than in mappings of their own, and the heap keeps what is freed at its top.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, int(2 * size));
    mallopt(M_TOP_PAD, int(size));
    auto *const before = static_cast<char *>(sbrk(0));
    // A block larger than any free one makes the heap grow, by the pad too.
    // (Through a volatile pointer, as a block freed unused may be left out.)
    void *volatile grown = std::malloc(std::size_t(HugePage));
    std::free(grown);
    mallopt(M_TOP_PAD, 128 * 1024);
    auto *const top = static_cast<char *>(sbrk(0));
    if (before == reinterpret_cast<char *>(-1) || top - before < size)
        return; // the heap could not grow: leave it as the library has it
    const auto alignedUp = [](char *at) {
        return reinterpret_cast<char *>((reinterpret_cast<std::uintptr_t>(at) + HugePage - 1)
                                        & ~std::uintptr_t(HugePage - 1));
    };
    char *const start = alignedUp(before);
    if (top - start >= HugePage)
        madvise(start, std::size_t(top - start), MADV_HUGEPAGE);
}

#else

void prepareHeapForList(std::int64_t) {}

#endif
