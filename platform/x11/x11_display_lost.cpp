#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/sdl/sdl_shared.h"
#include "platform/window.h"

namespace zolt::platform::sdl {

namespace {

DisplayLostFunction displayLostHandler = nullptr;
pid_t programProcess = 0;

// Xlib calls this when the connection to the X server breaks, and ends the process itself
// when it returns, which the program's handler never lets it do. A process that SDL forked
// for a message box ends silently: the program says it once, when its own connection breaks.
int CallDisplayLostHandler(Display* /*display*/) {
  if (getpid() != programProcess) _exit(1);
  if (displayLostHandler != nullptr) displayLostHandler();
  return 0;
}

}  // namespace

void WatchForLostDisplay() {
  programProcess = getpid();
  XSetIOErrorHandler(CallDisplayLostHandler);
}

}  // namespace zolt::platform::sdl

namespace zolt::platform {

void WhenDisplayIsLost(DisplayLostFunction handler) {
  sdl::displayLostHandler = handler;
}

}  // namespace zolt::platform
