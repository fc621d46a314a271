#include "files/read_only_file.h"

#include <limits>

#include "core/log.h"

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
  if (!IsRegularFile(fileName)) return nullptr;
  std::FILE* file = std::fopen(fileName.c_str(), "rb");
  // Unbuffered: every read goes to the file as it is now, and a large read lands in the
  // caller's memory directly instead of passing through a stream buffer.
  if (file != nullptr) std::setvbuf(file, nullptr, _IONBF, 0);
  return file;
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
