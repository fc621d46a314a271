#include "core/pointer_state.h"

namespace zolt {

bool pointerVisible = true;

void PointerHook(bool /*show*/) {}

void ShowPointer(bool show) {
  // A pointer already in the wanted state is first switched the other way, so the hook
  // always sees a real change.
  if (pointerVisible == show) PointerHook(!show);
  PointerHook(show);
  pointerVisible = show;
}

}  // namespace zolt
