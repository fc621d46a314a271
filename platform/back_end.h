// What a back end supplies. A back end (platform/sdl/, platform/headless/, ...) is one static
// library, linked after the zolt library, that defines every function listed here; the rest
// of the platform layer is shared: the checks below (in the zolt library, which calls them),
// and in zolt_platform the frame scaler, the processor paths, the stop signals and the short
// addresses. The functions are documented where the library finds them:
//
// platform/window.h (the window system):
//   WhenDisplayIsLost, StartMessageQueue, WindowSystemError, RegisterWindowClass,
//   CreateFrameWindow, AttachFrameWindow, RootWindowId, DestroyFrameWindow, PeekMessage,
//   DispatchMessage, PostMessage, DefaultWindowProcedure, QueryScreenSize,
//   SetFrameWindowPosition, SetClientSize, ClientRectOnDesktop, PaintClientArea,
//   ShowSystemPointer
// platform/overlay.h (the overlay):
//   InitOverlay, LargestOverlaySource, QueryOverlayCaps, BeginOverlayUpdate,
//   EndOverlayUpdate, ShowOverlayFrame, UseNearestScaling, CloseOverlay; and, for
//   ConfigureOverlay, backend::ConfigureOverlaySource below
// platform/os.h (the operating system):
//   QueryMillisecondCounter, SleepMilliseconds, CreateTimerEvent, CloseTimerEvent,
//   StartPeriodicTimer, StopPeriodicTimer, WaitTimerEvent, ResetTimerEvent, SetIdlePriority,
//   Beep
// platform/message_box.h (the modal box):
//   PlatformMessageBox
//
// The desktop of window.h and overlay.h counts y upwards from the bottom edge of the screen;
// a back end whose window system counts downwards turns its rectangles with the two helpers at
// the end.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/overlay.h"
#include "platform/window.h"

namespace zolt::platform {

// The checks of a set-up, made once above the back ends by ConfigureOverlay: the record's
// length, the format R565, a source of at least 1 x 1 and at most `largest` pixels, and a
// pitch that holds a row of it. The source's size when the set-up passes them, else none.
std::optional<SourceSize> ShowableSource(const OverlaySetup& setup, ScreenSize largest);

// A back end's answer to QueryOverlayCaps for an open overlay: its screen's format and scan
// line alignment, and R565 as the one source format, written to the caller's list when the
// list has room for it (HWVIDEO_DONE), else only counted (HWVIDEO_ERROR_PARAMETER).
uint32_t AnswerOverlayCaps(OverlayCaps& caps, uint32_t screenColourFormat,
                           uint32_t scanLineAlignment);

namespace backend {

// ConfigureOverlay's part in the back end, after the checks: `source` is the size of the
// set-up's source when the set-up passed them (within LargestOverlaySource), none when it
// failed them. A back end that cannot take a set-up now (no overlay open, an update under way)
// answers HWVIDEO_ERROR and keeps what it has; otherwise one that failed the checks leaves it
// without a buffer and answers HWVIDEO_ERROR_PARAMETER, and one that passed them makes the
// buffer for the source and shows it at the destination from now on (HWVIDEO_DONE).
uint32_t ConfigureOverlaySource(const OverlaySetup& setup, std::optional<SourceSize> source);

}  // namespace backend

// A rectangle of a screen whose rows count downwards from its top edge: the top left corner
// and the size.
struct TopDownRect {
  int64_t x = 0;
  int64_t y = 0;
  int64_t width = 0;
  int64_t height = 0;
};

// A desktop rectangle (y up, all four edges inside) on a screen `screenHeight` rows high, with
// rows counted downwards.
constexpr TopDownRect TopDown(const Rect& rect, int32_t screenHeight) {
  return {rect.left, int64_t{screenHeight} - 1 - rect.top, int64_t{rect.right} - rect.left + 1,
          int64_t{rect.top} - rect.bottom + 1};
}

// The desktop rectangle of one whose rows count downwards, on a screen `screenHeight` rows
// high: TopDown the other way round.
constexpr Rect DesktopRect(const TopDownRect& rect, int32_t screenHeight) {
  const int64_t bottom = int64_t{screenHeight} - rect.y - rect.height;
  return {static_cast<int32_t>(rect.x), static_cast<int32_t>(bottom),
          static_cast<int32_t>(rect.x + rect.width - 1),
          static_cast<int32_t>(bottom + rect.height - 1)};
}

}  // namespace zolt::platform
