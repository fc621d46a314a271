#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/back_end.h"
#include "platform/key_table.h"
#include "platform/present_choice.h"
#include "platform/sdl/sdl_library.h"
#include "platform/sdl/sdl_shared.h"
#include "platform/stop_signals.h"
#include "platform/window.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::sdl {

namespace {

// A windowed frame starts at this size and is placed and sized by SetFrameWindowPosition.
constexpr int kFirstWidth = 640;
constexpr int kFirstHeight = 480;
constexpr int kBorderAttempts = 20;
constexpr Uint32 kBorderWaitMilliseconds = 10;

struct WindowState {
  bool queueStarted = false;
  bool videoStarted = false;
  bool driversChosenHere = false;  // the user chose no video driver: StartSdlVideo did
  SDL_Window* window = nullptr;
  bool foreign = false;  // the window belongs to another program
  // A window to cover the screen on X11 stays hidden until the overlay has made its renderer
  // (ShowFullScreenWindow), and is then made full screen without SDL's switch.
  bool hiddenUntilOverlay = false;
  // The window covers the screen as the window manager (or, without one, its size) made it
  // when it was first shown, which SDL was not asked for: SDL takes it for a plain window.
  bool fullScreenUnknownToSdl = false;
  std::string error;  // why the last window could not be had, where SDL was not asked
  bool pointerWanted = true;
  // Where the pointer was last seen over the window; none until its first event there.
  bool pointerKnown = false;
  int pointerX = 0;
  int pointerY = 0;
};

WindowState state;

// True when the user asked SDL for this video driver (SDL's hint or environment variable,
// a comma-separated list).
bool DriverChosenByUser(const std::string& driver) {
  const char* chosen = sdl::Sdl().SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (chosen == nullptr) return false;
  std::stringstream list(chosen);
  std::string name;
  while (std::getline(list, name, ',')) {
    if (LowerCase(name) == LowerCase(driver)) return true;
  }
  return false;
}

bool VariableSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

// The video drivers tried, in SDL's own order, when the user chose none: those of the displays
// that the environment names, the console's (KMS/DRM, outside any desktop), and last the dummy
// driver, which looks for nothing and on which no window is made. Left to itself SDL would
// also look for a Wayland display that no variable names, and the Wayland library prints a
// line of its own as it does (about XDG_RUNTIME_DIR).
std::vector<const char*> DriversToTry() {
  std::vector<const char*> drivers;
  if (VariableSet("DISPLAY")) drivers.push_back("x11");
  if (VariableSet("WAYLAND_DISPLAY")) drivers.push_back("wayland");
  drivers.push_back("kmsdrm");
  drivers.push_back("dummy");
  return drivers;
}

// Why no display was reached, by the variables that name one: none set, or the displays they
// name not answering.
std::string UnreachedDisplays() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const std::string xNamed =
      VariableSet("DISPLAY") ? std::string("the X display that DISPLAY names (") + x + ")" : "";
  const std::string waylandNamed =
      VariableSet("WAYLAND_DISPLAY")
          ? std::string("the Wayland display that WAYLAND_DISPLAY names (") + wayland + ")"
          : "";
  if (xNamed.empty() && waylandNamed.empty()) {
    return "neither DISPLAY (an X display) nor WAYLAND_DISPLAY (a Wayland display) is set";
  }
  if (!xNamed.empty() && !waylandNamed.empty()) {
    return "neither " + xNamed + " nor " + waylandNamed + " answers";
  }
  return xNamed.empty() ? waylandNamed + " does not answer, and DISPLAY is not set"
                        : xNamed + " does not answer, and WAYLAND_DISPLAY is not set";
}

// SDL falls back to drivers that draw nowhere when no display is reachable; such a window
// counts as none unless the user chose that driver.
bool VideoDriverShowsNothing() {
  const char* current = sdl::Sdl().SDL_GetCurrentVideoDriver();
  if (current == nullptr) return true;
  const std::string driver = current;
  if (state.driversChosenHere && driver == "dummy") {
    sdl::Sdl().SDL_SetError("%s", UnreachedDisplays().c_str());
    return true;
  }
  const bool invisible = driver == "offscreen" || driver.rfind("dummy", 0) == 0;
  if (invisible && !DriverChosenByUser(driver)) {
    sdl::Sdl().SDL_SetError("no display is reachable (SDL fell back to its \"%s\" video driver)",
                            current);
    return true;
  }
  return false;
}

