#include "platform/back_end.h"
#include "platform/key_table.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace zolt::platform::web {

namespace {

// A loop that never waits still gives the page a turn this often, so that its keys arrive
// and its frames reach the screen.
constexpr double kLongestWithoutTurnMilliseconds = 10.0;

struct WindowState {
  bool started = false;
  double lastTurn = 0;
};

WindowState state;

void TakePageEvents() {
  int32_t event[4];
  while (zolt_web_next_event(event) != 0) {
    if (!FrameWindowExists()) continue;
    if (event[0] == kKeyEvent) {
      QueueKeyForClient(PcScanCodeOfUsage(static_cast<uint32_t>(event[1])), event[2] != 0,
                        event[3] != 0);
    } else if (event[0] == kResizeEvent) {
      QueueForClient(WM_SIZE, 0, PackSize(event[1], event[2]));
      QueueForClient(WM_PAINT);
    }
  }
}

}  // namespace

bool PageStarted() {
  return state.started;
}

bool WindowOpen() {
  return FrameWindowExists();
}

Rect PageRect() {
  return {0, 0, zolt_web_page_width() - 1, zolt_web_page_height() - 1};
}

void NotePageTurn() {
  state.lastTurn = emscripten_get_now();
}

}  // namespace zolt::platform::web

namespace zolt::platform {

using web::state;

// A page has no connection to a window system that could break.
void WhenDisplayIsLost(DisplayLostFunction /*handler*/) {}

bool StartMessageQueue() {
  if (!state.started) state.started = zolt_web_start() != 0;
  return state.started;
}

std::string WindowSystemError() {
  return state.started ? "the page has no room for the window" : "there is no page to show it in";
}

// The canvas fills the page whatever is asked: the page is the screen. It shows at once, as
// a window does when it first appears.
bool backend::OpenFrameWindow(const std::string& /*className*/, const std::string& title,
                              bool /*fillScreen*/) {
  if (!state.started) return false;
  zolt_web_open_window(title.c_str());
  QueueExposure();
  return true;
}

// A page holds no windows of other programs.
bool backend::AttachNativeWindow(const std::string& /*className*/, uint64_t /*nativeWindow*/) {
  return false;
}

uint64_t RootWindowId() {
  return 0;
}

bool ForeignWindowsReachable() {
  return false;
}

// The canvas keeps its last picture; it only stops taking keys.
void backend::CloseFrameWindow() {
  zolt_web_close_window();
}

// A loop that never waits gives the page its turn here.
void backend::TakeNativeEvents() {
  if (state.started &&
      emscripten_get_now() - state.lastTurn >= web::kLongestWithoutTurnMilliseconds) {
    zolt_web_yield();
    web::NotePageTurn();
  }
  web::TakePageEvents();
}

uint32_t DefaultWindowProcedure(WindowHandle /*window*/, uint32_t /*code*/, MessageParam /*first*/,
                                MessageParam /*second*/) {
  return 0;  // the page redraws the canvas itself
}

ScreenSize QueryScreenSize() {
  return {zolt_web_page_width(), zolt_web_page_height()};
}

// The canvas cannot leave the page nor take another size than the page's.
void SetFrameWindowPosition(WindowHandle /*frame*/, int32_t /*x*/, int32_t /*y*/, int32_t /*cx*/,
                            int32_t /*cy*/) {}

void SetClientSize(WindowHandle /*frame*/, int32_t /*width*/, int32_t /*height*/) {}

Rect ClientRectOnDesktop(WindowHandle client) {
  if (client != kClientWindow || !FrameWindowExists()) return {};
  return web::PageRect();
}

void PaintClientArea(WindowHandle client, uint32_t rgb) {
  if (client == kClientWindow && FrameWindowExists()) zolt_web_set_background(rgb);
}

// F11, Alt+Return and the page's button switch full screen in the page's own listeners.
void ShowSystemPointer(bool show) {
  zolt_web_show_pointer(show ? 1 : 0);
}

}  // namespace zolt::platform
