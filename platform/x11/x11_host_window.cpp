#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <vector>

#include "platform/sdl/sdl_library.h"
#include "platform/x11/x11_shared.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::x11 {

namespace {

// The window of another program that frames go into, and the X resources that live and die
// with it; gone once the X server destroyed it.
struct HostWindowState {
  ::Window window = None;
  std::vector<XID> tied;
  bool gone = false;
  bool closeAsked = false;
  bool sdlWatches = false;  // SDL hands its X events to WatchForDestroyNotify
  XErrorHandler earlierHandler = nullptr;
};

HostWindowState host;

bool IsTiedToHost(XID resource) {
  if (host.window == None) return false;
  if (resource == host.window) return true;
  for (const XID tied : host.tied) {
    if (tied == resource) return true;
  }
  return false;
}

// No host window, with the error handler that was there before ours kept.
void ForgetHost() {
  const XErrorHandler earlier = host.earlierHandler;
  host = HostWindowState{};
  host.earlierHandler = earlier;
}

// Xlib calls this for every failed request. Drawing into a window that its owner destroyed
// fails until the program sees that the window is gone; such a failure, and any after it
// while the run ends, is no fault of the program's. Every other one goes to the handler that
// was there before (Xlib's own ends the process with its report).
int TakeXError(Display* display, XErrorEvent* error) {
  if (!host.gone && IsTiedToHost(error->resourceid)) host.gone = true;
  if (host.gone) return 0;
  return host.earlierHandler != nullptr ? host.earlierHandler(display, error) : 0;
}

// SDL hands over every X event once asked to; the one looked for is the host's destruction.
int WatchForDestroyNotify(void* /*unused*/, SDL_Event* event) {
  if (event->type != SDL_SYSWMEVENT || event->syswm.msg == nullptr ||
      event->syswm.msg->subsystem != SDL_SYSWM_X11) {
    return 0;
  }
  const XEvent& x = event->syswm.msg->msg.x11.event;
  if (x.type == DestroyNotify) NoteWindowDestroyed(x.xdestroywindow.window);
  return 0;
}

}  // namespace

void CatchXErrors() {
  const XErrorHandler earlier = XSetErrorHandler(TakeXError);
  if (earlier != TakeXError) host.earlierHandler = earlier;
}

void WatchHostXWindow(Display* display, ::Window xwindow) {
  ForgetHost();
  // The destruction comes as a DestroyNotify to anyone who selected StructureNotifyMask.
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return;
  host.window = xwindow;
  XSelectInput(display, xwindow, attributes.your_event_mask | StructureNotifyMask);
}

void WatchHostWindow(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = None;
  if (!X11WindowOf(window, display, xwindow)) return;
  WatchHostXWindow(display, xwindow);
  if (host.window == None) return;
  sdl::Sdl().SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  sdl::Sdl().SDL_AddEventWatch(WatchForDestroyNotify, nullptr);
  host.sdlWatches = true;
}

void NoteWindowDestroyed(::Window window) {
  if (host.window != None && window == host.window) host.gone = true;
}

void TieToHostWindow(unsigned long resource) {
  if (host.window != None) host.tied.push_back(resource);
}

bool TakeHostWindowLoss() {
  if (!host.gone || host.closeAsked) return false;
  host.closeAsked = true;
  return true;
}

void ForgetHostWindow() {
  if (host.window == None) return;
  if (host.sdlWatches) {
    sdl::Sdl().SDL_DelEventWatch(WatchForDestroyNotify, nullptr);
    sdl::Sdl().SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    host.sdlWatches = false;
  }
  // A window that is gone stays excused: the clean-up still names it in requests.
  if (!host.gone) ForgetHost();
}

}  // namespace zolt::platform::x11
