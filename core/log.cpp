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

static std::string& LogPathInUse() {
  static std::string path = logFileName;
  return path;
}

// Makes the folders of the path that are missing, each readable by the user alone (a log can
// tell what a user ran). One that cannot be made is left to the open that follows, which
// then fails as for any log that cannot be created.
static void MakeMissingFolders(const std::string& fileName) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(fileName).parent_path();
  std::error_code error;
  if (folder.empty() || fs::exists(folder, error)) return;
  MakeMissingFolders(folder.string());
  if (fs::create_directory(folder, error)) {
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  }
}

// The entry as lines for a terminal: its bare CRs become line ends.
static std::string AsTerminalLines(std::string entry) {
  std::replace(entry.begin(), entry.end(), '\r', '\n');
  return entry;
}

// What happens when the log cannot take an entry.
enum class WhenLost {
  kEndRun,   // the run ends with the log's own I/O error
  kGoOnRun,  // the caller ends the run with the failure the entry reports
};

// The log could not take the entry: it goes to standard error, so that the error it reports
// is not hidden behind the failure of the log itself; then the run ends with `code`, unless
// the caller is about to end it with the failure that the entry reports.
static void ShowLostEntry(WhenLost whenLost, int32_t code, const std::string& fileName,
                          const std::string& entry) {
  std::fflush(stdout);
  std::fprintf(stderr, "zolt: not logged: %s\n", AsTerminalLines(entry).c_str());
  if (whenLost == WhenLost::kEndRun) EndRunWithIoError(code, fileName);
}

// Appends one entry and its CR LF and closes the file again, so that every entry is on disk
// when the call returns. A file that exists is appended to; otherwise it is created empty first.
// Only a regular file is opened: a FIFO would block and a device would swallow the entry.
static void AppendEntry(const std::string& fileName, const std::string& entry,
                        WhenLost whenLost = WhenLost::kEndRun) {
  MakeMissingFolders(fileName);
  const bool exists = FileExists(fileName);
  std::FILE* file = nullptr;
  if (!exists || IsRegularFile(fileName)) file = std::fopen(fileName.c_str(), exists ? "ab" : "wb");
  if (file == nullptr) {
    ShowLostEntry(whenLost, kFileNotOpen, fileName, entry);
    return;
  }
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
    ShowLostEntry(whenLost, kDiskWriteError, fileName, entry);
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

void SetLogPath(const std::string& path) {
  LogPathInUse() = path;
}

const std::string& LogPath() {
  return LogPathInUse();
}

void LogError(const std::string& title, const std::string& text) {
  AppendEntry(LogPathInUse(), "Error " + CutText(title) + " " + CutText(text));
}

void LogErrorBeforeEnd(const std::string& title, const std::string& text) {
  AppendEntry(LogPathInUse(), "Error " + CutText(title) + " " + CutText(text), WhenLost::kGoOnRun);
}

void LogDisplayValue(const std::string& text, int32_t value) {
  std::string number;
  DecimalString(value, number);
  AppendEntry(displayLogFileName, CutText(text) + " " + number);
}

}  // namespace zolt
