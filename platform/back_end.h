// What a back end supplies. A back end (platform/sdl/, platform/headless/, ...) is one static
// library, linked after the zolt library, that defines every function listed here; the rest
// of the platform layer is shared: the message layer and the overlay's rules below
// (platform/messages.cpp and platform/overlay.cpp, built into every back end's library by
// zolt_add_back_end), and in zolt_platform the frame scaler, the processor paths, the key
// table, the stop signals and the short addresses. The functions are documented where the
// library finds them:
//
// platform/window.h (the window system):
//   WhenDisplayIsLost, StartMessageQueue, WindowSystemError, RootWindowId, ForeignWindowsReachable,
//   DefaultWindowProcedure, QueryScreenSize, SetFrameWindowPosition, SetClientSize,
//   ClientRectOnDesktop, PaintClientArea, ShowSystemPointer; and, for the message layer
//   (RegisterWindowClass, CreateFrameWindow, AttachFrameWindow, DestroyFrameWindow,
//   PeekMessage, DispatchMessage, PostMessage), the window operations of backend:: below
// platform/overlay.h (the overlay):
//   InitOverlay, LargestOverlaySource, QueryOverlayCaps, UseNearestScaling; and, for the
//   overlay's rules (ConfigureOverlay, BeginOverlayUpdate, EndOverlayUpdate, ShowOverlayFrame,
//   CloseOverlay), the overlay operations of backend:: below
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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/overlay.h"
#include "platform/window.h"

namespace zolt::platform {

// ---- The message layer (platform/messages.cpp) ----
//
// One queue of messages, the class list and the frame window's procedure, above the back
// ends: a back end turns its window system's events into messages with the calls below and
// supplies the window operations of backend::. The rules every back end shares:
// - CreateFrameWindow and AttachFrameWindow need a registered class (and a window id other
//   than 0); a frame window that exists is destroyed before another is made. The client's
//   procedure receives WM_CREATE before they return.
// - A back end queues WM_ERASEBACKGROUND and WM_PAINT (QueueExposure) whenever the client
//   area shows on a screen, also when a window first appears; without a screen (headless)
//   nothing is exposed.
// - DispatchMessage hands a message for the client window to its procedure while the frame
//   window exists; any other gives 0.
// - DestroyFrameWindow closes the overlay and drops every waiting message.
// - A stop signal (platform/stop_signals.h) is taken by PeekMessage as a close request, held
//   until a frame window exists.

// The frame window and its client window, as every back end gives them.
constexpr WindowHandle kFrameWindow = 1;
constexpr WindowHandle kClientWindow = 2;

// Puts a message for the client window at the end of the queue.
void QueueForClient(uint32_t code, MessageParam first = 0, MessageParam second = 0);
// The key message of a PC scan code (set 1) for the client window.
void QueueKeyForClient(uint8_t scanCode, bool keyUp, bool repeat);
// The client area shows: WM_ERASEBACKGROUND, then WM_PAINT.
void QueueExposure();
// WM_SIZE's second parameter: the width in the low 16 bits, the height in the high ones.
constexpr MessageParam PackSize(int32_t width, int32_t height) {
  return static_cast<uint16_t>(width) | static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16;
}
// True from a successful CreateFrameWindow or AttachFrameWindow to DestroyFrameWindow.
bool FrameWindowExists();
// The messages waiting in the queue.
std::size_t WaitingMessages();
// Forgets the classes, the frame window and the queue, and the overlay's buffer and update,
// as at start, without asking the back end: for a test's back end that starts over.
void ResetMessageLayer();
void ResetOverlayRules();

// ---- The overlay's rules (platform/overlay.cpp) ----
//
// Above the back ends: the set-up's checks, and when a buffer may be given, shown or let go.
// Each overlay operation of a back end below is called for every call of the program, with
// the rules' verdict: `allowed` false tells the back end to answer HWVIDEO_ERROR and change
// nothing (a test's back end may still count the call).
// - A set-up is refused during an update.
// - An update may begin only with a buffer (after a set-up that succeeded) and none under
//   way; a second begin is refused, and gives no buffer.
// - An update may end only once begun.
// - A frame is shown in place only with a buffer, outside an update, from pixels that exist,
//   with a pitch that holds a row of the source.
// - CloseOverlay ends any update and lets the buffer go.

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

// ---- Window operations ----

// Opens the back end's frame window, with the title, covering the screen when fillScreen
// says so, for a client window of the class; false when it could not (WindowSystemError
// says why).
bool OpenFrameWindow(const std::string& className, const std::string& title, bool fillScreen);
// Makes the window system's window `nativeWindow` (not 0) of another program the frame
// window; false when there is no such window or the back end holds none of other programs.
bool AttachNativeWindow(const std::string& className, uint64_t nativeWindow);
// Destroys the frame window of the program's own, or lets go of another program's, and shows
// the system's pointer again.
void CloseFrameWindow();
// Turns every event that the window system has for the program into queued messages; called
// by PeekMessage before it looks at the queue. Never waits.
void TakeNativeEvents();

// ---- Overlay operations ----

// ConfigureOverlay's part in the back end, after the checks: `source` is the size of the
// set-up's source when the set-up passed them (within LargestOverlaySource), none when it
// failed them. A back end that cannot take a set-up now (no overlay open, or !allowed: an
// update under way) answers HWVIDEO_ERROR and keeps what it has; otherwise one that failed the
// checks answers HWVIDEO_ERROR_PARAMETER, and one that passed them makes the buffer for the
// source and shows it at the destination from now on (HWVIDEO_DONE). After any code but
// HWVIDEO_DONE and HWVIDEO_ERROR, ConfigureOverlay lets the buffer go (DropOverlaySource).
uint32_t ConfigureOverlaySource(const OverlaySetup& setup, std::optional<SourceSize> source,
                                bool allowed);
// Lets the buffer and the frame of the source go; the overlay stays open.
void DropOverlaySource();
// Gives the buffer, rows sourcePitch bytes apart (HWVIDEO_DONE), or answers another code and
// leaves `buffer` null.
uint32_t BeginOverlayUpdate(void*& buffer, bool allowed);
// Shows what the program wrote into the buffer since the begin.
uint32_t EndOverlayUpdate(bool allowed);
// Shows the source straight from the program's memory (rows `pitch` apart) when the back end
// can read it in place (HWVIDEO_DONE); any other code shows nothing.
uint32_t ShowOverlayFrame(const void* pixels, uint32_t pitch, bool allowed);
// Releases the overlay, ending an update under way.
void CloseOverlay();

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
