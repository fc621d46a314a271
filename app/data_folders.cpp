#include "app/data_folders.h"

#include <cstdlib>
#include <filesystem>

#include "files/search_path.h"
#include "platform/executable_folder.h"

namespace drizel {

std::vector<std::string> DataFoldersFor(const char* dataDir, const std::string& programFolder) {
  std::vector<std::string> folders;
  if (dataDir != nullptr && dataDir[0] != '\0') folders.emplace_back(dataDir);
  if (!programFolder.empty()) {
    // DRIZEL_SHARE_FROM_PROGRAM is the installed share folder seen from the installed program
    // ("../share/drizel"), set by the build from the installation's layout.
    const std::filesystem::path share =
        std::filesystem::path(programFolder) / DRIZEL_SHARE_FROM_PROGRAM;
    folders.push_back(share.lexically_normal().string());
  }
  return folders;
}

void UseDataFolders() {
  zolt::dataFolders =
      DataFoldersFor(std::getenv(kDataDirVariable), zolt::platform::ExecutableFolder());
}

}  // namespace drizel
