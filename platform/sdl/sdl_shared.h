// What the SDL window system and the SDL overlay share: the one frame window (SDL's, or a window
// of another program drawn in without SDL), the screen's height for turning desktop
// coordinates (y up) into SDL's (y down), and the redraw.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/back_end.h"

namespace zolt::platform::sdl {

// The frame window, null when there is none.
SDL_Window* FrameSdlWindow();
// Shows the frame window that waited for the overlay's renderer; nothing for any other.
void ShowFullScreenWindow();
// True when the frame window belongs to another program.
bool FrameIsForeign();
// Where the frame window is on the screen, and its size, in rows counted downwards; false
// when there is none.
bool FramePlace(TopDownRect& place);
// Height of the screen the window is on.
int32_t DesktopHeight();
// Makes 0xRRGGBB the colour of the window where the overlay does not cover it, and redraws;
// the overlay's colour key gives black.
void PaintOverlayBackground(uint32_t rgb);
// Draws the background and the last frame shown at the overlay's destination, and presents.
void RedrawOverlay();

}  // namespace zolt::platform::sdl
