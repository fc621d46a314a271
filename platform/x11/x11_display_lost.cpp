#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/window.h"
#include "platform/x11/x11_shared.h"

namespace zolt::platform::x11 {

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

}  // namespace zolt::platform::x11

namespace zolt::platform {

void WhenDisplayIsLost(DisplayLostFunction handler) {
  x11::displayLostHandler = handler;
}

}  // namespace zolt::platform
