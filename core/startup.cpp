#include "core/startup.h"

#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include "core/dialogs.h"
#include "core/log.h"
#include "core/pointer_state.h"

namespace zolt {

float sinTable[361];
float cosTable[361];

#if defined(__x86_64__) || defined(__i386__)
// CPUID exists when the ID bit (bit 21) of the flags register can be toggled.
static bool CanToggleIdFlag() {
  unsigned long before = 0;
  unsigned long after = 0;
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

void CheckProcessor(bool hasFacility) {
  if (!hasFacility) LogError("HARDWARE ERROR !", "Your CPU does not support the MMX technology !");
}

void FillTrigTables() {
  // The step and each sum are formed in extended precision and the angle kept as a double,
  // so entries that are zero in exact arithmetic come out as tiny non-zero values.
  constexpr long double kPi = 3.141592653589793238462643383279502884L;
  const long double step = kPi / 180.0L;
  double angle = 0.0;
  for (int degree = 0; degree <= 360; ++degree) {
    sinTable[degree] = static_cast<float>(std::sin(static_cast<long double>(angle)));
    cosTable[degree] = static_cast<float>(std::cos(static_cast<long double>(angle)));
    angle = static_cast<double>(static_cast<long double>(angle) + step);
  }
}

void StartCore() {
  dialogHook = nullptr;
  CheckProcessor(ProcessorHasMmx());
  FillTrigTables();
  // The allocator behind MemAlloc already answers an impossible request with null rather
  // than ending the run, which is what the memory error path relies on.
  ShowPointer(pointerVisible);
}

}  // namespace zolt
