/*
 * Opens a file for reading and takes at most its first bytes, keeping in the text just those that
 * really arrived.
 */
#include "app/file_start.h"

#include <cstdio>

#include "files/read_only_file.h"

namespace drizel {

bool ReadFileStart(const std::string& fileName, std::size_t limit, std::string& text) {
  std::FILE* file = zolt::OpenForReading(fileName);
  if (file == nullptr) return false;
  text.resize(limit);
  text.resize(std::fread(text.data(), 1, text.size(), file));
  // Asked before fclose ends the stream; a file shorter than the limit sets no error and succeeds.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  return !failed;
}

}  // namespace drizel
