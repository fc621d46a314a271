// The start of a text file the program reads whole (a parameter file, a glyph source).
#pragma once

#include <cstddef>
#include <string>

namespace drizel {

// At most the first `limit` bytes of a regular file into `text`; false when the name is not a
// regular file (a FIFO, a device or a folder could block or never end) or cannot be read.
bool ReadFileStart(const std::string& fileName, std::size_t limit, std::string& text);

}  // namespace drizel
