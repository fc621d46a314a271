#include "core/log.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/io_error.h"
#include "core/strings.h"

namespace zolt {

const std::string logFileName = "ZOLT.LOG";
const std::string displayLogFileName = "ZOLT_BP.LOG";

// Appends one entry and closes the file again, so that every entry is on disk when the call
// returns. A file that exists is appended to; otherwise it is created empty first.
static void AppendEntry(const std::string& fileName, const std::string& entry) {
  std::FILE* file = std::fopen(fileName.c_str(), FileExists(fileName) ? "ab" : "wb");
  if (file == nullptr) EndRunWithIoError(kFileNotOpen, fileName);
  const std::size_t written = std::fwrite(entry.data(), 1, entry.size(), file);
  const bool closed = std::fclose(file) == 0;
  if (written != entry.size() || !closed) EndRunWithIoError(kDiskWriteError, fileName);
}

bool FileExists(const std::string& fileName) {
  std::error_code error;
  const auto status = std::filesystem::status(fileName, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

void LogError(const std::string& title, const std::string& text) {
  AppendEntry(logFileName, "Error " + CutText(title) + " " + CutText(text) + "\r\n");
}

void LogDisplayValue(const std::string& text, int32_t value) {
  std::string number;
  DecimalString(value, number);
  AppendEntry(displayLogFileName, CutText(text) + " " + number + "\r\n");
}

}  // namespace zolt
