// Archives for the files tests: built with the bgf tool's writer, then patched where a test
// needs a broken one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/bigfile.h"
#include "files/bigfile_format.h"
#include "support/temp_dir.h"
#include "tools/bgf/archive_writer.h"

namespace zolt::test {

// A fresh working directory per test; every archive and sub file handle is free again after.
class ArchiveTest : public InTempDir {
 protected:
  void TearDown() override {
    StartArchiveReader();
    InTempDir::TearDown();
  }
};

inline std::string Archive(const std::vector<bgf::ArchiveMember>& members) {
  return bgf::BuildArchive(members);
}

// Overwrites four (or two) little-endian bytes at position.
inline void PatchUint32(std::string& bytes, std::size_t position, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[position + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}
inline void PatchUint16(std::string& bytes, std::size_t position, uint16_t value) {
  bytes[position] = static_cast<char>(value & 0xFF);
  bytes[position + 1] = static_cast<char>(value >> 8);
}

// Positions inside an archive as BuildArchive lays it out.
inline std::size_t TrailerPosition(const std::string& archive) {
  return archive.size() - kBigfileTrailerSize;
}
inline std::size_t EntryPosition(const std::string& archive, std::size_t entryCount,
                                 std::size_t index) {
  return TrailerPosition(archive) - (entryCount - index) * kBigfileEntrySize;
}

// The checksum the reader computes for a requested name.
inline uint16_t KeyChecksum(const std::string& name) {
  return BigfileNameChecksum(MakeBigfileName(name));
}

}  // namespace zolt::test
