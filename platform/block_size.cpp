/*
 * Reads a heap block's real capacity from the allocator's own records.
 */
#include "platform/block_size.h"

#include <malloc.h>

namespace zolt::platform {

std::size_t UsableBlockSize(const void* block) {
  if (block == nullptr) return 0;
  // The cast only satisfies the parameter type; the block stays unchanged.
  return malloc_usable_size(const_cast<void*>(block));
}

}  // namespace zolt::platform
