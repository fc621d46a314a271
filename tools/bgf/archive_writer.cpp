/*
 * Lays the members out front to back in one string while a second one collects their directory
 * entries, then appends that directory and the trailer. Positions are stored as distances back
 * from the archive's last byte, so ArchiveSize must give the exact final size before the first
 * entry is made.
 */
#include "tools/bgf/archive_writer.h"

#include <algorithm>

#include "files/bigfile_format.h"

namespace zolt::bgf {

// Low byte first; the bytes at at and at + 1 must already exist.
static void StoreUint16(std::string& bytes, std::size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>(value >> 8);
}

static void StoreUint32(std::string& bytes, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The name's first 50 bytes exactly as given, padded with blanks.
static BigfileName PaddedNameField(const std::string& name) {
  BigfileName field;
  field.fill(' ');
  std::copy_n(name.begin(), std::min(name.size(), field.size()), field.begin());
  return field;
}

int64_t ArchiveSize(const std::vector<ArchiveMember>& members) {
  int64_t size = kBigfileTrailerSize;
  for (const ArchiveMember& member : members) {
    size += kBigfileNameSize + static_cast<int64_t>(member.data.size()) + kBigfileEntrySize;
  }
  return size;
}

std::string BuildArchive(const std::vector<ArchiveMember>& members) {
  const int64_t size = ArchiveSize(members);
  const auto lastPosition = static_cast<uint32_t>(size - 1);
  std::string archive;
  archive.reserve(static_cast<std::size_t>(size));
  std::string directory;
  for (const ArchiveMember& member : members) {
    const BigfileName field = PaddedNameField(member.nameField);
    archive.append(field.begin(), field.end());
    archive += member.data;
    std::string entry(kBigfileEntrySize, '\0');
    // The checksum covers the padded 50-byte field, not the name as given.
    StoreUint16(entry, kEntryChecksumOffset, BigfileNameChecksum(field));
    StoreUint32(entry, kEntryLengthOffset, static_cast<uint32_t>(member.data.size()));
    // B is the distance of the first byte after the data, which is where the archive ends
    // so far.
    StoreUint32(entry, kEntryEndDistanceOffset,
                lastPosition - static_cast<uint32_t>(archive.size()));
    directory += entry;
  }
  const auto directoryStart = static_cast<uint32_t>(archive.size());
  archive += directory;
  std::string trailer(kBigfileTrailerSize, '\0');
  // The count field has 16 bits, so callers must pass at most 65535 members.
  StoreUint16(trailer, kTrailerEntryCountOffset, static_cast<uint16_t>(members.size()));
  // Equals the last member's end distance, because the directory starts right after that member's
  // data.
  StoreUint32(trailer, kTrailerDirectoryOffset, lastPosition - directoryStart);
  std::copy(kBigfileMagic.begin(), kBigfileMagic.end(), trailer.begin() + kTrailerMagicOffset);
  archive += trailer;
  return archive;
}

}  // namespace zolt::bgf
