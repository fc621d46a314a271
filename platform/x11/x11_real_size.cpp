#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/sdl/sdl_library.h"
#include "platform/x11/x11_shared.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::x11 {

namespace {

enum class WindowManager { kUnknown, kRuns, kNone };
WindowManager windowManager = WindowManager::kUnknown;

// True when a window manager that follows the desktop conventions runs on the screen; asked
// once, since a window manager sizes full-screen windows itself.
bool WindowManagerRuns(Display* display, Window root) {
  if (windowManager != WindowManager::kUnknown) return windowManager == WindowManager::kRuns;
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* value = nullptr;
  const bool found = check != None &&
                     XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &count, &after, &value) == Success &&
                     type == XA_WINDOW && count == 1;
  if (value != nullptr) XFree(value);
  windowManager = found ? WindowManager::kRuns : WindowManager::kNone;
  return found;
}

// Announces the window's real geometry to SDL as a window manager would, in root coordinates.
void SendRealGeometry(Display* display, Window xwindow, const XWindowAttributes& attributes) {
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display, xwindow, attributes.root, 0, 0, &x, &y, &child);
  XEvent event{};
  event.xconfigure.type = ConfigureNotify;
  event.xconfigure.display = display;
  event.xconfigure.event = xwindow;
  event.xconfigure.window = xwindow;
  event.xconfigure.x = x;
  event.xconfigure.y = y;
  event.xconfigure.width = attributes.width;
  event.xconfigure.height = attributes.height;
  XSendEvent(display, xwindow, False, StructureNotifyMask, &event);
  XFlush(display);
}

}  // namespace

bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (sdl::Sdl().SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

XWindowRef XWindowOf(SDL_Window* window) {
  Display* display = nullptr;
  ::Window xwindow = None;
  if (!X11WindowOf(window, display, xwindow)) return {};
  return {display, xwindow};
}

namespace {

// Moves and sizes the window over the head it is on, unless it covers that already; false
// when the window's attributes can no longer be read.
bool CoverHead(SDL_Window* window, Display* display, Window xwindow,
               XWindowAttributes& attributes) {
  SDL_Rect head;
  const int index = sdl::Sdl().SDL_GetWindowDisplayIndex(window);
  if (sdl::Sdl().SDL_GetDisplayBounds(index < 0 ? 0 : index, &head) != 0) return true;
  int x = 0, y = 0;
  Window child = None;
  XTranslateCoordinates(display, xwindow, attributes.root, 0, 0, &x, &y, &child);
  if (x == head.x && y == head.y && attributes.width == head.w && attributes.height == head.h) {
    return true;
  }
  XMoveResizeWindow(display, xwindow, head.x, head.y, static_cast<unsigned>(head.w),
                    static_cast<unsigned>(head.h));
  XRaiseWindow(display, xwindow);
  XSync(display, False);
  return XGetWindowAttributes(display, xwindow, &attributes) != 0;
}

}  // namespace

void CoverScreenWithoutWindowManager(SDL_Window* window) {
  if (window == nullptr || (sdl::Sdl().SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0)
    return;
  Display* display = nullptr;
  Window xwindow = None;
  if (!X11WindowOf(window, display, xwindow)) return;
  XWindowAttributes attributes;
  XSync(display, False);
  if (XGetWindowAttributes(display, xwindow, &attributes) == 0) return;
  if (WindowManagerRuns(display, attributes.root)) return;
  if (!CoverHead(window, display, xwindow, attributes)) return;
  int width = 0, height = 0;
  sdl::Sdl().SDL_GetWindowSize(window, &width, &height);
  if (attributes.width != width || attributes.height != height) {
    SendRealGeometry(display, xwindow, attributes);
  }
}

}  // namespace zolt::platform::x11
