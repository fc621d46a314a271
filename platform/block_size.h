// What the C library's allocator knows of a block it handed out, and the page-aligned blocks
// it can hand out.
#pragma once

#include <cstddef>

namespace zolt::platform {

// The bytes usable in a block from malloc or realloc (at least what was asked for); 0 for
// null.
std::size_t UsableBlockSize(const void* block);

// A block of `bytes` (a whole number of pages) that free and realloc take like any other,
// starting on a page where the C library can hand out such a block; null when no memory can be
// had.
void* AllocateOnPage(std::size_t bytes);

// A block of `bytes` (a whole number of pages) that always starts on a page, released only by
// FreePageBlock; null when no memory can be had.
void* AllocatePageBlock(std::size_t bytes);
void FreePageBlock(void* block);

// Lets the system take back the whole pages inside a block that holds only zeros (`bytes`
// from `block`): they read as zeros still, from the system's one page of zeros, and take
// memory again only once written. Where the system cannot, the block stays as it is.
void ReleaseZeroPages(void* block, std::size_t bytes);

}  // namespace zolt::platform
