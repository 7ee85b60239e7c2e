#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// The readers under test take file names, so each input is written to one file
// in a private folder (in memory where the system offers /dev/shm).
namespace FuzzFile {

// Replaces the file's contents with the input and returns its name.
QString write(const std::uint8_t *data, std::size_t size);
// A second name in the same folder, for what a target writes itself.
QString scratchName();

} // namespace FuzzFile
