#include <X11/Xlib.h>

#include "platform/x11/x11_shared.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::x11 {

namespace {

int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// A connection to the X server of our own, apart from SDL's (which it does not hand out before
// there is a window), for the questions asked before the frame window exists (the root
// window's id, and whether a window of that id exists) and for a window of another program
// drawn in without SDL. Opened once, and closed once SDL has the frame window or the window
// drawn in is let go.
Display* ownDisplay = nullptr;

bool ServerHasExtension(Display* display, const char* name) {
  int opcode = 0, event = 0, error = 0;
  return XQueryExtension(display, name, &opcode, &event, &error) != False;
}

}  // namespace

Display* OwnDisplay() {
  if (ownDisplay == nullptr) ownDisplay = XOpenDisplay(nullptr);
  return ownDisplay;
}

void WatchConnection() {
  WatchForLostDisplay();
  CatchXErrors();
}

void FollowForeignWindow(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = None;
  if (!X11WindowOf(window, display, xwindow)) return;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return;
  XSelectInput(display, xwindow, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
}

bool OwnConnectionAnswers() {
  return OwnDisplay() != nullptr;
}

// Asked with the error handler held back, since Xlib's own would end the program on a bad id.
bool WindowExists(uint64_t id) {
  Display* display = OwnDisplay();
  if (display == nullptr) return false;
  XSync(display, False);
  const auto earlierHandler = XSetErrorHandler(IgnoreXError);
  XWindowAttributes attributes;
  const bool exists = XGetWindowAttributes(display, id, &attributes) != 0;
  XSync(display, False);
  XSetErrorHandler(earlierHandler);
  return exists;
}

uint64_t RootWindowId() {
  Display* display = OwnDisplay();
  return display != nullptr ? DefaultRootWindow(display) : 0;
}

void CloseOwnConnection() {
  if (ownDisplay != nullptr) XCloseDisplay(ownDisplay);
  ownDisplay = nullptr;
}

void DescribeServerOffer(SDL_Window* window, DisplayOffer& offer) {
  Display* display = nullptr;
  ::Window xwindow = None;
  offer.x11 = X11WindowOf(window, display, xwindow);
  if (!offer.x11) return;
  offer.glx = ServerHasExtension(display, "GLX");
  offer.directRendering = ServerHasExtension(display, "DRI3") ||
                          ServerHasExtension(display, "DRI2") ||
                          ServerHasExtension(display, "NV-GLX");
}

bool WindowHasPalette(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = None;
  XWindowAttributes attributes;
  if (!X11WindowOf(window, display, xwindow) ||
      XGetWindowAttributes(display, xwindow, &attributes) == 0) {
    return false;
  }
  const int visualClass = attributes.visual->c_class;
  return visualClass != TrueColor && visualClass != DirectColor;
}

}  // namespace zolt::platform::x11
