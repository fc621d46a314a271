#include "core/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/io_error.h"
#include "core/strings.h"
#include "platform/checked_files.h"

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
// is not hidden behind the failure of the log itself; then the run ends with `code` and the
// reason, unless the caller is about to end it with the failure that the entry reports: then
// a line of its own says why the log took no entry.
static void ShowLostEntry(WhenLost whenLost, int32_t code, const std::string& fileName,
                          const std::string& entry, const std::string& reason) {
  std::fflush(stdout);
  std::fprintf(stderr, "zolt: not logged: %s\n", AsTerminalLines(entry).c_str());
  if (whenLost == WhenLost::kEndRun) EndRunWithIoError(code, fileName, reason);
  std::fprintf(stderr, "zolt: the log \"%s\" took no entry: %s\n", fileName.c_str(),
               reason.c_str());
}

// Appends one entry and its CR LF and closes the file again, so that every entry is on disk
// when the call returns; a missing file is created. Only a regular file that is no link is
// opened, in a folder of the user's own: a FIFO would block, a device would swallow the entry,
// and a link or a folder of someone else's could send it into another file.
static void AppendEntry(const std::string& fileName, const std::string& entry,
                        WhenLost whenLost = WhenLost::kEndRun) {
  MakeMissingFolders(fileName);
  std::string problem;
  switch (platform::AppendToFile(fileName, entry + "\r\n", problem)) {
    case platform::AppendResult::kAppended:
      return;
    case platform::AppendResult::kNotOpened:
      ShowLostEntry(whenLost, kFileNotOpen, fileName, entry, problem);
      return;
    case platform::AppendResult::kNotWritten:
      ShowLostEntry(whenLost, kDiskWriteError, fileName, entry, problem);
      return;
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
