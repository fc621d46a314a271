// Writing a file whole or not at all, so that a failed write never costs what was there.
#pragma once

#include <string>

namespace zolt::bgf {

// Puts bytes in place of the file at path: they go to a new temporary file beside it, which
// is renamed over the file only once everything was written and closed; on any failure that
// temporary file, and nothing else, is removed. A path that names a folder, something that
// is not a regular file, or a file the user may not write is refused before anything is
// written. A link is followed, so the file it points to is replaced and the link stays.
// Returns true on success; otherwise problem says why, for a line that names the path.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& problem);

}  // namespace zolt::bgf
