// The overlay's surface path where the X11 one of platform/x11/x11_server_scale.h is not
// open (another window system, an X server on another machine): frames scaled and converted
// by the frame scaler straight onto the window surface, which SDL shows with a plain copy
// instead of a GL draw.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/frame_scaler.h"

namespace zolt::platform::sdl {

// Takes the window surface for frames; false when there is none or its pixel format is not
// one the scaler writes. SDL_HINT_FRAMEBUFFER_ACCELERATION must be "0" before anything first
// asks for the window surface, or SDL keeps the surface in a GL texture.
bool OpenSurfacePath(SDL_Window* window);
void CloseSurfacePath();
// Scales with `filter` from the next frame on.
void SetSurfaceFilter(ScaleFilter filter);
// Size of the window surface now (it follows the window's size); false when there is none.
bool SurfaceSize(SDL_Window* window, int& width, int& height);
// Scales the frame (width x height RGB565 pixels, rows pitch bytes apart; null for none) into
// the destination, paints the rest of the surface with 0xRRGGBB, and shows the surface.
void ShowOnSurface(SDL_Window* window, const uint16_t* pixels, int width, int height,
                   std::ptrdiff_t pitch, const SDL_Rect& destination, uint32_t background);
// Shows the surface again as it is when it still holds the last frame drawn into it at this
// destination (an expose, a move); false when SDL made the surface anew or the destination
// changed, so that the picture has to be drawn again from a frame.
bool ShowSurfaceAgain(SDL_Window* window, const SDL_Rect& destination);
// Forgets the frame drawn into the surface, once something else drew in the window.
void ForgetSurfaceFrame();

}  // namespace zolt::platform::sdl
