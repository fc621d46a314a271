/*
 * Simulates a window system with one window and one message queue, both driven by a test. A class
 * is registered first, then creating or attaching a window looks up its procedure and calls it
 * with WM_CREATE. Messages queued by the test or posted by the program leave through PeekMessage
 * in order, and DispatchMessage passes those for the client window to that procedure. Positions,
 * colours and default-processed messages are recorded for the test, and the client rectangle is
 * kept as plain state without drawing anything.
 */
#include <deque>
#include <map>

#include "platform/headless/reset.h"
#include "platform/headless/script.h"
#include "platform/stop_signals.h"
#include "platform/window.h"

namespace zolt::headless {

namespace {

constexpr platform::ScreenSize kDefaultScreen = {1024, 768};

struct WindowState {
  bool failQueue = false;
  bool failWindow = false;
  bool catchStopSignals = false;
  std::map<std::string, platform::WindowProcedureFunction> classes;
  platform::WindowProcedureFunction clientProcedure = nullptr;
  bool windowExists = false;
  platform::ScreenSize screen = kDefaultScreen;
  // Edges are inclusive and y grows upwards: the width is right - left + 1 and the height top -
  // bottom + 1.
  platform::Rect client;
  std::deque<platform::Message> queue;
  std::vector<CreatedWindow> created;
  std::vector<WindowPosition> positions;
  std::vector<uint32_t> painted;
  std::vector<uint32_t> defaultProcessed;
  uint32_t defaultResult = 0;
  bool pointerShown = true;
};

WindowState state;

constexpr platform::Rect EmptyRectAtOrigin() {
  // With inclusive edges, a right edge of -1 beside a left edge of 0 makes a width of 0, and the
  // height likewise.
  return {0, 0, -1, -1};
}

void QueueForClient(uint32_t code, platform::MessageParam first, platform::MessageParam second) {
  state.queue.push_back({kClientWindow, code, first, second});
}

}  // namespace

void ResetWindowScript() {
  state = WindowState{};
}

void FailMessageQueue(bool fail) {
  state.failQueue = fail;
}

void FailWindowCreation(bool fail) {
  state.failWindow = fail;
}

void CatchStopSignalsInQueue(bool on) {
  state.catchStopSignals = on;
}

const std::vector<CreatedWindow>& CreatedWindows() {
  return state.created;
}

bool SystemPointerShown() {
  return state.pointerShown;
}

void SetScreenSize(int32_t width, int32_t height) {
  state.screen = {width, height};
}

void SetClientRect(const platform::Rect& client) {
  state.client = client;
}

const std::vector<WindowPosition>& WindowPositions() {
  return state.positions;
}

const std::vector<uint32_t>& PaintedColours() {
  return state.painted;
}

const std::vector<uint32_t>& DefaultProcessedMessages() {
  return state.defaultProcessed;
}

void SetDefaultWindowResult(uint32_t result) {
  state.defaultResult = result;
}

void QueueKey(uint8_t scanCode, bool keyUp, bool repeat) {
  state.queue.push_back(platform::KeyMessage(kClientWindow, scanCode, keyUp, repeat));
}

void QueueClose() {
  QueueForClient(platform::WM_CLOSE, 0, 0);
}

void QueueQuit() {
  // Addressed to window 0, so DispatchMessage would ignore it: the message loop has to recognise
  // the code itself.
  state.queue.push_back({0, platform::WM_QUIT, 0, 0});
}

void QueueWindowMoved(const platform::Rect& client) {
  // Set before the message is taken from the queue, so a procedure handling WM_MOVE already finds
  // the new rectangle in ClientRectOnDesktop.
  state.client = client;
  QueueForClient(platform::WM_MOVE, 0, 0);
}

void QueueWindowSized(const platform::Rect& client) {
  state.client = client;
  // Cut to 16 bits because both sizes share one parameter, the width in the low half and the
  // height in the high half. A client of 640 by 480 gives 640 + 480 x 65536 = 31457920.
  const uint32_t width = static_cast<uint16_t>(client.right - client.left + 1);
  const uint32_t height = static_cast<uint16_t>(client.top - client.bottom + 1);
  QueueForClient(platform::WM_SIZE, 0, width | height << 16);
}

std::size_t WaitingMessageCount() {
  return state.queue.size();
}

}  // namespace zolt::headless

