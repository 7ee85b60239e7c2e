#include "FuzzHeap.h"

#include <sanitizer/allocator_interface.h>

#include <atomic>

namespace {

// The fuzzers run one input at a time on one thread; relaxed order is enough.
std::atomic<std::size_t> current{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> base{0};

void onMalloc(const volatile void *, std::size_t size)
{
    const std::size_t now = current.fetch_add(size, std::memory_order_relaxed) + size;
    if (now > peak.load(std::memory_order_relaxed))
        peak.store(now, std::memory_order_relaxed);
}

void onFree(const volatile void *pointer)
{
    // The allocator still owns the block here, so its size can be asked for.
    const void *p = const_cast<const void *>(pointer);
    if (p && __sanitizer_get_ownership(p))
        current.fetch_sub(__sanitizer_get_allocated_size(p), std::memory_order_relaxed);
}

const bool installed = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree) != 0;

} // namespace

namespace FuzzHeap {

void startPeak()
{
    (void)installed;
    base = current.load();
    peak = base.load();
}

std::size_t peakSinceStart()
{
    return peak.load() - base.load();
}

} // namespace FuzzHeap
