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

// Asks the allocator for a new block or a resize; a negative size cannot be satisfied.
static void* Reallocate(void* block, int32_t size) {
  if (size < 0) return nullptr;
  return reallocateFunction(block, static_cast<std::size_t>(size));
}

void MemAlloc(void*& handle, int32_t size) {
  void* block = nullptr;
  if (handle == nullptr) {
    block = Reallocate(nullptr, size);
  } else {
    allocatedMemory -= BlockSize(handle);
    // A resize to 0 keeps a smallest block rather than releasing it behind the handle.
    block = Reallocate(handle, size == 0 ? 1 : size);
    // A failed resize leaves the old block with the allocator; release it so nothing leaks.
    if (block == nullptr) std::free(handle);
  }
  handle = block;
  allocatedMemory += BlockSize(handle);
  if (handle == nullptr) LogError("MEMORY ERROR !", "Not enough memory to run this application !");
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
