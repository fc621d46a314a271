#include "core/memory.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/dialogs.h"
#include "core/log.h"
#include "core/strings.h"
#include "platform/block_size.h"

namespace zolt {

int32_t allocatedMemory = 0;

static constexpr int32_t kPageBytes = 4096;

static void* SystemReallocate(void* block, std::size_t size) {
  return std::realloc(block, size);
}

static ReallocateFunction reallocateFunction = SystemReallocate;

ReallocateFunction SetReallocateFunction(ReallocateFunction reallocate) {
  const ReallocateFunction previous = reallocateFunction;
  reallocateFunction = reallocate != nullptr ? reallocate : SystemReallocate;
  return previous;
}

int32_t BlockSize(const void* block) {
  return static_cast<int32_t>(platform::UsableBlockSize(block));
}

// True when the counter can take `bytes` more without passing the largest 32-bit total.
static bool CounterCanTake(uint64_t bytes) {
  return bytes <= static_cast<uint64_t>(INT32_MAX - int64_t{allocatedMemory});
}

// The block the allocator gave, or null after releasing it when the counter cannot take the
// allocator's figure for it (in full width, so that a block too large for the counter shows).
static void* KeepIfCountable(void* block) {
  if (block != nullptr && !CounterCanTake(platform::UsableBlockSize(block))) {
    std::free(block);
    return nullptr;
  }
  return block;
}

// Asks the allocator for a new block or a resize and keeps the result only when the counter
// can take its figure; a request that could never fit is not even asked for. On failure the
// old block of a resize is released too, so nothing leaks behind a null handle.
static void* Reallocate(void* block, int32_t size) {
  void* result = nullptr;
  if (size >= 0 && CounterCanTake(static_cast<uint64_t>(size))) {
    result = reallocateFunction(block, static_cast<std::size_t>(size));
  }
  if (result == nullptr) {
    std::free(block);
    return nullptr;
  }
  return KeepIfCountable(result);
}

// Puts the block (or null, a failure) behind the handle and counts it.
static void TakeBlock(void*& handle, void* block) {
  handle = block;
  allocatedMemory += BlockSize(handle);
  if (handle == nullptr) LogError("MEMORY ERROR !", "Not enough memory to run this application !");
}

void MemAlloc(void*& handle, int32_t size) {
  // A resize to 0 keeps a smallest block rather than releasing it behind the handle.
  if (handle != nullptr && size == 0) size = 1;
  allocatedMemory -= BlockSize(handle);
  TakeBlock(handle, Reallocate(handle, size));
}

void MemAllocPageAligned(void*& handle, int32_t size) {
  if (handle != nullptr || reallocateFunction != SystemReallocate || size < kPageBytes) {
    MemAlloc(handle, size);
    return;
  }
  // Whole pages are asked for; the block is freed and resized like any other.
  const std::size_t rounded =
      (static_cast<std::size_t>(size) + kPageBytes - 1) / kPageBytes * kPageBytes;
  void* block = CounterCanTake(rounded) ? platform::AllocateOnPage(rounded) : nullptr;
  TakeBlock(handle, KeepIfCountable(block));
}

void MemFree(void*& handle) {
  if (handle == nullptr) return;
  allocatedMemory -= BlockSize(handle);
  std::free(handle);
  handle = nullptr;
}

// Whole units of 1024^power bytes, computed in extended precision, halves to even.
static std::string RoundedUnits(int32_t total, int power) {
  long double units = total;
  for (int i = 0; i < power; ++i) units /= 1024.0L;
  std::string text;
  DecimalString(static_cast<int32_t>(std::nearbyintl(units)), text);
  return text;
}

std::string LeakReportText(int32_t total) {
  std::string bytes;
  DecimalString(total, bytes);
  return "There is still some allocated memory left !\r\r" + bytes + " BYTES   or   " +
         RoundedUnits(total, 1) + " KB   or   " + RoundedUnits(total, 2) + " MB";
}

void ReportLeaks() {
  if (allocatedMemory <= 0) return;
  InfoBox("MEMORY MANAGEMENT ERROR !", LeakReportText(allocatedMemory));
}

}  // namespace zolt
