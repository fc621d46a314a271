#include "core/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/io_error.h"
#include "core/strings.h"

namespace zolt {

const std::string logFileName = "ZOLT.LOG";
const std::string displayLogFileName = "ZOLT_BP.LOG";

// The entry as lines for a terminal: its bare CRs become line ends.
static std::string AsTerminalLines(std::string entry) {
  std::replace(entry.begin(), entry.end(), '\r', '\n');
  return entry;
}

// The log could not take the entry: it goes to standard error, so that the error it reports
// is not hidden behind the failure of the log itself, and the run ends with `code`.
[[noreturn]] static void EndRunWithEntryLost(int32_t code, const std::string& fileName,
                                             const std::string& entry) {
  std::fflush(stdout);
  std::fprintf(stderr, "zolt: not logged: %s\n", AsTerminalLines(entry).c_str());
  EndRunWithIoError(code, fileName);
}

// Appends one entry and its CR LF and closes the file again, so that every entry is on disk
// when the call returns. A file that exists is appended to; otherwise it is created empty first.
// Only a regular file is opened: a FIFO would block and a device would swallow the entry.
static void AppendEntry(const std::string& fileName, const std::string& entry) {
  const bool exists = FileExists(fileName);
  std::FILE* file = nullptr;
  if (!exists || IsRegularFile(fileName)) file = std::fopen(fileName.c_str(), exists ? "ab" : "wb");
  if (file == nullptr) EndRunWithEntryLost(kFileNotOpen, fileName, entry);
  const long earlierLength = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  const std::string line = entry + "\r\n";
  const std::size_t written = std::fwrite(line.data(), 1, line.size(), file);
  const bool closed = std::fclose(file) == 0;
  if (written != line.size() || !closed) {
    // A full disk may have taken part of the entry; cut it off so that the next entry does
    // not run into a torn one.
    std::error_code ignored;
    if (earlierLength >= 0) {
      std::filesystem::resize_file(fileName, static_cast<std::uintmax_t>(earlierLength), ignored);
    }
    EndRunWithEntryLost(kDiskWriteError, fileName, entry);
  }
}

bool FileExists(const std::string& fileName) {
  std::error_code error;
  const auto status = std::filesystem::status(fileName, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool IsRegularFile(const std::string& fileName) {
  std::error_code error;
  return std::filesystem::is_regular_file(fileName, error) && !error;
}

void LogError(const std::string& title, const std::string& text) {
  AppendEntry(logFileName, "Error " + CutText(title) + " " + CutText(text));
}

void LogDisplayValue(const std::string& text, int32_t value) {
  std::string number;
  DecimalString(value, number);
  AppendEntry(displayLogFileName, CutText(text) + " " + number);
}

}  // namespace zolt
