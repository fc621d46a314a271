// Builds Bigfile archives in memory: the one writer of the format, used by the bgf tool and
// by the tests' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolt::bgf {

// One sub file: the bytes of its name field (the first 50 are kept, padded with blanks, and
// stored as given, without changing case) and its data.
struct ArchiveMember {
  std::string nameField;
  std::string data;
};

// The archive's bytes: each member's name field and data in order, then the directory with
// one entry per member in the same order, then the trailer. Positions are 32-bit, so the
// members must come to less than 2 GB in all (see ArchiveSize).
std::string BuildArchive(const std::vector<ArchiveMember>& members);
// The size BuildArchive's result will have, in 64 bits so that an oversize set shows.
int64_t ArchiveSize(const std::vector<ArchiveMember>& members);

}  // namespace zolt::bgf
