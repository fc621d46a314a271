// Whole-file loading: a file on disk or a sub file of a Bigfile archive read into one new
// counted block, whole or split into its body and its last four bytes (the trailer that
// sprite files carry). The block belongs to the caller, who releases it with MemFree.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

// Bytes of the trailer split off by the trailer forms.
constexpr int32_t kTrailerSize = 4;

// Returns the file's size S with all S bytes in a new block. A file that cannot be opened is
// logged and ends the run with 103; a short read ends it with 100. The name is used whole,
// also beyond 255 characters; the log entry is cut to 255 as every entry is.
int32_t LoadFile(const std::string& fileName, void*& block);
// Returns S with the first S - 4 bytes in a new block and the last 4 in trailer. A file
// shorter than 4 bytes gives a block of 0 bytes and its bytes at the start of the trailer,
// the rest zero. Ends the run as LoadFile does.
int32_t LoadFileWithTrailer(const std::string& fileName, void*& block,
                            uint8_t (&trailer)[kTrailerSize]);
// Returns the sub file's size S with all S bytes in a new block. Failures are logged and the
// load goes on: an archive or sub file that cannot be opened gives S = 0 and a block of 0
// bytes.
int32_t LoadSubFile(const std::string& subFileName, const std::string& bigfileName, void*& block);
// Returns S with a new block of S bytes holding the first S - 4 (its last 4 unused) and the
// last 4 bytes in trailer, which a failed read leaves unwritten. A sub file shorter than 4
// bytes gives a block of 0 bytes and its bytes at the start of the trailer, the rest zero.
int32_t LoadSubFileWithTrailer(const std::string& subFileName, const std::string& bigfileName,
                               void*& block, uint8_t (&trailer)[kTrailerSize]);

}  // namespace zolt
