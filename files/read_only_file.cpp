#include "files/read_only_file.h"

#include <limits>

#include "platform/checked_files.h"

namespace zolt {

static ReadFunction readFunction = std::fread;

ReadFunction SetReadFunction(ReadFunction read) {
  const ReadFunction previous = readFunction;
  readFunction = read != nullptr ? read : std::fread;
  return previous;
}

std::FILE* OpenForReading(const std::string& fileName) {
  // Only a regular file holds bytes to load: a directory opens for reading on some systems,
  // a FIFO blocks the open until a writer comes, and a device can deliver bytes without end.
  // The check is made on what was opened, so that nothing can be swapped in between.
  std::string problem;
  return platform::OpenRegularFileForReading(fileName, problem);
}

int64_t ReadOnlyFileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  return std::ftell(file);
}

bool ReadAt(std::FILE* file, int64_t position, void* destination, std::size_t count) {
  if (position < 0 || position > std::numeric_limits<long>::max()) return false;
  if (std::fseek(file, static_cast<long>(position), SEEK_SET) != 0) return false;
  if (count == 0) return true;
  return readFunction(destination, 1, count, file) == count;
}

}  // namespace zolt
