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

// The X window behind an SDL window with its attributes, as the server has them once it has
// done what was asked before; false when it is not an X11 window or can no longer be read.
bool ReadX11Window(SDL_Window* window, Display*& display, Window& xwindow,
                   XWindowAttributes& attributes) {
  if (window == nullptr || !X11WindowOf(window, display, xwindow)) return false;
  XSync(display, False);
  return XGetWindowAttributes(display, xwindow, &attributes) != 0;
}

}  // namespace

void CoverScreenWithoutWindowManager(SDL_Window* window) {
  if (window == nullptr || (sdl::Sdl().SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0)
    return;
  Display* display = nullptr;
  Window xwindow = None;
  XWindowAttributes attributes;
  if (!ReadX11Window(window, display, xwindow, attributes)) return;
  if (WindowManagerRuns(display, attributes.root)) return;
  if (!CoverHead(window, display, xwindow, attributes)) return;
  int width = 0, height = 0;
  sdl::Sdl().SDL_GetWindowSize(window, &width, &height);
  if (attributes.width != width || attributes.height != height) {
    SendRealGeometry(display, xwindow, attributes);
  }
}

FullScreenWay PrepareFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = None;
  XWindowAttributes attributes;
  if (!ReadX11Window(window, display, xwindow, attributes)) return FullScreenWay::kSdl;
  if (!WindowManagerRuns(display, attributes.root)) return FullScreenWay::kWindowSize;
  const Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  XChangeProperty(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM, 32,
                  PropModeAppend, reinterpret_cast<const unsigned char*>(&fullScreen), 1);
  return FullScreenWay::kWindowManager;
}

void LeaveFullScreen(SDL_Window* window) {
  Display* display = nullptr;
  Window xwindow = None;
  XWindowAttributes attributes;
  if (!ReadX11Window(window, display, xwindow, attributes) ||
      !WindowManagerRuns(display, attributes.root)) {
    return;
  }
  constexpr long kRemove = 0;       // _NET_WM_STATE_REMOVE
  constexpr long kApplication = 1;  // the request comes from a normal application
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = kRemove;
  event.xclient.data.l[1] =
      static_cast<long>(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
  event.xclient.data.l[3] = kApplication;
  XSendEvent(display, attributes.root, False, SubstructureNotifyMask | SubstructureRedirectMask,
             &event);
  XFlush(display);
}

}  // namespace zolt::platform::x11
