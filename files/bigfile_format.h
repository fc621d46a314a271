// The Bigfile archive layout, shared by the reader and the tools that build or list archives.
//
// Everything is located from the end of the file: a position P is recorded as its distance
// S - 1 - P from the last byte, so bytes placed before the first sub file are never looked at.
// The last ten bytes are the trailer (entry count N, directory distance D, ".BGF"); the
// directory is N entries of ten bytes (checksum, length A, end distance B); each sub file is
// a 50-byte name field followed by its A bytes of data.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zolt {

constexpr int32_t kBigfileTrailerSize = 10;
constexpr int32_t kBigfileEntrySize = 10;
constexpr int32_t kBigfileNameSize = 50;
constexpr std::array<uint8_t, 4> kBigfileMagic = {'.', 'B', 'G', 'F'};

// Byte offsets inside the trailer and inside a directory entry.
constexpr int32_t kTrailerEntryCountOffset = 0;
constexpr int32_t kTrailerDirectoryOffset = 2;
constexpr int32_t kTrailerMagicOffset = 6;
constexpr int32_t kEntryChecksumOffset = 0;
constexpr int32_t kEntryLengthOffset = 2;
constexpr int32_t kEntryEndDistanceOffset = 6;

// A name as the format stores and looks it up.
using BigfileName = std::array<uint8_t, kBigfileNameSize>;

// The first 50 characters of name with a to z made upper case, padded with blanks to 50.
BigfileName MakeBigfileName(std::string_view name);
// The sum of the 50 bytes; at most 50 * 255, so it never wraps.
uint16_t BigfileNameChecksum(const BigfileName& name);

struct BigfileTrailer {
  uint16_t entryCount = 0;         // N
  uint32_t directoryDistance = 0;  // D
};

struct BigfileEntry {
  uint16_t checksum = 0;
  int32_t length = 0;        // A, signed as stored
  uint32_t endDistance = 0;  // B: distance of the first byte after the data
};

// Where a sub file lies, once known to lie wholly inside its archive.
struct SubFileSpan {
  int32_t nameStart = 0;
  int32_t dataStart = 0;
  int32_t length = 0;
};

// True when the four bytes are ".BGF".
bool HasBigfileMagic(const uint8_t* lastFourBytes);
// N and D from the ten trailer bytes.
BigfileTrailer DecodeBigfileTrailer(const uint8_t* trailerBytes);
// The fields of one ten-byte directory entry.
BigfileEntry DecodeBigfileEntry(const uint8_t* entryBytes);

// The directory's first position, S - 1 - D; negative when D points before the file.
int64_t BigfileDirectoryStart(int32_t archiveSize, uint32_t directoryDistance);
// How many of the first count entries from directoryStart lie wholly inside the archive:
// the directory is searched only as far as it lies in the file.
int32_t SearchableEntryCount(int32_t archiveSize, int64_t directoryStart, uint16_t count);
// Fills span and returns true when the entry's name field and data lie wholly inside an
// archive of archiveSize bytes; false for a negative length or anything outside.
bool LocateSubFile(int32_t archiveSize, const BigfileEntry& entry, SubFileSpan& span);

}  // namespace zolt
