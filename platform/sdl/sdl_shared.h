// What the SDL window system and the SDL overlay share: the one frame window, the screen's
// height for turning desktop coordinates (y up) into SDL's (y down), and the redraw.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

#include <cstdint>

namespace zolt::platform::sdl {

// The frame window, null when there is none.
SDL_Window* FrameSdlWindow();
// True when the frame window belongs to another program.
bool FrameIsForeign();
// Height of the screen the window is on.
int32_t DesktopHeight();
// Makes 0xRRGGBB the colour of the window where the overlay does not cover it, and redraws;
// the overlay's colour key gives black.
void PaintOverlayBackground(uint32_t rgb);
// Without a window manager nothing makes a full-screen window cover the screen: it keeps the
// size and place it was created with, while SDL takes it for the screen's size. For such a
// window this moves and sizes it over the whole head it is on and tells SDL the window's real
// geometry (SDL then reports the change as a size event), so that frames are drawn for the
// window as it is; with a window manager, or for a window that is not full screen, it does
// nothing.
void CoverScreenWithoutWindowManager(SDL_Window* window);
// The X display and window behind an SDL window; false when it is not an X11 window.
bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow);
// Hands a broken connection to the X server to the program's display-lost handler.
void WatchForLostDisplay();

// The window of another program that frames are drawn into can be destroyed at any time (its
// owner closed or killed). One X error handler for every presentation path: a failed request
// on that window, or on a resource tied to it, marks it gone instead of ending the process
// in Xlib's report, and so does its DestroyNotify; every X error after that is let pass while
// the run ends. Other errors go to the handler that was there before.
// Installs the handler, once SDL has its X connection.
void CatchXErrors();
// Watches the window behind an SDL window made from another program's window.
void WatchHostWindow(SDL_Window* window);
// Marks an X resource (a picture, a pixmap) made for the host window as living and dying
// with it, so that a failed request on it counts as the window's loss too.
void TieToHostWindow(unsigned long resource);
// True, once, after the host window was found gone: the run should end as on a close request.
bool TakeHostWindowLoss();
// Stops watching when the frame window is let go.
void ForgetHostWindow();
// Draws the background and the last frame shown at the overlay's destination, and presents.
void RedrawOverlay();

}  // namespace zolt::platform::sdl
