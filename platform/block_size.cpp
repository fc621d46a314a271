#include "platform/block_size.h"

#include <malloc.h>

#include <cstdlib>

namespace zolt::platform {

static constexpr std::size_t kPageBytes = 4096;

std::size_t UsableBlockSize(const void* block) {
  if (block == nullptr) return 0;
  return malloc_usable_size(const_cast<void*>(block));
}

void* AllocateOnPage(std::size_t bytes) {
  return std::aligned_alloc(kPageBytes, bytes);
}

void* AllocatePageBlock(std::size_t bytes) {
  return std::aligned_alloc(kPageBytes, bytes);
}

void FreePageBlock(void* block) {
  std::free(block);
}

}  // namespace zolt::platform
