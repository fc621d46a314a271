// A second reading of Bigfile archive bytes, straight from memory, that the fuzz targets
// compare the reader and the archive loaders with. It follows the reader's rules for broken
// archives: the directory is searched only as far as it lies in the file, and an entry whose
// name field or data would lie outside the file never matches.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"

namespace zolt::fuzz {

class ArchiveModel {
 public:
  explicit ArchiveModel(std::string_view bytes);

  // What OpenBigfile gives for the bytes as the only open archive: 1, 247 or 249.
  uint8_t OpenResult() const { return openResult_; }
  // The data of the sub file a lookup of name finds, or nothing.
  std::optional<std::string_view> Find(std::string_view name) const;
  // Names worth looking up: those stored in the first count entries that lie in the file and
  // in the last one, as a program would spell them (in lower case, trailing blanks dropped),
  // then fixed ones.
  std::vector<std::string> NamesToTry(std::size_t count) const;
  // The entries that loading the sub file from these bytes, stored as the named Bigfile,
  // writes before its caller sees the block: LoadSubFile makes one read, the trailer form
  // two, and each read fails when the sub file could not be opened.
  std::vector<LogEntry> LoadLog(const std::string& subFileName, const std::string& bigfileName,
                                int reads) const;

 private:
  struct Entry {
    uint16_t checksum;
    std::string_view nameField;
    std::string_view data;
  };

  std::string_view bytes_;
  uint8_t openResult_ = 0;
  std::vector<Entry> entries_;  // in directory order, only those lying in the file
};

}  // namespace zolt::fuzz
