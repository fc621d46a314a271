#include <X11/Xlib.h>
#include <X11/extensions/Xrender.h>

#include "platform/back_end.h"
#include "platform/window.h"
#include "platform/x11/x11_shared.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::x11 {

namespace {

// The window of another program that frames go into over the program's own connection, with
// its place and size on the screen as last seen (from the attach and its ConfigureNotify).
struct ForeignFrame {
  Display* display = nullptr;
  ::Window window = None;
  Screen* screen = nullptr;
  TopDownRect place;
  Cursor blankPointer = None;
  bool pointerHidden = false;  // the blank pointer is the window's
};

ForeignFrame frame;

int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// The window's attributes, or false when it is gone (asked without Xlib's report of a bad id).
bool ReadAttributes(Display* display, ::Window window, XWindowAttributes& attributes) {
  XSync(display, False);
  const auto earlierHandler = XSetErrorHandler(IgnoreXError);
  const bool read = XGetWindowAttributes(display, window, &attributes) != 0;
  XSync(display, False);
  XSetErrorHandler(earlierHandler);
  return read;
}

// Pixels that hold their colour, in a picture that Render can draw into.
bool ShowsFramesAsItIs(Display* display, const XWindowAttributes& attributes) {
  int event = 0, error = 0;
  const int visualClass = attributes.visual->c_class;
  return (visualClass == TrueColor || visualClass == DirectColor) &&
         XRenderQueryExtension(display, &event, &error) &&
         XRenderFindVisualFormat(display, attributes.visual) != nullptr;
}

// The window's top left corner on its screen.
void FindPlace(int width, int height) {
  int x = 0, y = 0;
  ::Window child = None;
  XTranslateCoordinates(frame.display, frame.window, RootWindowOfScreen(frame.screen), 0, 0, &x, &y,
                        &child);
  frame.place = {x, y, width, height};
}

// A new size gives WM_SIZE, a new place WM_MOVE, as a window of the program's own would.
void FollowConfiguration(const XConfigureEvent& configure) {
  const TopDownRect before = frame.place;
  FindPlace(configure.width, configure.height);
  if (before.width != frame.place.width || before.height != frame.place.height) {
    QueueForClient(WM_SIZE, 0, PackSize(configure.width, configure.height));
  }
  if (before.x != frame.place.x || before.y != frame.place.y) QueueForClient(WM_MOVE);
}

// A pointer of no pixels, for hiding it over the window.
Cursor BlankPointer() {
  if (frame.blankPointer != None) return frame.blankPointer;
  static const char kNoBits[1] = {0};
  const Pixmap bits = XCreateBitmapFromData(frame.display, frame.window, kNoBits, 1, 1);
  XColor black{};
  frame.blankPointer = XCreatePixmapCursor(frame.display, bits, bits, &black, &black, 0, 0);
  XFreePixmap(frame.display, bits);
  return frame.blankPointer;
}

}  // namespace

ForeignAttach AttachForeignFrame(uint64_t id) {
  Display* display = OwnDisplay();
  if (display == nullptr) return ForeignAttach::kNotHere;
  XWindowAttributes attributes;
  if (!ReadAttributes(display, id, attributes)) return ForeignAttach::kNoWindow;
  if (!ShowsFramesAsItIs(display, attributes)) return ForeignAttach::kNotHere;
  WatchConnection();
  frame = ForeignFrame{display, id, attributes.screen, {}, None, false};
  // Watched for its destruction first, so that a request on a window already gone is excused.
  WatchHostXWindow(display, id);
  XSelectInput(display, id, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
  FindPlace(attributes.width, attributes.height);
  XFlush(display);
  return ForeignAttach::kAttached;
}

bool ForeignFrameAttached() {
  return frame.window != None;
}

void ReleaseForeignFrame() {
  if (!ForeignFrameAttached()) return;
  ShowPointerOverForeignFrame(true);
  if (frame.blankPointer != None) XFreeCursor(frame.display, frame.blankPointer);
  ForgetHostWindow();
  frame = ForeignFrame{};
  CloseOwnConnection();
}

void TakeForeignFrameEvents() {
  if (!ForeignFrameAttached()) return;
  bool exposed = false;
  // XPending reads what the server sent; a broken connection goes to the lost display's handler.
  while (XPending(frame.display) > 0) {
    XEvent event;
    XNextEvent(frame.display, &event);
    if (event.type == ConfigureNotify && event.xconfigure.window == frame.window) {
      FollowConfiguration(event.xconfigure);
    } else if (event.type == Expose && event.xexpose.window == frame.window) {
      exposed = true;
    } else if (event.type == DestroyNotify) {
      NoteWindowDestroyed(event.xdestroywindow.window);
    }
  }
  // One exposure for all that came together: each would repaint the whole window.
  if (exposed) QueueExposure();
  // The loss of the window asks for what the close button asks for.
  if (TakeHostWindowLoss()) QueueForClient(WM_CLOSE);
}

XWindowRef ForeignFrameWindow() {
  return {frame.display, frame.window};
}

ScreenSize ForeignFrameScreenSize() {
  if (frame.screen == nullptr) return {};
  return {WidthOfScreen(frame.screen), HeightOfScreen(frame.screen)};
}

TopDownRect ForeignFramePlace() {
  return frame.place;
}

int ForeignFrameScreenDepth() {
  return frame.screen != nullptr ? DefaultDepthOfScreen(frame.screen) : 0;
}

void ShowPointerOverForeignFrame(bool show) {
  if (!ForeignFrameAttached() || show != frame.pointerHidden) return;
  if (show) {
    XUndefineCursor(frame.display, frame.window);
  } else {
    XDefineCursor(frame.display, frame.window, BlankPointer());
  }
  frame.pointerHidden = !show;
  XFlush(frame.display);
}

}  // namespace zolt::platform::x11
