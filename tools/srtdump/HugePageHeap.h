#pragma once

#include <cstdint>

// Readies the heap for a cue list of about the given size, so that loading a
// large file costs fewer page faults: the heap grows once by that much, in
// memory the system may back with huge pages, and it does not shrink between
// files. Only for a list of 4 MB to 128 MB, and where the C library and the
// system allow it; otherwise nothing happens, and the heap stays as the C
// library keeps it (the plain way). Memory is taken from the system only as it
// is touched.
void prepareHeapForList(std::int64_t bytes);
