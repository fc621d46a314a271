// The frame window and the overlay that shows the frames in it: opening the display, setting
// the overlay up for a frame size, and the client window's procedure.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/exit_codes.h"
#include "platform/overlay.h"
#include "platform/window.h"

namespace zolt {

// Settings read by OpenDisplay.
// True: the overlay covers the whole screen; false: the window is placed at (10, 10) and the
// overlay covers its client area. False at start.
extern bool fullScreenOverlay;
// Title of the frame window; "HWVIDEO DEMO" at start.
extern std::string windowTitle;
// What else the program offers where no window can be made (other ways to show its output),
// added to the line that OpenDisplay writes on standard error then; empty at start.
extern std::string noWindowAdvice;

// An existing window of another program to show the frames in (a window id of the window
// system), or 0 for a window of the program's own. 0 at start.
extern uint64_t hostWindowId;
// True: in windowed mode the window's client area gets the frame's size at the place the
// window system picks, instead of the window being placed at (10, 10). False at start.
extern bool windowAtFrameSize;

// The whole factor by which a window at the frame's size is larger than the frame, shown with
// repeated pixels: one for every kLinesPerWindowScale lines of the screen, at least 1, so that
// the frame looks as large on a dense screen as on a common one. Set by SetupOverlay; 1 in
// every other mode.
constexpr int32_t kLinesPerWindowScale = 1080;
extern int32_t windowScale;
int32_t WindowScaleFor(int32_t screenHeight);

// How a frame fills the area it is shown in.
enum class FrameFit {
  kStretch,      // the whole area (as at start)
  kKeepAspect,   // as large as fits with the frame's own shape, centred
  kWholeFactor,  // frameZoom times the frame's size, pixels repeated, centred
};
// How the frame fills the window; kStretch at start.
extern FrameFit frameFit;
extern int32_t frameZoom;  // 1 at start

// True from the window's creation until it is closed or RequestStop is called.
extern bool running;
// The overlay's capabilities and the set-up that shows the frames.
extern platform::OverlayCaps overlayCaps;
extern platform::OverlaySetup overlaySetup;
// The source formats (FOURCCs) in the list that overlayCaps.sourceFormatList names, at most
// sourceFormatCount of them: OpenDisplay asks for the list when the first answer without one
// fails. Empty when the record names no list (the first answer succeeded, or no memory for
// one could be had).
std::span<const uint32_t> OverlaySourceFormats();
// The windows OpenDisplay created, 0 before.
extern platform::WindowHandle frameWindow;
extern platform::WindowHandle clientWindow;
// Return code of the last overlay call made here.
extern uint32_t overlayResult;

// Class of the client window.
extern const std::string windowClassName;  // "DARIDUREZ"
// Exit code of a run that could not create its window or whose frames the display cannot
// show.
constexpr int32_t kNoWindowExitCode = platform::ExitCode(platform::ExitReason::kNoWindow);

// Opens the window and the overlay for frames of width x height and sets the screen geometry
// to that size. Overlay failures are shown in boxes and the rest goes on. Ends the run with
// 254 when the window system has no message queue for the program, and with
// kNoWindowExitCode, after a line on standard error and in the log, when no window can be
// created or the overlay cannot show frames of that size.
void OpenDisplay(int32_t width, int32_t height);
// Fills overlaySetup for frames of width x height and hands it to the overlay; in windowed
// mode the frame window is first placed at (10, 10) with the size width + 1 x height + 1, or
// with windowAtFrameSize its client area sized to the frame times windowScale.
void SetupOverlay(int32_t width, int32_t height);
// Shows frames of a new size from now on: the screen geometry and the overlay's source
// follow, the destination is fitted into the client area again; nothing is shown in a box.
// Ends the run with kNoWindowExitCode, after a line on standard error and in the log, when
// the overlay cannot show frames of that size, or not in a client area that large.
void ResizeFrame(int32_t width, int32_t height);
// The size of the client area, 0 x 0 without a window.
platform::ScreenSize ClientAreaSize();
// Where a frame of width x height goes inside `area` (desktop rectangles, y up) for `fit`.
platform::Rect FitFrame(const platform::Rect& area, int32_t width, int32_t height, FrameFit fit,
                        int32_t zoom);
// Releases the overlay and the window.
void CloseDisplay();
// When a termination request (SIGTERM) or a hang-up (SIGHUP) closed the window, ends the
// process by that same signal, as a parent that sent it expects; returns otherwise (an
// interrupt, the close button, Escape). The last call of a run, after CloseDisplay and
// everything else that cleans up.
void EndByStopSignal();
// The client window's procedure: keeps the overlay on the window as it moves or changes size,
// paints the colour key, turns a close request into the end of the main loop and hands key
// messages to the key table.
uint32_t WindowProcedure(platform::WindowHandle window, uint32_t message,
                         platform::MessageParam first, platform::MessageParam second);
// The name of an overlay return code, "unknown error!" for codes that have none.
std::string HwvideoErrorName(uint32_t code);

}  // namespace zolt
