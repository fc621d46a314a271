// Replacing a file on Windows: the new bytes go to a temporary file in the same folder, which
// ReplaceFileW puts in place of the old one with its attributes and access list, so that the
// old file stays whole until the new one is.
#include <windows.h>
// windows.h names its own ReplaceFileA or ReplaceFileW so; ours is the one of replace_file.h.
#undef ReplaceFile

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/replace_file.h"

namespace zolt::platform {

namespace fs = std::filesystem;

namespace {

// The temporary file that Ctrl+C, Ctrl+Break or the console's closing removes before the
// process ends. A plain buffer, because the handler may use nothing that allocates.
wchar_t pendingTemporary[MAX_PATH + 1] = {};
volatile LONG temporaryPending = 0;

BOOL WINAPI RemoveTemporaryAndEnd(DWORD) {
  if (InterlockedExchange(&temporaryPending, 0) != 0) DeleteFileW(pendingTemporary);
  return FALSE;  // then the next handler, in the end the system's, which ends the process
}

class TemporaryRemovedOnControlEvent {
 public:
  TemporaryRemovedOnControlEvent() { SetConsoleCtrlHandler(RemoveTemporaryAndEnd, TRUE); }
  ~TemporaryRemovedOnControlEvent() {
    InterlockedExchange(&temporaryPending, 0);
    SetConsoleCtrlHandler(RemoveTemporaryAndEnd, FALSE);
  }
  TemporaryRemovedOnControlEvent(const TemporaryRemovedOnControlEvent&) = delete;
  TemporaryRemovedOnControlEvent& operator=(const TemporaryRemovedOnControlEvent&) = delete;
};

std::string ErrorText(DWORD code) {
  return std::system_category().message(static_cast<int>(code));
}

// Writes every byte to the handle from where it stands; false when one could not be written.
bool WriteAll(HANDLE file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
      return false;
    }
    done += written;
  }
  return true;
}

struct Target {
  fs::path path;
  bool exists = false;
  DWORD links = 1;
};

// Why the target cannot be replaced, or "" when it can.
std::string RefusalOf(Target& target) {
  const DWORD attributes = GetFileAttributesW(target.path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? "" : ErrorText(error);
  }
  target.exists = true;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "it is a folder";
  if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) return "it may not be written";
  const HANDLE file = CreateFileW(target.path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return ErrorText(GetLastError());
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(file, &information) != 0;
  const bool regular = GetFileType(file) == FILE_TYPE_DISK;
  CloseHandle(file);
  if (!regular) return "it is not a regular file";
  if (known) target.links = information.nNumberOfLinks;
  return "";
}

bool ReplaceByRename(const Target& target, const std::string& bytes, std::string& problem) {
  const TemporaryRemovedOnControlEvent removedOnEvent;
  const fs::path folder = target.path.has_parent_path() ? target.path.parent_path() : fs::path(".");
  if (GetTempFileNameW(folder.c_str(), L"bgf", 0, pendingTemporary) == 0) {
    problem = "no new file can be made in its folder " + folder.string() + ": " +
              ErrorText(GetLastError());
    return false;
  }
  InterlockedExchange(&temporaryPending, 1);
  const HANDLE file = CreateFileW(pendingTemporary, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  bool written = file != INVALID_HANDLE_VALUE && WriteAll(file, bytes) && FlushFileBuffers(file);
  DWORD error = written ? 0 : GetLastError();
  if (file != INVALID_HANDLE_VALUE && !CloseHandle(file) && written) {
    written = false;
    error = GetLastError();
  }
  if (written) {
    written = target.exists
                  ? ReplaceFileW(target.path.c_str(), pendingTemporary, nullptr,
                                 REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                  : MoveFileExW(pendingTemporary, target.path.c_str(), MOVEFILE_WRITE_THROUGH);
    if (!written) error = GetLastError();
  }
  if (InterlockedExchange(&temporaryPending, 0) != 0 && !written) DeleteFileW(pendingTemporary);
  if (!written) problem = ErrorText(error);
  return written;
}

// Writes the bytes over the file itself, so that every other name of it sees them: the file
// is first grown to the new size, and one that cannot take it is left as it was.
bool ReplaceInPlace(const Target& target, const std::string& bytes, std::string& problem,
                    bool& untouched) {
  const HANDLE file = CreateFileW(target.path.c_str(), GENERIC_WRITE | GENERIC_READ, 0, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    problem = ErrorText(GetLastError());
    return false;
  }
  LARGE_INTEGER oldSize{};
  LARGE_INTEGER newSize{};
  newSize.QuadPart = static_cast<LONGLONG>(bytes.size());
  const LARGE_INTEGER start{};
  bool done = GetFileSizeEx(file, &oldSize) != 0;
  if (done && newSize.QuadPart > oldSize.QuadPart) {
    done = SetFilePointerEx(file, newSize, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    if (!done) {
      SetFilePointerEx(file, oldSize, nullptr, FILE_BEGIN);
      SetEndOfFile(file);
    }
  }
  if (!done) {
    problem = ErrorText(GetLastError());
    CloseHandle(file);
    return false;
  }
  untouched = false;
  done = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) && WriteAll(file, bytes) &&
         SetEndOfFile(file) && FlushFileBuffers(file);
  const DWORD error = GetLastError();
  const bool closed = CloseHandle(file) != 0;
  if (done && closed) return true;
  problem = ErrorText(done ? GetLastError() : error);
  return false;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& problem,
                 bool& untouched) {
  untouched = true;
  Target target;
  std::error_code error;
  // A link is followed, so the file it points to is replaced and the link stays.
  target.path = fs::is_symlink(path, error) ? fs::weakly_canonical(path, error) : fs::path(path);
  problem = RefusalOf(target);
  if (!problem.empty()) return false;
  if (target.exists && target.links > 1) return ReplaceInPlace(target, bytes, problem, untouched);
  return ReplaceByRename(target, bytes, problem);
}

}  // namespace zolt::platform
