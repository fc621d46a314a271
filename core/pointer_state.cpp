#include "core/pointer_state.h"

#include "platform/window.h"

namespace zolt {

bool pointerVisible = true;

// The system's own pointer follows: the library's pointer is a sprite that programs draw
// into their frames, so the one of the window system would only stand in front of it.
void PointerHook(bool show) {
  platform::ShowSystemPointer(show);
}

void ShowPointer(bool show) {
  // A pointer already in the wanted state is first switched the other way, so the hook
  // always sees a real change.
  if (pointerVisible == show) PointerHook(!show);
  PointerHook(show);
  pointerVisible = show;
}

}  // namespace zolt
