// The Bigfile archive reader: ten archive handles, 500 sub file handles shared by all
// archives, a sub file looked up by name in the archive's directory on disk, and reads from
// it. Every operation reports through its result; none writes to the log.
#pragma once

#include <cstdint>
#include <string>

namespace zolt {

// Result codes; 1 to 10 are archive handles, values above 244 are errors.
constexpr uint8_t kBigfileOk = 0;
constexpr uint8_t kBigfileTooManyFiles = 245;
constexpr uint8_t kBigfileInternalError = 247;
constexpr uint8_t kBigfileTooManyBigfiles = 248;
constexpr uint8_t kBigfileNotABigfile = 249;
constexpr uint8_t kBigfileWriteProtection = 250;
constexpr uint8_t kBigfileBadHandle = 251;
constexpr uint8_t kBigfileSeekOutOfRange = 253;
constexpr uint8_t kBigfileFileNotFound = 254;
constexpr uint8_t kBigfileNotFound = 255;
// Callers treat every result above this as an error.
constexpr uint8_t kBigfileLastHandleCode = 244;

// How many archives and how many sub files can be open at once.
constexpr uint8_t kArchiveHandleCount = 10;
constexpr uint16_t kSubFileHandleCount = 500;

// Frees every archive and sub file handle (closing any archive still open). StartLibrary
// calls it first.
void StartArchiveReader();

// Opens an archive for reading: its handle (1 to 10, lowest free first), or 248 when all
// are taken, 255 when the file cannot be opened, 247 when its trailer cannot be read, 249
// when it does not end in ".BGF".
uint8_t OpenBigfile(const std::string& fileName);
// Closes the archive: 0, 247 when that handle was not open, 251 for a handle above 10. Sub
// files opened in it keep their handles until CloseSubFile.
uint8_t CloseBigfile(uint8_t archive);
// Looks the name up (first 50 characters, case ignored) and returns a sub file handle (1 to
// 500, lowest free first) placed at its first byte, or 0 when it cannot be opened.
uint16_t OpenSubFile(uint8_t archive, const std::string& name);
// Frees the sub file handle: 0, or 251 when it is not open.
uint8_t CloseSubFile(uint8_t archive, uint16_t subFile);
// Reads up to count bytes (fewer at the end of the sub file) into destination and advances
// the position: 0, 251 for a sub file handle not open, 247 when the archive is not open or
// the read fails.
uint8_t ReadSubFile(uint8_t archive, uint16_t subFile, void* destination, int32_t count);
// Sets the position to offset bytes from the sub file's first byte: 0, 251 for a sub file
// handle not open, 253 for an offset below 0 or above the length.
uint8_t SeekSubFile(uint8_t archive, uint16_t subFile, int32_t offset);
// The sub file's length, or 0 when the archive or the sub file handle is not open.
int32_t SubFileSize(uint8_t archive, uint16_t subFile);
// The archive file's size, or 0 when the handle is not open.
int32_t BigfileSize(uint8_t archive);
// The fixed text of a result code.
std::string BigfileErrorText(uint8_t value);

}  // namespace zolt
