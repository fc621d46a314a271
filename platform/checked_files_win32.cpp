// Files opened on a user's behalf on Windows: the checks are made on the opened handle. A
// folder there carries no owner that others may write around, so the rules for shared
// folders have nothing to hold; a link (a reparse point) is still never written through.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/checked_files.h"

namespace zolt::platform {

namespace {

std::string ErrorText(DWORD code) {
  return std::system_category().message(static_cast<int>(code));
}

// Why the opened handle is no regular file to use, or "".
std::string RefusalOf(HANDLE file, bool refuseLinks) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file, &information)) return ErrorText(GetLastError());
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return "it is a folder";
  if (refuseLinks && (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return "it is a link, which is not followed";
  }
  if (GetFileType(file) != FILE_TYPE_DISK) return "it is not a regular file";
  return "";
}

// Cuts the bytes that ended at `end` off again, when they are still the file's last.
void CutTornBytes(const std::wstring& path, LONGLONG end, DWORD written) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size{};
  if (GetFileSizeEx(file, &size) && size.QuadPart == end) {
    LARGE_INTEGER start{};
    start.QuadPart = end - written;
    if (SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) SetEndOfFile(file);
  }
  CloseHandle(file);
}

}  // namespace

std::FILE* OpenRegularFileForReading(const std::string& path, std::string& problem) {
  const std::wstring name = std::filesystem::path(path).wstring();
  const HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    problem = ErrorText(GetLastError());
    return nullptr;
  }
  problem = RefusalOf(file, false);
  const int descriptor =
      problem.empty() ? _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDONLY | _O_BINARY)
                      : -1;
  if (descriptor < 0) {
    if (problem.empty()) problem = "it cannot be opened";
    CloseHandle(file);
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, "rb");
  if (stream == nullptr) {
    problem = "it cannot be opened";
    _close(descriptor);
    return nullptr;
  }
  // Unbuffered: every read goes to the file as it is now.
  std::setvbuf(stream, nullptr, _IONBF, 0);
  return stream;
}

AppendResult AppendToFile(const std::string& path, const std::string& bytes, std::string& problem) {
  const std::wstring name = std::filesystem::path(path).wstring();
  // Appending only: each write lands at the end, after what others wrote.
  const HANDLE file =
      CreateFileW(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    problem = ErrorText(GetLastError());
    return AppendResult::kNotOpened;
  }
  problem = RefusalOf(file, true);
  if (!problem.empty()) {
    CloseHandle(file);
    return AppendResult::kNotOpened;
  }
  DWORD written = 0;
  const bool complete =
      bytes.size() <= MAXDWORD &&
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
      written == bytes.size();
  const DWORD writeError = complete ? 0 : GetLastError();
  LARGE_INTEGER end{};
  const bool known = GetFileSizeEx(file, &end) != 0;
  const bool closed = CloseHandle(file) != 0;
  if (complete && closed) return AppendResult::kAppended;
  if (!complete && known && written > 0) CutTornBytes(name, end.QuadPart, written);
  problem = ErrorText(complete ? GetLastError() : writeError);
  return AppendResult::kNotWritten;
}

}  // namespace zolt::platform
