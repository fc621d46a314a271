#include <windows.h>

#include <filesystem>
#include <string>

#include "platform/executable_folder.h"

namespace zolt::platform {

std::string ExecutableFolder() {
  // A path may be longer than MAX_PATH: the buffer grows until the whole name fits.
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return std::string();
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  return std::filesystem::path(name).parent_path().string();
}

}  // namespace zolt::platform
