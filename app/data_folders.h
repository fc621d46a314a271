// Where the program finds letters4.pcx, Fonts.fnt and Arrow.spr when the current directory
// does not hold them.
#pragma once

#include <string>
#include <vector>

namespace drizel {

// The environment variable that names a folder of the program's data files.
constexpr char kDataDirVariable[] = "DRIZEL_DATA_DIR";

// The data folders, in the order they are searched after the current directory: the folder
// that dataDir names (when given and not empty), then the installed share folder beside the
// program, worked out from the program's own folder (when known). A relocated installation
// keeps working because nothing is fixed at build time but the path from one to the other.
std::vector<std::string> DataFoldersFor(const char* dataDir, const std::string& programFolder);
// Makes the library's loaders search the folders that the environment and the program's
// location give.
void UseDataFolders();

}  // namespace drizel
