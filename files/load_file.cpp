#include "files/load_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/io_error.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/strings.h"
#include "files/io_messages.h"
#include "files/read_only_file.h"
#include "files/search_path.h"

namespace zolt {

// Logs the file that cannot be opened and ends the run: the caller never regains control.
// The log entry names the file as it was asked for; the line on standard error also says
// where it was looked for.
[[noreturn]] static void EndRunOnFailedOpen(const std::string& fileName) {
  LogErrorBeforeEnd(ioErrorTitle, CutText(readAccessText + "\r\rFile : " + fileName));
  EndRunWithIoError(kFileNotOpen, fileName, DescribeSearch(fileName));
}

// Opens the first of the file's search places that can be read; null when none can.
static std::FILE* OpenFromSearchPlaces(const std::string& fileName) {
  for (const std::string& place : SearchPlaces(fileName)) {
    if (std::FILE* file = OpenForReading(place)) return file;
  }
  return nullptr;
}

// Loads the file into a new block, keeping its last bytes apart when trailer is given. A file
// on disk is opened under its whole name, however long: only the log text is cut.
static int32_t LoadDiskFile(const std::string& fileName, void*& block, uint8_t* trailer) {
  block = nullptr;
  const std::string& name = fileName;
  std::FILE* file = OpenFromSearchPlaces(name);
  if (file == nullptr) EndRunOnFailedOpen(name);
  const int64_t size = ReadOnlyFileSize(file);
  // A block and its size are 32-bit: a larger file cannot be read whole.
  if (size < 0 || size > std::numeric_limits<int32_t>::max()) {
    std::fclose(file);
    EndRunWithIoError(kDiskReadError, name);
  }
  const auto fileSize = static_cast<int32_t>(size);
  const int32_t trailerSize = trailer != nullptr ? std::min(fileSize, kTrailerSize) : 0;
  const int32_t bodySize = fileSize - trailerSize;
  MemAlloc(block, bodySize);
  // The memory error is logged; there is nowhere to read to, so the caller sees no bytes.
  if (block == nullptr) {
    std::fclose(file);
    return 0;
  }
  uint8_t last[kTrailerSize] = {};
  const bool read = ReadAt(file, 0, block, static_cast<std::size_t>(bodySize)) &&
                    ReadAt(file, bodySize, last, static_cast<std::size_t>(trailerSize));
  const bool closed = std::fclose(file) == 0;
  if (!read || !closed) EndRunWithIoError(kDiskReadError, name);
  if (trailer != nullptr) std::memcpy(trailer, last, kTrailerSize);
  return fileSize;
}

int32_t LoadFile(const std::string& fileName, void*& block) {
  return LoadDiskFile(fileName, block, nullptr);
}

int32_t LoadFileWithTrailer(const std::string& fileName, void*& block,
                            uint8_t (&trailer)[kTrailerSize]) {
  return LoadDiskFile(fileName, block, trailer);
}

}  // namespace zolt
