// Where the disk loaders look for a file given by a bare name (a name without a folder): the
// current directory first, then the data folders a program names. With no data folders (the
// default) a file is opened under the exact name given, and nowhere else.
#pragma once

#include <string>
#include <vector>

namespace zolt {

// The folders searched, in this order, after the current directory.
extern std::vector<std::string> dataFolders;

// The paths to try for fileName, in order: the name itself, then, for a bare name, the name
// inside each data folder.
std::vector<std::string> SearchPlaces(const std::string& fileName);
// For a person to read where fileName was looked for: "searched the current directory, "A",
// "B"" when data folders were searched too, else empty.
std::string DescribeSearch(const std::string& fileName);

}  // namespace zolt
