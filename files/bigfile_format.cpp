/*
 * Turns raw archive bytes and names into the key, checksum and positions that a lookup needs,
 * without reading a file itself. The trailer gives the directory start, which bounds the entries
 * that can be searched, and each entry then gives the span of its sub file. Positions are computed
 * in 64 bits because a stored distance can exceed the archive size.
 */
#include "files/bigfile_format.h"

#include <algorithm>
#include <cstring>

#include "core/little_endian.h"

namespace zolt {

BigfileName MakeBigfileName(std::string_view name) {
  BigfileName result;
  result.fill(' ');
  const std::size_t used = std::min(name.size(), result.size());
  for (std::size_t i = 0; i < used; ++i) {
    const auto c = static_cast<uint8_t>(name[i]);
    result[i] = (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c;
  }
  return result;
}

uint16_t BigfileNameChecksum(const BigfileName& name) {
  uint16_t sum = 0;
  for (const uint8_t c : name) sum = static_cast<uint16_t>(sum + c);
  return sum;
}

bool HasBigfileMagic(const uint8_t* lastFourBytes) {
  return std::memcmp(lastFourBytes, kBigfileMagic.data(), kBigfileMagic.size()) == 0;
}

BigfileTrailer DecodeBigfileTrailer(const uint8_t* trailerBytes) {
  BigfileTrailer trailer;
  trailer.entryCount = LoadLittleEndian16(trailerBytes + kTrailerEntryCountOffset);
  trailer.directoryDistance = LoadLittleEndian32(trailerBytes + kTrailerDirectoryOffset);
  return trailer;
}

BigfileEntry DecodeBigfileEntry(const uint8_t* entryBytes) {
  BigfileEntry entry;
  entry.checksum = LoadLittleEndian16(entryBytes + kEntryChecksumOffset);
  // A stored length above 2147483647 turns negative here, and LocateSubFile refuses it.
  entry.length = static_cast<int32_t>(LoadLittleEndian32(entryBytes + kEntryLengthOffset));
  entry.endDistance = LoadLittleEndian32(entryBytes + kEntryEndDistanceOffset);
  return entry;
}

int64_t BigfileDirectoryStart(int32_t archiveSize, uint32_t directoryDistance) {
  return int64_t{archiveSize} - 1 - int64_t{directoryDistance};
}

int32_t SearchableEntryCount(int32_t archiveSize, int64_t directoryStart, uint16_t count) {
  if (directoryStart < 0 || directoryStart >= archiveSize) return 0;
  // Only whole entries count: size 100 and start 75 leave 25 bytes, room for 2. The trailer's own
  // bytes are part of that room.
  const int64_t fitting = (archiveSize - directoryStart) / kBigfileEntrySize;
  return static_cast<int32_t>(std::min<int64_t>(count, fitting));
}

bool LocateSubFile(int32_t archiveSize, const BigfileEntry& entry, SubFileSpan& span) {
  if (entry.length < 0) return false;
  // The data ends before byte S - 1 - B, which always lies inside the file; what can fall
  // outside is the start of the name field.
  const int64_t dataEnd = int64_t{archiveSize} - 1 - int64_t{entry.endDistance};
  // With size 200, B = 49 and A = 30, the data ends before 150, starts at 120 and its name field
  // at 70.
  const int64_t dataStart = dataEnd - entry.length;
  const int64_t nameStart = dataStart - kBigfileNameSize;
  if (nameStart < 0) return false;
  span.nameStart = static_cast<int32_t>(nameStart);
  span.dataStart = static_cast<int32_t>(dataStart);
  span.length = entry.length;
  return true;
}

}  // namespace zolt
