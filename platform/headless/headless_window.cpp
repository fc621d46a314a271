/*
 * Plays the window system with plain variables: tests set what the platform calls answer, and the
 * calls record what the program asked for. There is one client area, whichever window handle is
 * passed, and creating, moving, sizing or a test's own setting all overwrite it. Messages are not
 * kept here but handed to the message layer, which also knows whether the frame window exists.
 */
#include "platform/back_end.h"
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
  bool foreignWindowsReachable = true;
  bool catchStopSignals = false;
  platform::ScreenSize screen = kDefaultScreen;
  // Both edges are inclusive and y grows upward, so the width is right - left + 1 and the height
  // top - bottom + 1.
  platform::Rect client;
  std::vector<CreatedWindow> created;
  std::vector<WindowPosition> positions;
  std::vector<uint32_t> painted;
  std::vector<uint32_t> defaultProcessed;
  uint32_t defaultResult = 0;
  bool pointerShown = true;
};

WindowState state;

// With inclusive edges an empty area ends one before it starts: -1 - 0 + 1 = 0 in both directions.
constexpr platform::Rect EmptyRectAtOrigin() {
  return {0, 0, -1, -1};
}

// Tests use the script's handles and the program the platform's; the calls below compare against
// the script's, so the two must agree.
static_assert(kFrameWindow == platform::kFrameWindow && kClientWindow == platform::kClientWindow);

}  // namespace

void ResetWindowScript() {
  // The waiting messages are outside this state, so the message layer is reset as well.
  state = WindowState{};
  platform::ResetMessageLayer();
}

void FailMessageQueue(bool fail) {
  state.failQueue = fail;
}

void FailWindowCreation(bool fail) {
  state.failWindow = fail;
}

void ReachForeignWindows(bool reachable) {
  state.foreignWindowsReachable = reachable;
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
  platform::QueueKeyForClient(scanCode, keyUp, repeat);
}

void QueueClose() {
  platform::QueueForClient(platform::WM_CLOSE);
}

void QueueQuit() {
  // Posted with window handle 0, since a quit is meant for the message loop and not for a window.
  platform::PostMessage(0, platform::WM_QUIT, 0, 0);
}

void QueueWindowMoved(const platform::Rect& client) {
  // Set before the message is queued, so that a handler asking for the client area already gets
  // the new one.
  state.client = client;
  platform::QueueForClient(platform::WM_MOVE);
}

void QueueWindowSized(const platform::Rect& client) {
  state.client = client;
  platform::QueueForClient(
      platform::WM_SIZE, 0,
      platform::PackSize(client.right - client.left + 1, client.top - client.bottom + 1));
}

std::size_t WaitingMessageCount() {
  return platform::WaitingMessages();
}

}  // namespace zolt::headless

namespace zolt::platform {

// Without a window system there is no connection to lose.
void WhenDisplayIsLost(DisplayLostFunction /*handler*/) {}

using headless::state;

bool StartMessageQueue() {
  // Checked first, so that a start scripted to fail does not catch the signals.
  if (state.failQueue) return false;
  if (state.catchStopSignals) CatchStopSignals();
  return true;
}

std::string WindowSystemError() {
  return headless::kWindowSystemError;
}

bool backend::OpenFrameWindow(const std::string& className, const std::string& title,
                              bool fillScreen) {
  // A failed creation is not recorded and leaves the client area as it was.
  if (state.failWindow) return false;
  state.created.push_back({className, title, fillScreen});
  // Taken from the screen size at this moment, {0, 0, 1023, 767} by default; a later SetScreenSize
  // does not change it.
  state.client = fillScreen ? Rect{0, 0, state.screen.width - 1, state.screen.height - 1}
                            : headless::EmptyRectAtOrigin();
  return true;
}

bool backend::AttachNativeWindow(const std::string& className, uint64_t nativeWindow) {
  if (state.failWindow) return false;
  state.created.push_back({className, "", false, nativeWindow});
  state.client = {0, 0, state.screen.width - 1, state.screen.height - 1};
  return true;
}

uint64_t RootWindowId() {
  return headless::kRootWindowId;
}

bool ForeignWindowsReachable() {
  return state.foreignWindowsReachable;
}

void backend::CloseFrameWindow() {
  // A program that hid the pointer gets it back with the close. The records of windows and
  // positions stay readable.
  state.pointerShown = true;
}

// The tests queue every message themselves.
void backend::TakeNativeEvents() {}

uint32_t DefaultWindowProcedure(WindowHandle /*window*/, uint32_t code, MessageParam /*first*/,
                                MessageParam /*second*/) {
  state.defaultProcessed.push_back(code);
  return state.defaultResult;
}

ScreenSize QueryScreenSize() {
  return state.screen;
}

void SetFrameWindowPosition(WindowHandle frame, int32_t x, int32_t y, int32_t cx, int32_t cy) {
  // Other handles, and calls while there is no frame window, are ignored and leave no record.
  if (frame != headless::kFrameWindow || !FrameWindowExists()) return;
  state.positions.push_back({x, y, cx, cy});
  // y is the lower edge: 640 by 480 at (100, 50) gives {100, 50, 739, 529}. No move or size
  // message is queued for it; a test that wants one queues it.
  state.client = {x, y, x + cx - 1, y + cy - 1};
}

void SetClientSize(WindowHandle frame, int32_t width, int32_t height) {
  if (frame != headless::kFrameWindow || !FrameWindowExists()) return;
  // {100, 50, 739, 529} set to 320 by 240 becomes {100, 50, 419, 289}. This change is not added to
  // the positions.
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
