#include "platform/block_size.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace zolt::platform {

static constexpr std::size_t kPageBytes = 4096;

std::size_t UsableBlockSize(const void* block) {
  if (block == nullptr) return 0;
  // The cast only satisfies the parameter type; the block stays unchanged.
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

// The pages already hold zeros: whether the system drops them (Linux: they fault in as the
// zero page) or keeps them as they are, they read the same.
void ReleaseZeroPages(void* block, std::size_t bytes) {
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + kPageBytes - 1) / kPageBytes * kPageBytes;
  const std::uintptr_t end = (start + bytes) / kPageBytes * kPageBytes;
  if (block == nullptr || end <= first) return;
  madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace zolt::platform
