// What the SDL back end asks of the X server behind SDL's X11 video driver, in SDL's types
// only, so that the back end compiles without X headers. Where the library is built without
// X11 (platform/sdl/sdl_without_x11.cpp) each call does nothing and answers as a window
// system without these features would.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/back_end.h"
#include "platform/present_choice.h"

namespace zolt::platform::x11 {

// An X window and the connection to its server (an Xlib Display), in no type of X's own.
struct XWindowRef {
  void* display = nullptr;
  uint64_t window = 0;
};

// The X window behind an SDL window; none (window 0) where it is not an X11 window.
XWindowRef XWindowOf(SDL_Window* window);

// Hands a broken connection to the X server to the program's display-lost handler, and
// installs the error handler of the host window (below); called once SDL has its X connection.
void WatchConnection();
// Without a window manager nothing makes a full-screen window cover the screen: it keeps the
// size and place it was created with, while SDL takes it for the screen's size. For such a
// window this moves and sizes it over the whole head it is on and tells SDL the window's real
// geometry (SDL then reports the change as a size event), so that frames are drawn for the
// window as it is; with a window manager, or for a window that is not full screen, it does
// nothing.
void CoverScreenWithoutWindowManager(SDL_Window* window);
// How a window that is to cover the screen gets there before it is first shown. SDL makes a
// window full screen only once it is mapped, and then waits for the window manager to change
// the window, up to 100 ms: all of them where none runs, or where it made the window cover the
// screen as it mapped it.
enum class FullScreenWay {
  kSdl,            // not an X11 window: SDL's own switch
  kWindowManager,  // the window manager reads the window's state as it maps it
  kWindowSize,     // no window manager: the window's own size and place cover the screen
};
// For a window not yet shown: where a window manager that follows the desktop conventions
// runs, marks the window's state as full screen, which the window manager reads as it first
// maps the window; says which way is left to the caller.
FullScreenWay PrepareFullScreen(SDL_Window* window);
// Asks the window manager to give a window that it shows full screen its own size and place
// again; nothing without a window manager.
void LeaveFullScreen(SDL_Window* window);
// Asks the X server to tell SDL when a window of another program changes its size or shows
// again, which it does not ask for on its own; SDL's event handling then follows the new
// size and the window surface is made anew.
void FollowForeignWindow(SDL_Window* window);

// The window of another program that frames are drawn into can be destroyed at any time (its
// owner closed or killed). One X error handler for every presentation path: a failed request
// on that window, or on a resource tied to it, marks it gone instead of ending the process
// in Xlib's report, and so does its DestroyNotify; every X error after that is let pass while
// the run ends. Other errors go to the handler that was there before.
// Watches the window behind an SDL window made from another program's window.
void WatchHostWindow(SDL_Window* window);
// True, once, after the host window was found gone: the run should end as on a close request.
bool TakeHostWindowLoss();
// Stops watching when the frame window is let go.
void ForgetHostWindow();

// True when the X display that DISPLAY names answers the program's own connection (which
// stays open for the questions below); false where there is none, or no X11 in the build.
bool OwnConnectionAnswers();
// True when the X server has a window of that id; true where it cannot be asked.
bool WindowExists(uint64_t id);
// The id of the screen's root window; 0 where there is none.
uint64_t RootWindowId();
// Closes the connection that the two questions above opened before SDL had a window.
void CloseOwnConnection();

// ---- A window of another program over the program's own connection, without SDL ----
//
// Frames go into the window (--root, --window-id) through the program's own X11 pictures
// (x11_server_scale.h), and its events come from the server straight: SDL and the libraries it
// brings are then never loaded for the run.

enum class ForeignAttach : uint8_t {
  kAttached,  // the window is the frame window
  kNoWindow,  // the X server has no window of that id
  kNotHere,   // no X display of our own, or a window that these pictures cannot show
};
// Makes the window `id` of another program the frame window: watched for its size, exposures
// and destruction, and the connection for its loss. Only a window of a true- or direct-colour
// visual on a server with Render is taken; for any other the caller goes through SDL.
ForeignAttach AttachForeignFrame(uint64_t id);
// True from a successful AttachForeignFrame to ReleaseForeignFrame.
bool ForeignFrameAttached();
// Lets go of the window, with the pointer over it shown again, and closes the connection.
void ReleaseForeignFrame();
// Turns the window's events into the client's messages: a new size into WM_SIZE, a move into
// WM_MOVE, exposures into one QueueExposure, and the window's destruction into WM_CLOSE.
void TakeForeignFrameEvents();
// The window, for the pictures that show frames in it.
XWindowRef ForeignFrameWindow();
// The size of the window's screen, and its place on the screen (rows counted downwards), as
// last seen.
ScreenSize ForeignFrameScreenSize();
TopDownRect ForeignFramePlace();
// The depth of the screen's default visual (15, 16, 24, ...).
int ForeignFrameScreenDepth();
// Hides or shows the pointer over the window.
void ShowPointerOverForeignFrame(bool show);

// True when the window's pixels are indexes into a colour palette (an 8-bit PseudoColor
// screen's root window, or a window of another program on one): frames cannot be shown in it.
bool WindowHasPalette(SDL_Window* window);

// Fills in what the X server behind the window offers for drawing (the x11, glx and direct
// rendering fields); leaves them false for a window that is not an X11 window.
void DescribeServerOffer(SDL_Window* window, DisplayOffer& offer);

}  // namespace zolt::platform::x11
