// Writing a file whole or not at all, so that a failed write never costs what was there.
#pragma once

#include <string>

namespace zolt::platform {

// Puts bytes in place of the file at path: they go to a new temporary file in the same folder,
// which gets the file's owner, group, mode (less any set-user-id or set-group-id bit) and
// access list, or for a new file the mode 0666 less the umask, and takes the file's name only
// once everything was written. Where the file system offers it, the temporary file has no
// name until then, so that nothing is left of it whatever ends the process; elsewhere, and in
// the moment between its naming and the rename, SIGINT, SIGTERM or SIGHUP remove it before the
// process ends by the signal. A write past the file-size limit fails without ending the
// process. A file with more than one name (hard links) is instead written where it lies, after
// room for all of the new bytes was reserved, so that its other names see the new content.
// Everything is done through the opened folder and checked on what was opened. Refused before
// anything is written: a path that names a folder, something that is not a regular file, a
// file the user may not write, a file whose owner the user cannot give a new file, and, in a
// folder that someone other than the user may write, a link made by someone other than the
// user and the folder's owner (the kernel's own rule for such links in sticky folders), a file
// of someone other than those two, and a file with more than one name (another name may be
// someone else's file). Any other link is followed, so the file it points to is replaced and
// the link stays.
// Returns true on success; otherwise problem says why, for a line that names the path, and
// untouched says whether the file is still as it was.
bool ReplaceFile(const std::string& path, const std::string& bytes, std::string& problem,
                 bool& untouched);

}  // namespace zolt::platform
