#pragma once

#include <cstddef>

// Counts the heap the code under test holds, so a target can tell an input that
// makes the program keep far more memory than the input's size from one that
// merely runs long. Works through the sanitizer allocator's hooks.
namespace FuzzHeap {

// Starts counting from what is allocated now.
void startPeak();
// The most bytes held at once above the start since startPeak().
std::size_t peakSinceStart();

} // namespace FuzzHeap
