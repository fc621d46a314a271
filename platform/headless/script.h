// What tests script and read back of the headless back end: it has no window, keeps frames
// in memory, takes messages, box answers and overlay return codes from the test, records
// every call a test may want to see, and runs the clock and the timer in real time unless a
// test makes the clock virtual.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/overlay.h"
#include "platform/window.h"

namespace zolt::headless {

// Puts everything below back to its state at start: boxes, window, overlay and clock.
void ResetScript();

// ---- Message boxes ----

// One message box as it was shown.
struct ShownBox {
  std::string caption;  // the box's title
  std::string text;     // its message, lines as given
  uint32_t style = 0;   // its buttons, icon and default, as MessageBox took them
};

// Queues the answer of the next box; boxes with no queued answer take their first button
// (OK, Yes, Retry, Abort or Enter).
void QueueBoxAnswer(uint32_t answer);
// Every box shown since the last ClearShownBoxes, oldest first.
const std::vector<ShownBox>& ShownBoxes();
// Forgets the boxes shown and the answers still queued.
void ClearShownBoxes();
// The next box raises the signal (SIGTERM, ...) while it is up, as a signal sent by someone
// else would arrive then; if the run goes on, the box answers as usual.
void RaiseSignalDuringNextBox(int signalNumber);

// ---- Window system ----

// The frame and client window that CreateFrameWindow gives while window creation works.
constexpr platform::WindowHandle kFrameWindow = 1;
constexpr platform::WindowHandle kClientWindow = 2;

// Makes StartMessageQueue catch the stop signals (SIGINT, SIGTERM, SIGHUP) as the SDL back end
// always does: each then becomes a close request, or ends the run while a box is up. Off at
// start, so that benchmarks and other programs on this back end stop at the first Ctrl+C;
// once caught, the signals stay caught for the rest of the process.
void CatchStopSignalsInQueue(bool on);
// Makes StartMessageQueue, or CreateFrameWindow, fail from now on (true) or work again.
void FailMessageQueue(bool fail);
void FailWindowCreation(bool fail);
// Whether windows of other programs can be drawn into (ForeignWindowsReachable); true at start.
void ReachForeignWindows(bool reachable);
// The text WindowSystemError gives.
constexpr const char* kWindowSystemError = "headless window system scripted to fail";

// One frame window as it was created or attached.
struct CreatedWindow {
  std::string className;    // the window class it was made of
  std::string title;        // its title
  bool fillScreen = false;  // made to cover the whole screen
  uint64_t attachedTo = 0;  // the other program's window for AttachFrameWindow, else 0
};
// Every frame window created or attached, oldest first. An attached window's client area is
// the whole screen unless a test sets it.
const std::vector<CreatedWindow>& CreatedWindows();
// The id RootWindowId gives.
constexpr uint64_t kRootWindowId = 0x2B;
// Whether the system's pointer is shown; true at start.
bool SystemPointerShown();

// The screen is 1024 x 768 unless set.
void SetScreenSize(int32_t width, int32_t height);
// The client area is the whole screen for a window that fills it and empty at the lower left
// corner otherwise, until SetFrameWindowPosition gives it the frame's area (there are no
// borders) or a test sets it.
void SetClientRect(const platform::Rect& client);

// One SetFrameWindowPosition: the window's new place and size.
struct WindowPosition {
  int32_t x = 0;   // left edge
  int32_t y = 0;   // top edge
  int32_t cx = 0;  // width
  int32_t cy = 0;  // height
};
// Every SetFrameWindowPosition, oldest first. SetClientSize keeps the lower left corner of
// the client area and gives it the new size.
const std::vector<WindowPosition>& WindowPositions();
// The colour of every PaintClientArea, oldest first.
const std::vector<uint32_t>& PaintedColours();
// Codes of the messages that reached DefaultWindowProcedure, oldest first; it returns
// `result` (0 unless set).
const std::vector<uint32_t>& DefaultProcessedMessages();
void SetDefaultWindowResult(uint32_t result);

// Queue messages for the client window, behind those already waiting. A stop signal caught
// since the last PeekMessage queues WM_CLOSE there too, as the close button does.
void QueueKey(uint8_t scanCode, bool keyUp, bool repeat = false);
void QueueClose();
void QueueQuit();
// Sets the client area, then queues WM_MOVE or WM_SIZE.
void QueueWindowMoved(const platform::Rect& client);
void QueueWindowSized(const platform::Rect& client);
std::size_t WaitingMessageCount();

// ---- Overlay ----

enum class OverlayCall { kInit, kCaps, kSetup, kBeginUpdate, kEndUpdate };

// The next call of that kind returns `code` instead of its own result. A buffer exists only
// after a valid set-up whose call returned HWVIDEO_DONE; a begin that does not return
// HWVIDEO_DONE gives none.
void QueueOverlayResult(OverlayCall call, uint32_t code);
// What QueryOverlayCaps reports; by default a "BGR4" screen, alignment 3, formats {"R565"}.
// It returns HWVIDEO_ERROR_PARAMETER unless the record's list has room for all formats.
void SetOverlayCaps(uint32_t screenFormat, uint32_t scanLineAlignment,
                    const std::vector<uint32_t>& formats);
// The largest source the overlay shows; larger set-ups fail as invalid. No limit unless set.
void SetLargestOverlaySource(int32_t width, int32_t height);
// The records as they were passed in, oldest first.
const std::vector<platform::OverlayCaps>& CapsRequests();
const std::vector<platform::OverlaySetup>& SetupRequests();
int32_t BeginUpdateCount();
// What the last UseNearestScaling asked for; false at start.
bool NearestScaling();
int32_t EndUpdateCount();
// Frames shown: updates that began and ended with HWVIDEO_DONE.
int32_t PresentedFrameCount();
// The buffer's bytes at the end of the last frame shown, rows sourcePitch apart. A buffer
// that a set-up made new holds kUnwrittenByte everywhere. Two buffers take turns, so that
// keeping the last frame costs no copy: an update writes into the one that holds the frame
// before the last. Both start on a page; the bytes are copied out only when asked for.
const std::vector<uint8_t>& LastPresentedFrame();
constexpr uint8_t kUnwrittenByte = 0xA5;
// Makes ShowOverlayFrame take frames in place (true) or refuse them, as by default, so that
// frames go through updates. A frame taken in place is copied for LastPresentedFrame.
void ShowFramesInPlace(bool accept);
int32_t FramesShownInPlace();

// ---- Operating system ----

// Makes the clock virtual (true) from 0, or real again, as at start. A virtual clock stands
// still except while the program sleeps or waits for the periodic timer, and then moves on
// by exactly that long, so that timing is exact and takes no real time. Programs, tools and
// benchmarks on this back end keep the real clock.
void UseVirtualClock(bool on);
// Makes every sleep on the virtual clock last this much longer than asked (0 at start), as
// sleeps on a busy machine do.
void SetSleepOvershoot(uint32_t microseconds);
// The clock's time in microseconds (on the real clock from an arbitrary origin).
uint64_t ClockMicroseconds();

// Makes the millisecond counter unreadable (true) or readable again.
void FailMillisecondCounter(bool fail);
// Holds the millisecond counter at `value` until ReleaseMillisecondCounter; it runs with
// real time otherwise. Nothing may wait for a deadline while it is held.
void HoldMillisecondCounter(uint32_t value);
void ReleaseMillisecondCounter();

// The periodic timer's operations, as TimerCalls records them.
enum class TimerOperation { kCreate, kClose, kStart, kStop, kWait, kReset };
// One call of the periodic timer.
struct TimerCall {
  TimerOperation operation;                           // which operation was called
  int32_t period = 0;                                 // for kStart, in microseconds
  bool operator==(const TimerCall&) const = default;  // field by field
};
// Every call of the periodic timer's operations, oldest first. The timer posts its event in
// real time; a wait that nothing could ever end fails at once.
const std::vector<TimerCall>& TimerCalls();
// Calls of SleepMilliseconds and the milliseconds asked for in all of them.
int32_t SleepCount();
uint64_t SleptMilliseconds();

// One tone that the beep played.
struct Tone {
  uint32_t frequency = 0;                        // in hertz
  uint32_t duration = 0;                         // in milliseconds
  bool operator==(const Tone&) const = default;  // field by field
};
// Every tone played, oldest first.
const std::vector<Tone>& Beeps();
// Whether the program asked for idle priority.
bool IdlePriorityRequested();

}  // namespace zolt::headless
