#include "platform/executable_folder.h"

#include <filesystem>
#include <system_error>

namespace zolt::platform {

std::string ExecutableFolder() {
  // Linux names the running program's file here, with every link already followed.
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.parent_path().string();
}

}  // namespace zolt::platform
