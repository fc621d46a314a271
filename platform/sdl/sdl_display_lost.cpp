#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_shared.h"

namespace zolt::platform::sdl {

namespace {

// Exit code when the display goes away under a running program, as when it never came.
constexpr int kDisplayLostExitCode = 1;

// Xlib calls this when the connection to the X server breaks, and ends the process when it
// returns. Ending here, without the exit handlers, keeps SDL's clean-up from waiting for
// events on the dead connection for ever.
int EndRunOnLostDisplay(Display* /*display*/) {
  std::fputs("zolt: the connection to the display was lost\n", stderr);
  std::fflush(stderr);
  std::_Exit(kDisplayLostExitCode);
}

}  // namespace

void EndRunWhenDisplayIsLost() {
  XSetIOErrorHandler(EndRunOnLostDisplay);
}

}  // namespace zolt::platform::sdl
