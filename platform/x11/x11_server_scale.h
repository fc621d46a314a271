// Frames that the X server scales itself: a frame shown at a whole ratio of its size (as
// --zoom gives, with repeated pixels) goes to the server at its own size, converted to the
// window's pixel format in shared memory, and the X Render extension scales it into the
// window with a transform and the nearest filter. The screen-sized picture is then written
// once, by the server, instead of by the program into the window surface and again by the
// server as it copies that surface. The picture is the one the frame scaler would write.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace zolt::platform::x11 {

// Makes ready to show frames in the window through the server; false where the window is
// not an X11 window, the X server lacks Render or MIT-SHM, or the shared memory cannot be
// reached (a server on another machine).
bool OpenServerScaling(SDL_Window* window);
void CloseServerScaling();
// True when a frame of width x height is shown at the destination (in the window's pixels)
// by a whole ratio across and down and the destination lies within the window of that size.
bool ServerScales(int width, int height, const SDL_Rect& destination, int windowWidth,
                  int windowHeight);
// Shows the frame (RGB565, rows pitch bytes apart) scaled into the destination, with the
// rest of the window in 0xRRGGBB; false when it could not (no shared memory for a frame of
// that size). Waits until the server has read the frame's memory.
bool ShowScaledByServer(const uint16_t* pixels, int width, int height, std::ptrdiff_t pitch,
                        const SDL_Rect& destination, int windowWidth, int windowHeight,
                        uint32_t background);
// Shows the last frame sent again at the destination (an expose); false when none of this
// size is held by the server.
bool ShowServerFrameAgain(int width, int height, const SDL_Rect& destination, int windowWidth,
                          int windowHeight, uint32_t background);
// The frames shown through the server since the program started, for the tests that check
// which way frames took.
uint64_t ServerScaledFrames();

}  // namespace zolt::platform::x11
