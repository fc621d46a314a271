#include <deque>
#include <map>

#include "platform/overlay.h"
#include "platform/web/web_page.h"
#include "platform/window.h"

namespace zolt::platform::web {

namespace {

constexpr WindowHandle kFrame = 1;
constexpr WindowHandle kClient = 2;
// A loop that never waits still gives the page a turn this often, so that its keys arrive
// and its frames reach the screen.
constexpr double kLongestWithoutTurnMilliseconds = 10.0;

struct WindowState {
  bool started = false;
  bool open = false;
  std::map<std::string, WindowProcedureFunction> classes;
  WindowProcedureFunction clientProcedure = nullptr;
  std::deque<Message> queue;
  double lastTurn = 0;
};

WindowState state;

void QueueForClient(uint32_t code, MessageParam first = 0, MessageParam second = 0) {
  state.queue.push_back({kClient, code, first, second});
}

MessageParam PackSize(int32_t width, int32_t height) {
  return static_cast<uint16_t>(width) | static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16;
}

void TakePageEvents() {
  int32_t event[4];
  while (zolt_web_next_event(event) != 0) {
    if (!state.open) continue;
    if (event[0] == kKeyEvent) {
      state.queue.push_back(
          KeyMessage(kClient, static_cast<uint8_t>(event[1]), event[2] != 0, event[3] != 0));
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
  return state.open;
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

void RegisterWindowClass(const std::string& className, WindowProcedureFunction procedure) {
  state.classes[className] = procedure;
}

// The canvas fills the page whatever is asked: the page is the screen.
FrameWindow CreateFrameWindow(const std::string& className, const std::string& title,
                              bool /*fillScreen*/) {
  const auto found = state.classes.find(className);
  if (!state.started || found == state.classes.end()) return {};
  zolt_web_open_window(title.c_str());
  state.open = true;
  state.queue.clear();
  state.clientProcedure = found->second;
  state.clientProcedure(web::kClient, WM_CREATE, 0, 0);
  // The canvas shows now, as a window does when it first appears.
  web::QueueForClient(WM_ERASEBACKGROUND);
  web::QueueForClient(WM_PAINT);
  return {web::kFrame, web::kClient};
}

// A page holds no windows of other programs.
FrameWindow AttachFrameWindow(const std::string& /*className*/, uint64_t /*nativeWindow*/) {
  return {};
}

uint64_t RootWindowId() {
  return 0;
}

// The canvas keeps its last picture; it only stops taking keys.
void DestroyFrameWindow(WindowHandle frame) {
  if (frame != web::kFrame || !state.open) return;
  CloseOverlay();
  zolt_web_close_window();
  state.open = false;
  state.clientProcedure = nullptr;
  state.queue.clear();
}

bool PeekMessage(Message& message) {
  if (state.started &&
      emscripten_get_now() - state.lastTurn >= web::kLongestWithoutTurnMilliseconds) {
    zolt_web_yield();
    web::NotePageTurn();
  }
  web::TakePageEvents();
  if (state.queue.empty()) return false;
  message = state.queue.front();
  state.queue.pop_front();
  return true;
}

uint32_t DispatchMessage(const Message& message) {
  if (message.window != web::kClient || state.clientProcedure == nullptr) return 0;
  return state.clientProcedure(message.window, message.code, message.first, message.second);
}

void PostMessage(WindowHandle window, uint32_t code, MessageParam first, MessageParam second) {
  state.queue.push_back({window, code, first, second});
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
  if (client != web::kClient || !state.open) return {};
  return web::PageRect();
}

void PaintClientArea(WindowHandle client, uint32_t rgb) {
  if (client == web::kClient && state.open) zolt_web_set_background(rgb);
}

// F11, Alt+Return and the page's button switch full screen in the page's own listeners.
void ShowSystemPointer(bool show) {
  zolt_web_show_pointer(show ? 1 : 0);
}

}  // namespace zolt::platform
