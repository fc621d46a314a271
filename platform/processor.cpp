#include "platform/processor.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "platform/present_choice.h"

namespace zolt::platform {

#if defined(__x86_64__) || defined(__i386__)
// CPUID exists when the ID bit (bit 21) of the flags register can be toggled.
static bool CanToggleIdFlag() {
  // Register-wide on every data model (a long is 32 bits on 64-bit Windows).
  uintptr_t before = 0;
  uintptr_t after = 0;
#if defined(__x86_64__)
  asm volatile(
      "pushfq\n\t"
      "pushfq\n\t"
      "popq %0\n\t"
      "movq %0, %1\n\t"
      "xorq $0x200000, %1\n\t"
      "pushq %1\n\t"
      "popfq\n\t"
      "pushfq\n\t"
      "popq %1\n\t"
      "popfq\n\t"
      : "=&r"(before), "=&r"(after)
      :
      : "cc");
#else
  asm volatile(
      "pushfl\n\t"
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl $0x200000, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "popfl\n\t"
      : "=&r"(before), "=&r"(after)
      :
      : "cc");
#endif
  return ((before ^ after) & 0x200000) != 0;
}

bool ProcessorHasMmx() {
  if (!CanToggleIdFlag()) return false;
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return false;
  return (edx & (1u << 23)) != 0;
}
#else
// Elsewhere the copies and fills use plain moves and need no facility.
bool ProcessorHasMmx() {
  return true;
}
#endif

// SSE2 is part of every x86-64 processor; AVX2 is asked of the processor. A WebAssembly build
// with SIMD runs the SSE2 loops in its 128-bit lanes (a browser without SIMD cannot load it).
// Elsewhere the plain loops are the only ones.
static CpuPath FindProcessorCpuPath() {
#if defined(__x86_64__) && defined(__GNUC__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? CpuPath::kAvx2 : CpuPath::kSse2;
#elif ZOLT_SSE2_LOOPS
  return CpuPath::kSse2;  // x86-64 without GCC's built-ins, and WebAssembly built with SIMD
#else
  return CpuPath::kPlain;
#endif
}

CpuPath ProcessorCpuPath() {
  static const CpuPath path = FindProcessorCpuPath();
  return path;
}

CpuPath CappedCpuPath(CpuPath processor, const char* value) {
  if (value == nullptr) return processor;
  const std::string word = LowerCase(value);
  for (std::size_t i = 0; i < kCpuPathCount; ++i) {
    if (word == kCpuPathNames[i]) {
      return std::min(processor, static_cast<CpuPath>(i));
    }
  }
  return processor;
}

CpuPath CpuPathLimit() {
  static const CpuPath limit = CappedCpuPath(ProcessorCpuPath(), std::getenv("ZOLT_CPU_PATH"));
  return limit;
}

bool CpuPathRuns(CpuPath path) {
  return path <= CpuPathLimit();
}

namespace detail {

std::atomic<int8_t> activeCpuPath{-1};

CpuPath FindActiveCpuPath() {
  const CpuPath limit = CpuPathLimit();
  int8_t unset = -1;
  activeCpuPath.compare_exchange_strong(unset, static_cast<int8_t>(limit));
  return static_cast<CpuPath>(activeCpuPath.load(std::memory_order_relaxed));
}

}  // namespace detail

ScopedCpuPath::ScopedCpuPath(CpuPath path) : previous_(ActiveCpuPath()) {
  const CpuPath chosen = std::min(path, CpuPathLimit());
  detail::activeCpuPath.store(static_cast<int8_t>(chosen), std::memory_order_relaxed);
}

ScopedCpuPath::~ScopedCpuPath() {
  detail::activeCpuPath.store(static_cast<int8_t>(previous_), std::memory_order_relaxed);
}

}  // namespace zolt::platform
