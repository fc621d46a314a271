#include <X11/Xlib.h>

#include "platform/sdl/sdl_shared.h"
#include "platform/window.h"

namespace zolt::platform::sdl {

namespace {

DisplayLostFunction displayLostHandler = nullptr;

// Xlib calls this when the connection to the X server breaks, and ends the process itself
// when it returns, which the program's handler never lets it do.
int CallDisplayLostHandler(Display* /*display*/) {
  if (displayLostHandler != nullptr) displayLostHandler();
  return 0;
}

}  // namespace

void WatchForLostDisplay() {
  XSetIOErrorHandler(CallDisplayLostHandler);
}

}  // namespace zolt::platform::sdl

namespace zolt::platform {

void WhenDisplayIsLost(DisplayLostFunction handler) {
  sdl::displayLostHandler = handler;
}

}  // namespace zolt::platform