namespace zolt::platform {

// Without a window system there is no connection to lose.
void WhenDisplayIsLost(DisplayLostFunction /*handler*/) {}

using headless::state;

bool StartMessageQueue() {
  if (state.failQueue) return false;
  if (state.catchStopSignals) CatchStopSignals();
  return true;
}

std::string WindowSystemError() {
  return headless::kWindowSystemError;
}

void RegisterWindowClass(const std::string& className, WindowProcedureFunction procedure) {
  state.classes[className] = procedure;
}

FrameWindow CreateFrameWindow(const std::string& className, const std::string& title,
                              bool fillScreen) {
  const auto found = state.classes.find(className);
  // Returns before anything is recorded or changed, so CreatedWindows lists just the windows that
  // came into being.
  if (state.failWindow || found == state.classes.end()) return {};
  state.created.push_back({className, title, fillScreen});
  state.clientProcedure = found->second;
  state.windowExists = true;
  // On the default screen of 1024 by 768 a filling window gets right 1023 and top 767. Otherwise
  // the client is empty until it is given a size or position.
  state.client = fillScreen ? Rect{0, 0, state.screen.width - 1, state.screen.height - 1}
                            : headless::EmptyRectAtOrigin();
  // Runs before the caller has the handles, so the procedure must use the one it is passed. The
  // state is complete by now, and the procedure can already ask for its rectangle. Its result is
  // ignored.
  state.clientProcedure(headless::kClientWindow, WM_CREATE, 0, 0);
  return {headless::kFrameWindow, headless::kClientWindow};
}

FrameWindow AttachFrameWindow(const std::string& className, uint64_t nativeWindow) {
  const auto found = state.classes.find(className);
  // A native window of 0 is refused, as is a class that was not registered.
  if (state.failWindow || nativeWindow == 0 || found == state.classes.end()) return {};
  state.created.push_back({className, "", false, nativeWindow});
  state.clientProcedure = found->second;
  state.windowExists = true;
  // The attached window is taken to cover the scripted screen, whatever nativeWindow is.
  state.client = {0, 0, state.screen.width - 1, state.screen.height - 1};
  state.clientProcedure(headless::kClientWindow, WM_CREATE, 0, 0);
  return {headless::kFrameWindow, headless::kClientWindow};
}

uint64_t RootWindowId() {
  return headless::kRootWindowId;
}

void DestroyFrameWindow(WindowHandle frame) {
  if (frame != headless::kFrameWindow) return;
  // From here DispatchMessage returns 0 before it would reach the null procedure. Messages still
  // in the queue stay there and can be peeked.
  state.windowExists = false;
  state.pointerShown = true;
  state.clientProcedure = nullptr;
}

bool PeekMessage(Message& message) {
  // A stop signal asks for what the close button asks for.
  // Held until there is a window to close.
  if (state.windowExists && TakeStopRequest()) headless::QueueForClient(WM_CLOSE, 0, 0);
  if (state.queue.empty()) return false;
  message = state.queue.front();
  state.queue.pop_front();
  return true;
}

uint32_t DispatchMessage(const Message& message) {
  // A message for another window, or one that outlived the window, is dropped with result 0.
  if (!state.windowExists || message.window != headless::kClientWindow) return 0;
  return state.clientProcedure(message.window, message.code, message.first, message.second);
}

void PostMessage(WindowHandle window, uint32_t code, MessageParam first, MessageParam second) {
  state.queue.push_back({window, code, first, second});
}

uint32_t DefaultWindowProcedure(WindowHandle /*window*/, uint32_t code, MessageParam /*first*/,
                                MessageParam /*second*/) {
  // Records the code alone; the result is the one set by SetDefaultWindowResult, for whatever
  // message.
  state.defaultProcessed.push_back(code);
  return state.defaultResult;
}

ScreenSize QueryScreenSize() {
  return state.screen;
}

void SetFrameWindowPosition(WindowHandle frame, int32_t x, int32_t y, int32_t cx, int32_t cy) {
  if (frame != headless::kFrameWindow || !state.windowExists) return;
  state.positions.push_back({x, y, cx, cy});
  // The frame has no borders here: its position and size become the client's. No WM_MOVE or
  // WM_SIZE is queued for it.
  state.client = {x, y, x + cx - 1, y + cy - 1};
}

void SetClientSize(WindowHandle frame, int32_t width, int32_t height) {
  if (frame != headless::kFrameWindow || !state.windowExists) return;
  // Left and bottom stay put, so the client grows to the right and upwards: from left 100, a width
  // of 640 gives right 739. Unlike a call to SetFrameWindowPosition, this isn't recorded.
  state.client.right = state.client.left + width - 1;
  state.client.top = state.client.bottom + height - 1;
}

Rect ClientRectOnDesktop(WindowHandle /*client*/) {
  return state.client;
}

void PaintClientArea(WindowHandle /*client*/, uint32_t rgb) {
  state.painted.push_back(rgb);
}

void ShowSystemPointer(bool show) {
  state.pointerShown = show;
}

}  // namespace zolt::platform
