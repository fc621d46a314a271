// Files opened for reading only, the one way the files module touches the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zolt {

// Opens the file for reading only; null when it is missing, not a regular file (a directory,
// FIFO or device) or not readable.
// A loader needs no write access, so read-only resources load like any other.
std::FILE* OpenForReading(const std::string& fileName);
// The file's size in bytes, or -1 when it cannot be found.
int64_t ReadOnlyFileSize(std::FILE* file);
// Reads exactly count bytes from position into destination; false when fewer were there.
// Nothing is written beyond destination + count.
bool ReadAt(std::FILE* file, int64_t position, void* destination, std::size_t count);

}  // namespace zolt
