// Files opened on a user's behalf, checked on what was opened rather than on a path that can
// change in between: the loaders' reads and the log's appends.
#pragma once

#include <cstdio>
#include <string>

namespace zolt::platform {

// Opens a regular file for reading only, unbuffered; null with problem set (for a line about
// the path) when it is missing, not a regular file (a folder, FIFO or device, refused without
// waiting on it), unreadable, or a link that another user made in a folder others may write.
std::FILE* OpenRegularFileForReading(const std::string& path, std::string& problem);

// How an append ended.
enum class AppendResult {
  kAppended,
  kNotOpened,   // the file could not be opened or created; nothing was written
  kNotWritten,  // the bytes could not all be written; any part that was is cut off again
};

// Appends the bytes at the end of the file with one write, creating the file (mode 0666 less
// the umask) when it is missing, never truncating it. Refused, as a file that cannot be
// opened: a link, something other than a regular file, a folder that belongs to another user
// and a file of another user in a folder that others may write. Bytes that were only partly
// written are cut off again unless something was appended after them meanwhile. A write past
// the file-size limit fails without ending the process. problem says why, when it fails.
AppendResult AppendToFile(const std::string& path, const std::string& bytes, std::string& problem);

}  // namespace zolt::platform
