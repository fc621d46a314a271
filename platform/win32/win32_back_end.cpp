// The Windows back end's side of the contract (platform/back_end.h): the window's reports as
// messages, the window system's operations, the overlay as a buffer of the source that each
// update hands out and the window draws from, and the modal box. No windows.h here: the native
// half is reached through win32_native.h.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "platform/back_end.h"
#include "platform/key_table.h"
#include "platform/message_box.h"
#include "platform/page_buffer.h"
#include "platform/stop_signals.h"
#include "platform/win32/win32_native.h"
#include "platform/window.h"

namespace zolt::platform::win32 {

namespace {

// The window draws from rows whose length is a multiple of 4 bytes.
constexpr uint32_t kScanLineAlignment = 3;
constexpr int32_t kLargestSourceSide = 16384;

struct OverlayState {
  bool open = false;
  bool configured = false;
  int32_t width = 0;
  int32_t height = 0;
  OverlaySetup setup;
  bool hasFrame = false;
  bool nearest = false;
  uint32_t background = 0;
  bool updating = false;
  // What an update writes, rows sourcePitch apart; and, when that pitch is no multiple of 4,
  // the same rows packed for the window.
  PageBuffer buffer;
  PageBuffer packed;
};

OverlayState overlay;

int32_t PackedPitch() {
  return (overlay.width * 2 + 3) / 4 * 4;
}

FrameView ShownFrame() {
  if (!overlay.configured || !overlay.hasFrame) return {};
  const bool direct = overlay.setup.sourcePitch % 4 == 0;
  const PageBuffer& rows = direct ? overlay.buffer : overlay.packed;
  return {reinterpret_cast<const uint16_t*>(rows.data()), overlay.width, overlay.height,
          direct ? static_cast<int32_t>(overlay.setup.sourcePitch) : PackedPitch()};
}

void PackRows() {
  if (overlay.setup.sourcePitch % 4 == 0) return;
  const auto pitch = static_cast<std::size_t>(PackedPitch());
  if (overlay.packed.size() < pitch * overlay.height &&
      !overlay.packed.Assign(pitch * overlay.height, 0)) {
    overlay.hasFrame = false;
    return;
  }
  for (int32_t y = 0; y < overlay.height; ++y) {
    std::memcpy(overlay.packed.data() + y * pitch,
                overlay.buffer.data() + static_cast<std::size_t>(y) * overlay.setup.sourcePitch,
                static_cast<std::size_t>(overlay.width) * 2);
  }
}

// The destination, a desktop rectangle with y up, in the client area's coordinates.
Box DestinationInClient() {
  const Box desktop = DesktopBox();
  const Box client = ClientBox();
  const TopDownRect d = TopDown(overlay.setup.destination, desktop.height);
  return {static_cast<int32_t>(d.x - client.x), static_cast<int32_t>(d.y - client.y),
          static_cast<int32_t>(d.width), static_cast<int32_t>(d.height)};
}

void Redraw() {
  if (!overlay.open || overlay.updating) return;
  DrawFrame(ShownFrame(), DestinationInClient(), overlay.background, overlay.nearest);
}

void DropSource() {
  overlay.configured = false;
  overlay.width = overlay.height = 0;
  overlay.hasFrame = false;
  overlay.buffer.Clear();
  overlay.packed.Clear();
}

}  // namespace

void OnMoved() {
  QueueForClient(WM_MOVE);
}

void OnResized(int32_t width, int32_t height) {
  QueueForClient(WM_SIZE, 0, PackSize(width, height));
}

void OnExposed() {
  QueueExposure();
}

void OnCloseRequested() {
  if (FrameWindowExists()) QueueForClient(WM_CLOSE);
}

void OnKey(uint32_t usage, bool keyUp, bool repeat) {
  const uint8_t scanCode = PcScanCodeOfUsage(usage);
  if (scanCode != 0) QueueKeyForClient(scanCode, keyUp, repeat);
}

}  // namespace zolt::platform::win32

