// Files opened for reading only, the one way the files module touches the disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace zolt {

// Opens the file for reading only; null when it is missing, not a regular file (a directory,
// FIFO or device, refused without waiting on it), not readable, or reached through a link
// that another user made in a folder others may write.
// A loader needs no write access, so read-only resources load like any other.
std::FILE* OpenForReading(const std::string& fileName);
// The file's size in bytes, or -1 when it cannot be found.
int64_t ReadOnlyFileSize(std::FILE* file);
// Reads exactly count bytes from position into destination; false when fewer were there.
// Nothing is written beyond destination + count.
bool ReadAt(std::FILE* file, int64_t position, void* destination, std::size_t count);

// The reader behind ReadAt, in the form of fread: it returns how many of the count items of
// size bytes it read. Replaceable so that tests can make reads fall short.
using ReadFunction = std::size_t (*)(void* destination, std::size_t size, std::size_t count,
                                     std::FILE* file);
// Makes ReadAt read through `read` (null restores the C library's) and returns the one before.
ReadFunction SetReadFunction(ReadFunction read);

}  // namespace zolt