// The frame's borders as the window manager drew them. A window manager adds them a moment
// after the window appears, so this waits for them a little; without one there are none.
void QueryBorders(SDL_Window* window, int& top, int& left, int& bottom, int& right) {
  for (int attempt = 0; attempt < kBorderAttempts; ++attempt) {
    top = left = bottom = right = 0;
    const bool known =
        sdl::Sdl().SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0;
    if (known && (top | left | bottom | right) != 0) return;
    sdl::Sdl().SDL_PumpEvents();
    sdl::Sdl().SDL_Delay(kBorderWaitMilliseconds);
  }
  top = left = bottom = right = 0;
}

void TranslateWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
      QueueForClient(WM_MOVE);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // SDL gives a full-screen window the screen's size again now and then, also where it
      // is smaller.
      x11::CoverScreenWithoutWindowManager(state.window);
      QueueForClient(WM_SIZE, 0, PackSize(event.data1, event.data2));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      QueueExposure();
      break;
    default:
      break;
  }
}

bool FullScreen() {
  return state.fullScreenUnknownToSdl ||
         (sdl::Sdl().SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The pointer is hidden, when the program asks for that, over a window that fills the screen
// or belongs to another program (a screensaver's); over a plain window it stays, so that the
// window can still be moved and sized with it.
void ApplyPointer() {
  if (x11::ForeignFrameAttached()) {
    x11::ShowPointerOverForeignFrame(state.pointerWanted);
    return;
  }
  if (!state.videoStarted) return;
  const bool covering = state.window != nullptr && (state.foreign || FullScreen());
  sdl::Sdl().SDL_ShowCursor(state.pointerWanted || !covering ? SDL_ENABLE : SDL_DISABLE);
}

// F11 and Alt+Return switch the program's own window between full screen and a window; a
// window of another program keeps what its owner gave it.
void SwitchFullScreenOnItsKeys(const SDL_KeyboardEvent& key) {
  if (state.foreign || key.repeat != 0) return;
  const bool f11 = key.keysym.scancode == SDL_SCANCODE_F11;
  const bool altReturn =
      key.keysym.scancode == SDL_SCANCODE_RETURN && (key.keysym.mod & KMOD_ALT) != 0;
  if (!f11 && !altReturn) return;
  if (state.fullScreenUnknownToSdl) {
    // SDL takes the window for a plain one already: only the window manager is asked.
    state.fullScreenUnknownToSdl = false;
    x11::LeaveFullScreen(state.window);
  } else {
    sdl::Sdl().SDL_SetWindowFullscreen(state.window,
                                       FullScreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  ApplyPointer();
}

// True when the message bus library would find no session bus of the user's: no address in
// the environment and no bus socket in the user's runtime folder. It would then try to start
// one.
bool NoSessionBus() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return false;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat status {};
  return runtime == nullptr || runtime[0] == '\0' ||
         stat((std::string(runtime) + "/bus").c_str(), &status) != 0 || !S_ISSOCK(status.st_mode);
}

// An environment variable set for as long as the scope lasts, as it was once the scope ends.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value, bool apply) : name_(name), apply_(apply) {
    if (!apply_) return;
    const char* earlier = std::getenv(name);
    hadValue_ = earlier != nullptr;
    if (hadValue_) earlier_ = earlier;
    setenv(name, value, 1);
  }
  ~ScopedVariable() {
    if (!apply_) return;
    if (hadValue_) {
      setenv(name_, earlier_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  bool apply_;
  bool hadValue_ = false;
  std::string earlier_;
};

// Starts SDL's video and events without the work that a window which takes keys but no text
// does not need; SDL reads both settings only while it starts.
// - SDL joins the session's message bus, for the screen saver's inhibition and the input
//   methods. Without a session bus the bus library would start one of its own (it forks and
//   runs dbus-launch, which where installed leaves a bus daemon running after the program),
//   and such a bus offers neither of those services. An address that no transport takes
//   makes that attempt fail at once, and SDL does not try again later.
// - SDL opens an X input method for text, whose compose table (thousands of sequences in a
//   UTF-8 locale) is read as it opens. The program takes keys, never text: with an empty
//   table the dead keys and compose sequences reach it as keys too, instead of being held
//   back to compose text that nobody reads.
// - Without a driver chosen by the user, SDL tries those of DriversToTry one by one (this SDL
//   takes one name at a time), each through the driver hint, which is let go again after.
bool StartSdlVideo() {
  const ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", "disabled:", NoSessionBus());
  const ScopedVariable noCompose("XCOMPOSEFILE", "/dev/null", true);
  constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  state.driversChosenHere = sdl::Sdl().SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr;
  if (!state.driversChosenHere) return sdl::Sdl().SDL_Init(kSystems) == 0;
  for (const char* driver : DriversToTry()) {
    sdl::Sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    const bool started = sdl::Sdl().SDL_Init(kSystems) == 0;
    sdl::Sdl().SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started) return true;
  }
  return false;
}

// A move of the pointer over the window, or a button pressed there, as the client's message.
// The pointer's first event over a window tells where it is, not that it moved: a window that
// appears under a resting pointer gets one.
void TranslatePointerEvent(const SDL_Event& event) {
  const bool button = event.type == SDL_MOUSEBUTTONDOWN;
  const int x = button ? event.button.x : event.motion.x;
  const int y = button ? event.button.y : event.motion.y;
  const bool moved = state.pointerKnown && (x != state.pointerX || y != state.pointerY);
  state.pointerKnown = true;
  state.pointerX = x;
  state.pointerY = y;
  if (button || moved) QueueForClient(button ? WM_BUTTON1DOWN : WM_MOUSEMOVE, PackSize(x, y));
}

// The frame window as SDL makes it. On X11 a window that is to cover the screen is made a plain
// one, hidden: a GL renderer would make the window anew (the first one thrown away), and SDL's
// switch to full screen waits for the window manager (x11::FullScreenWay).
SDL_Window* CreateFrameWindow(const std::string& title, bool fillScreen) {
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
  if (fillScreen && LowerCase(sdl::Sdl().SDL_GetCurrentVideoDriver()) == "x11") {
    flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
    state.hiddenUntilOverlay = true;
  } else if (fillScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  return sdl::Sdl().SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                     SDL_WINDOWPOS_UNDEFINED, kFirstWidth, kFirstHeight, flags);
}

// Moves and sizes the window, not yet shown, over the head it is on.
void PlaceOverHead(SDL_Window* window) {
  SDL_Rect head;
  if (sdl::Sdl().SDL_GetDisplayBounds(std::max(sdl::Sdl().SDL_GetWindowDisplayIndex(window), 0),
                                      &head) != 0)
    return;
  sdl::Sdl().SDL_SetWindowPosition(window, head.x, head.y);
  sdl::Sdl().SDL_SetWindowSize(window, head.w, head.h);
}

// Takes a new window for the frame window; false when there is none.
bool AdoptWindow(SDL_Window* window, bool foreign) {
  if (window == nullptr) return false;
  state.window = window;
  state.foreign = foreign;
  state.pointerKnown = false;
  sdl::Sdl().SDL_StopTextInput();  // keys only; no text composition
  return true;
}

// Turns SDL's events into the window's messages. SDL_QUIT stands for the close request: SDL
// sends it when the window's close button is used.
void TranslateEvent(const SDL_Event& event) {
  if (state.window == nullptr) return;
  switch (event.type) {
    case SDL_KEYDOWN:
      SwitchFullScreenOnItsKeys(event.key);
      [[fallthrough]];
    case SDL_KEYUP:
      // SDL's scancodes are the keys' USB HID usages.
      QueueKeyForClient(PcScanCodeOfUsage(event.key.keysym.scancode), event.type == SDL_KEYUP,
                        event.key.repeat != 0);
      break;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
      TranslatePointerEvent(event);
      break;
    case SDL_QUIT:
      QueueForClient(WM_CLOSE);
      break;
    case SDL_WINDOWEVENT:
      TranslateWindowEvent(event.window);
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) ApplyPointer();
      break;
    default:
      break;
  }
}

void TakeSdlEvents() {
  if (!state.videoStarted) return;
  ShowFullScreenWindow();  // where no overlay was opened
  SDL_Event event;
  while (sdl::Sdl().SDL_PollEvent(&event) != 0) TranslateEvent(event);
  // The loss of the window of another program asks for what the close button asks for.
  if (x11::TakeHostWindowLoss() && state.window != nullptr) QueueForClient(WM_CLOSE);
}

// Starts SDL's video, once; false (WindowSystemError says why) when SDL's library cannot be
// loaded or its video cannot start.
bool StartVideo() {
  if (state.videoStarted) return true;
  if (!SdlLoaded()) return false;
  Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  state.videoStarted = StartSdlVideo();
  if (!state.videoStarted) return false;
  std::atexit(Sdl().SDL_Quit);  // gives the screen back as the run ends
  if (LowerCase(Sdl().SDL_GetCurrentVideoDriver()) == "x11") x11::WatchConnection();
  return true;
}

std::string NoWindowOfId(uint64_t id) {
  char text[64];
  std::snprintf(text, sizeof text, "there is no X window 0x%llx",
                static_cast<unsigned long long>(id));
  return text;
}

}  // namespace

SDL_Window* FrameSdlWindow() {
  return state.window;
}

void ShowFullScreenWindow() {
  if (!state.hiddenUntilOverlay || state.window == nullptr) return;
  state.hiddenUntilOverlay = false;
  SDL_Window* window = state.window;
  const x11::FullScreenWay way = x11::PrepareFullScreen(window);
  if (way == x11::FullScreenWay::kSdl) {
    sdl::Sdl().SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else if (way == x11::FullScreenWay::kWindowSize) {
    PlaceOverHead(window);
  }
  state.fullScreenUnknownToSdl = way != x11::FullScreenWay::kSdl;
  sdl::Sdl().SDL_ShowWindow(window);
  // The window manager has sized the window before it mapped it; SDL learns that from the
  // events it has queued meanwhile, before the first frame is drawn for its size.
  sdl::Sdl().SDL_PumpEvents();
}

bool FrameIsForeign() {
  return state.foreign;
}

bool FramePlace(TopDownRect& place) {
  if (x11::ForeignFrameAttached()) {
    place = x11::ForeignFramePlace();
    return true;
  }
  if (state.window == nullptr) return false;
  int x = 0, y = 0, width = 0, height = 0;
  Sdl().SDL_GetWindowPosition(state.window, &x, &y);
  Sdl().SDL_GetWindowSize(state.window, &width, &height);
  place = {x, y, width, height};
  return true;
}

int32_t DesktopHeight() {
  return QueryScreenSize().height;
}

}  // namespace zolt::platform::sdl

namespace zolt::platform {

using sdl::state;

// SDL's video starts with the first window that needs it (StartVideo): on an X display that
// answers, a window of another program is drawn in without SDL at all. Where none answers it
// starts here, so that a video system that cannot start ends the run as no message queue;
// without SDL's library there is no window to be had, and the window that cannot be opened
// says why (WindowSystemError).
bool StartMessageQueue() {
  if (state.queueStarted) return true;
  // The stop signals are ours: SDL would turn only two of them into SDL_QUIT, and none while
  // a box is up.
  CatchStopSignals();
  state.queueStarted = x11::OwnConnectionAnswers() || !sdl::SdlLoaded() || sdl::StartVideo();
  return state.queueStarted;
}

std::string WindowSystemError() {
  if (!state.error.empty()) return state.error;
  if (!sdl::SdlLoaded()) return sdl::SdlLoadError();
  const char* error = sdl::Sdl().SDL_GetError();
  return error != nullptr && error[0] != '\0' ? error : "unknown SDL error";
}

bool backend::OpenFrameWindow(const std::string& /*className*/, const std::string& title,
                              bool fillScreen) {
  state.error.clear();
  if (!sdl::StartVideo() || sdl::VideoDriverShowsNothing()) return false;
  x11::CloseOwnConnection();  // SDL has a connection of its own
  SDL_Window* window = sdl::CreateFrameWindow(title, fillScreen);
  if (window != nullptr) x11::CoverScreenWithoutWindowManager(window);
  return sdl::AdoptWindow(window, false);
}

bool backend::AttachNativeWindow(const std::string& /*className*/, uint64_t nativeWindow) {
  state.error.clear();
  switch (x11::AttachForeignFrame(nativeWindow)) {
    case x11::ForeignAttach::kAttached:
      state.foreign = true;
      sdl::ApplyPointer();
      return true;
    case x11::ForeignAttach::kNoWindow:
      x11::CloseOwnConnection();
      state.error = sdl::NoWindowOfId(nativeWindow);
      return false;
    case x11::ForeignAttach::kNotHere:
      break;
  }
  if (!sdl::StartVideo()) return false;
  const bool exists =
      LowerCase(sdl::Sdl().SDL_GetCurrentVideoDriver()) != "x11" || x11::WindowExists(nativeWindow);
  x11::CloseOwnConnection();
  if (!exists) {
    sdl::Sdl().SDL_SetError("%s", sdl::NoWindowOfId(nativeWindow).c_str());
    return false;
  }
  // Drawing into it goes through the window surface; no GL context is set up on a window
  // that another program made.
  SDL_Window* window = sdl::Sdl().SDL_CreateWindowFrom(reinterpret_cast<const void*>(nativeWindow));
  if (window != nullptr) {
    x11::FollowForeignWindow(window);
    x11::WatchHostWindow(window);
  }
  return sdl::AdoptWindow(window, true);
}

uint64_t RootWindowId() {
  return x11::RootWindowId();
}

// Windows of other programs are drawn in on X alone.
bool ForeignWindowsReachable() {
  return sdl::VariableSet("DISPLAY");
}

void backend::CloseFrameWindow() {
  if (x11::ForeignFrameAttached()) {
    x11::ReleaseForeignFrame();
    state.foreign = false;
    return;
  }
  if (state.window == nullptr) return;
  // A hidden pointer would stay hidden over a window of another program that outlives us.
  sdl::Sdl().SDL_ShowCursor(SDL_ENABLE);
  sdl::Sdl().SDL_DestroyWindow(state.window);
  x11::ForgetHostWindow();
  state.window = nullptr;
  state.foreign = false;
  state.hiddenUntilOverlay = false;
  state.fullScreenUnknownToSdl = false;
}

void backend::TakeNativeEvents() {
  x11::TakeForeignFrameEvents();
  sdl::TakeSdlEvents();
}

uint32_t DefaultWindowProcedure(WindowHandle /*window*/, uint32_t code, MessageParam /*first*/,
                                MessageParam /*second*/) {
  if (code == WM_PAINT) sdl::RedrawOverlay();
  return 0;
}

ScreenSize QueryScreenSize() {
  if (x11::ForeignFrameAttached()) return x11::ForeignFrameScreenSize();
  if (!state.videoStarted) return {};
  const int display =
      state.window != nullptr ? sdl::Sdl().SDL_GetWindowDisplayIndex(state.window) : 0;
  SDL_DisplayMode mode;
  if (sdl::Sdl().SDL_GetDesktopDisplayMode(std::max(display, 0), &mode) != 0) return {};
  return {mode.w, mode.h};
}

void SetFrameWindowPosition(WindowHandle frame, int32_t x, int32_t y, int32_t cx, int32_t cy) {
  if (frame != kFrameWindow || state.window == nullptr) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  sdl::QueryBorders(state.window, top, left, bottom, right);
  sdl::Sdl().SDL_SetWindowSize(state.window, std::max(1, cx - left - right),
                               std::max(1, cy - top - bottom));
  const TopDownRect place = TopDown({x, y, x + cx - 1, y + cy - 1}, sdl::DesktopHeight());
  sdl::Sdl().SDL_SetWindowPosition(state.window, static_cast<int>(place.x) + left,
                                   static_cast<int>(place.y) + top);
  sdl::Sdl().SDL_RaiseWindow(state.window);
}

void SetClientSize(WindowHandle frame, int32_t width, int32_t height) {
  if (frame != kFrameWindow || state.window == nullptr || state.foreign) return;
  sdl::Sdl().SDL_SetWindowSize(state.window, std::max(1, width), std::max(1, height));
}

Rect ClientRectOnDesktop(WindowHandle client) {
  TopDownRect place;
  if (client != kClientWindow || !sdl::FramePlace(place)) return {};
  return DesktopRect(place, sdl::DesktopHeight());
}

void PaintClientArea(WindowHandle client, uint32_t rgb) {
  if (client == kClientWindow) sdl::PaintOverlayBackground(rgb);
}

void ShowSystemPointer(bool show) {
  state.pointerWanted = show;
  sdl::ApplyPointer();
}

}  // namespace zolt::platform