namespace zolt::platform {

using win32::overlay;

// ---- The window system ----

void WhenDisplayIsLost(DisplayLostFunction /*handler*/) {}  // Windows' desktop never goes away

bool StartMessageQueue() {
  CatchStopSignals();
  return win32::StartWindowSystem();
}

std::string WindowSystemError() {
  return win32::LastError();
}

bool backend::OpenFrameWindow(const std::string& /*className*/, const std::string& title,
                              bool fillScreen) {
  return win32::OpenWindow(title, fillScreen);
}

bool backend::AttachNativeWindow(const std::string& /*className*/, uint64_t nativeWindow) {
  return win32::OpenChildWindow(nativeWindow);
}

uint64_t RootWindowId() {
  return 0;  // the desktop of Windows is no window to draw in
}

// A window of another program (a screensaver's preview) is a window of the same desktop.
bool ForeignWindowsReachable() {
  return true;
}

void backend::CloseFrameWindow() {
  win32::CloseWindow();
}

void backend::TakeNativeEvents() {
  win32::PumpEvents();
}

uint32_t DefaultWindowProcedure(WindowHandle /*window*/, uint32_t code, MessageParam /*first*/,
                                MessageParam /*second*/) {
  if (code == WM_PAINT) win32::Redraw();
  return 0;
}

ScreenSize QueryScreenSize() {
  const win32::Box desktop = win32::DesktopBox();
  return {desktop.width, desktop.height};
}

void SetFrameWindowPosition(WindowHandle frame, int32_t x, int32_t y, int32_t cx, int32_t cy) {
  if (frame != kFrameWindow) return;
  const TopDownRect place = TopDown({x, y, x + cx - 1, y + cy - 1}, QueryScreenSize().height);
  win32::PlaceWindow({static_cast<int32_t>(place.x), static_cast<int32_t>(place.y), cx, cy});
}

void SetClientSize(WindowHandle frame, int32_t width, int32_t height) {
  if (frame == kFrameWindow) win32::SetClientSize(std::max(1, width), std::max(1, height));
}

Rect ClientRectOnDesktop(WindowHandle client) {
  if (client != kClientWindow || !FrameWindowExists()) return {};
  const win32::Box box = win32::ClientBox();
  return DesktopRect({box.x, box.y, box.width, box.height}, QueryScreenSize().height);
}

void PaintClientArea(WindowHandle client, uint32_t rgb) {
  if (client != kClientWindow) return;
  // The colour key marks where the overlay shows, and it covers the whole client area: beside
  // the frame it shows black, as the screen behind an overlay with nothing to show there.
  overlay.background = rgb == overlay.setup.colourKey ? 0 : rgb;
  win32::Redraw();
}

void ShowSystemPointer(bool show) {
  win32::ShowPointer(show);
}

// ---- The overlay ----

uint32_t InitOverlay() {
  if (!FrameWindowExists()) return HWVIDEO_ERROR_NO_HW;
  overlay.open = true;
  return HWVIDEO_DONE;
}

ScreenSize LargestOverlaySource() {
  return {win32::kLargestSourceSide, win32::kLargestSourceSide};
}

uint32_t QueryOverlayCaps(OverlayCaps& caps) {
  if (!overlay.open) return HWVIDEO_ERROR_NO_HW;
  return AnswerOverlayCaps(caps, FOURCC_R565, win32::kScanLineAlignment);
}

uint32_t backend::ConfigureOverlaySource(const OverlaySetup& setup,
                                         std::optional<SourceSize> source, bool allowed) {
  if (!overlay.open || !allowed) return HWVIDEO_ERROR;
  if (!source) return HWVIDEO_ERROR_PARAMETER;
  const auto width = static_cast<int32_t>(source->width);
  const auto height = static_cast<int32_t>(source->height);
  const std::size_t bytes = std::size_t{setup.sourcePitch} * static_cast<std::size_t>(height);
  if (!overlay.configured || width != overlay.width || height != overlay.height ||
      overlay.buffer.size() < bytes) {
    win32::DropSource();
    if (!overlay.buffer.Assign(bytes, 0)) return HWVIDEO_ERROR_LOW_VRAM;
    overlay.configured = true;
    overlay.width = width;
    overlay.height = height;
  }
  overlay.setup = setup;
  win32::Redraw();  // the last frame at the new destination
  return HWVIDEO_DONE;
}

void backend::DropOverlaySource() {
  win32::DropSource();
}

uint32_t backend::BeginOverlayUpdate(void*& buffer, bool allowed) {
  if (!allowed) return HWVIDEO_ERROR;
  buffer = overlay.buffer.data();
  overlay.updating = true;
  return HWVIDEO_DONE;
}

uint32_t backend::EndOverlayUpdate(bool allowed) {
  if (!allowed) return HWVIDEO_ERROR;
  overlay.updating = false;
  overlay.hasFrame = true;
  win32::PackRows();
  win32::Redraw();
  return HWVIDEO_DONE;
}

uint32_t backend::ShowOverlayFrame(const void* /*pixels*/, uint32_t /*pitch*/, bool /*allowed*/) {
  // The window draws from a buffer of its own on every exposure: frames go through an update.
  return HWVIDEO_ERROR;
}

void UseNearestScaling(bool nearest) {
  overlay.nearest = nearest;
}

void backend::CloseOverlay() {
  win32::DropSource();
  overlay = win32::OverlayState{};
}

// ---- The modal box ----

namespace {

struct BoxKind {
  win32::BoxButtons buttons;
  // The answers of the system's OK and Cancel buttons, for the styles that name them otherwise.
  uint32_t okAnswer;
};

BoxKind KindOf(uint32_t style) {
  switch (style & MB_BUTTON_MASK) {
    case MB_OKCANCEL:
      return {win32::BoxButtons::kOkCancel, MBID_OK};
    case MB_RETRYCANCEL:
      return {win32::BoxButtons::kRetryCancel, MBID_OK};
    case MB_ABORTRETRYIGNORE:
      return {win32::BoxButtons::kAbortRetryIgnore, MBID_OK};
    case MB_YESNO:
      return {win32::BoxButtons::kYesNo, MBID_OK};
    case MB_YESNOCANCEL:
      return {win32::BoxButtons::kYesNoCancel, MBID_OK};
    case MB_CANCEL:  // one button, which cancels
      return {win32::BoxButtons::kOk, MBID_CANCEL};
    case MB_ENTER:
      return {win32::BoxButtons::kOk, MBID_ENTER};
    case MB_ENTERCANCEL:
      return {win32::BoxButtons::kOkCancel, MBID_ENTER};
    default:
      return {win32::BoxButtons::kOk, MBID_OK};
  }
}

win32::BoxIcon IconOf(uint32_t style) {
  switch (style & MB_ICON_MASK) {
    case MB_QUERY:
      return win32::BoxIcon::kQuestion;
    case MB_WARNING:
      return win32::BoxIcon::kWarning;
    case MB_INFORMATION:
      return win32::BoxIcon::kInformation;
    case MB_ERROR:
      return win32::BoxIcon::kError;
    default:
      return win32::BoxIcon::kNone;
  }
}

uint32_t AnswerOf(win32::BoxAnswer answer, const BoxKind& kind) {
  switch (answer) {
    case win32::BoxAnswer::kOk:
      return kind.okAnswer;
    case win32::BoxAnswer::kCancel:
      return MBID_CANCEL;
    case win32::BoxAnswer::kAbort:
      return MBID_ABORT;
    case win32::BoxAnswer::kRetry:
      return MBID_RETRY;
    case win32::BoxAnswer::kIgnore:
      return MBID_IGNORE;
    case win32::BoxAnswer::kYes:
      return MBID_YES;
    case win32::BoxAnswer::kNo:
      return MBID_NO;
    default:
      return MBID_ERROR;
  }
}

}  // namespace

uint32_t PlatformMessageBox(const std::string& text, const std::string& caption, uint32_t style) {
  // The library's texts separate their lines with a bare CR.
  std::string lines = text;
  std::replace(lines.begin(), lines.end(), '\r', '\n');
  const BoxKind kind = KindOf(style);
  win32::BoxAnswer answer;
  {
    const ModalBoxScope boxIsUp;
    answer = win32::ShowBox(lines, caption, kind.buttons, IconOf(style));
  }
  return AnswerOf(answer, kind);
}

}  // namespace zolt::platform
