// Writing a file whole or not at all, so that a failed write never costs what was there.
#pragma once

#include <string>

namespace zolt::bgf {

// Puts bytes in place of the file at path: they go to a new temporary file beside it, which
// gets the file's owner, group, mode and access list and is renamed over the file only once
// everything was written and closed; on any failure that temporary file, and nothing else, is
// removed, and SIGINT, SIGTERM or SIGHUP meanwhile remove it before the process ends by the
// signal. A file with more than one name (hard links) is instead written where it lies, after
// room for all of the new bytes was reserved, so that its other names see the new content.
// Refused before anything is written: a path that names a folder, something that is not a
// regular file, a file the user may not write, a file whose owner the user cannot give a new
// file, and a link in a sticky folder that anyone may write, made by someone other than the
// user and the folder's owner (the kernel's own rule for following such links). Any other
// link is followed, so the file it points to is replaced and the link stays.
// Returns true on success; otherwise problem says why, for a line that names the path, and
// untouched says whether the file is still as it was.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& problem,
                 bool& untouched);

}  // namespace zolt::bgf
