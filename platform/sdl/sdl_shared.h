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
// size it was created with, while SDL takes it for the screen's size and would draw for that.
// For such a window this tells SDL the window's real size (SDL then reports the change as a
// size event), so that frames are drawn for the window as it is; otherwise it does nothing.
void MatchFullScreenWindowToItsRealSize(SDL_Window* window);
// The X display and window behind an SDL window; false when it is not an X11 window.
bool X11WindowOf(SDL_Window* window, Display*& display, ::Window& xwindow);
// Hands a broken connection to the X server to the program's display-lost handler.
void WatchForLostDisplay();
// Draws the background and the last frame shown at the overlay's destination, and presents.
void RedrawOverlay();

}  // namespace zolt::platform::sdl
