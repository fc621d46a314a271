// Counted memory: every block the library keeps beyond one call goes through these two
// operations, which keep the running total `allocatedMemory`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zolt {

// Sum of the allocator's figures for every block currently held through MemAlloc.
extern int32_t allocatedMemory;

// Handle null: a new block of size bytes. Handle set: the block resized to size bytes, its
// contents kept up to the smaller size. On failure the handle is null and the memory error
// is logged; a failed resize has released the old block.
void MemAlloc(void*& handle, int32_t size);
// MemAlloc of a new block (the handle null) that starts on a page, for blocks of a page and
// more that are copied whole: copies between blocks at different offsets within their pages
// run much slower. With a replaced allocator it asks that one as MemAlloc does.
void MemAllocPageAligned(void*& handle, int32_t size);
// Releases the block (if any), subtracts its figure and sets the handle to null.
void MemFree(void*& handle);
// The allocator's own figure for the block: at least the size asked for; 0 for null.
int32_t BlockSize(const void* block);

// Shows "MEMORY MANAGEMENT ERROR !" with the total in bytes, KB and MB when memory is held.
void ReportLeaks();
// The text of that report for a total of `total` bytes.
std::string LeakReportText(int32_t total);

// The allocator behind MemAlloc, replaceable so that tests can make requests fail.
using ReallocateFunction = void* (*)(void* block, std::size_t size);
// Installs `reallocate` (nullptr restores the system allocator); returns the previous one.
ReallocateFunction SetReallocateFunction(ReallocateFunction reallocate);

}  // namespace zolt
