#include "core/startup.h"

#include <cmath>

#include "core/dialogs.h"
#include "core/log.h"
#include "core/pointer_state.h"
#include "platform/processor.h"

namespace zolt {

float sinTable[361];
float cosTable[361];

bool ProcessorHasMmx() {
  return platform::ProcessorHasMmx();
}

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
