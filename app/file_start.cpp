/*
 * Reads a bounded beginning of a regular file into a string.
 */
#include "app/file_start.h"

#include <fstream>

#include "core/log.h"

namespace drizel {

bool ReadFileStart(const std::string& fileName, std::size_t limit, std::string& text) {
  if (!zolt::IsRegularFile(fileName)) return false;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return false;
  text.resize(limit);
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(file.gcount()));
  // A file shorter than the limit sets eofbit and failbit, not badbit, so it still succeeds.
  return !file.bad();
}

}  // namespace drizel
