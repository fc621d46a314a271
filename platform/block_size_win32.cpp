#include <malloc.h>

#include <cstdlib>

#include "platform/block_size.h"

namespace zolt::platform {

static constexpr std::size_t kPageBytes = 4096;

std::size_t UsableBlockSize(const void* block) {
  if (block == nullptr) return 0;
  return _msize(const_cast<void*>(block));
}

// The C library's page-aligned blocks (_aligned_malloc) are released and resized only by
// their own calls, never by free and realloc: a block for those is an ordinary one.
void* AllocateOnPage(std::size_t bytes) {
  return std::malloc(bytes);
}

void* AllocatePageBlock(std::size_t bytes) {
  return _aligned_malloc(bytes, kPageBytes);
}

void FreePageBlock(void* block) {
  _aligned_free(block);
}

void ReleaseZeroPages(void* /*block*/, std::size_t /*bytes*/) {}

}  // namespace zolt::platform
