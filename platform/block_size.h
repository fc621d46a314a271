// What the C library's allocator knows of a block it handed out.
#pragma once

#include <cstddef>

namespace zolt::platform {

// The bytes usable in a block from malloc or realloc (at least what was asked for); 0 for
// null.
std::size_t UsableBlockSize(const void* block);

}  // namespace zolt::platform
