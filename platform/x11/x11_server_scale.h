// Frames shown in an X11 window through the program's own shared memory (mode 0600, see
// platform/shared_memory.h), or with the pixels in the requests where the server is on
// another machine (a display name other than ":N" or "unix:N") or has no MIT-SHM, in one of
// two ways:
//
// - the server scales: the frame goes to the server at its own size, converted in shared
//   memory, and the X Render extension scales it into the window with a transform, nearest
//   (only whole ratios, the pixels the frame scaler would write) or bilinear (any ratio,
//   sampled at pixel centres with the edges repeated, as the frame scaler does). The
//   screen-sized picture is then written once, by the server, and the program holds no
//   buffer of the window's size.
// - the program scales: the frame scaler writes the frame at the destination's size into
//   shared memory band by band (an eighth of the destination's rows at a time, or 1 MB of
//   them where that is more), and the server copies each band into the window; the program
//   keeps the frame for an expose.
//
// Once the window shows a frame, the next goes as the rectangles of it that changed
// (platform/frame_damage.h): only those are converted and put into the frame's pixmap, or
// scaled and put, and only the part of the destination that they reach is drawn; an expose, a
// new destination, filter or background, or a picture made anew sends the frame whole.
//
// The window around the destination is painted by the server in both. A screen whose pixels
// the frame scaler cannot write (15 bits) gets frames through the server alone, from a
// 24-bit picture that the server converts.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/x11/x11_window.h"

namespace zolt::platform::x11 {

// Makes ready to show frames in the X window; false where it is not one of a true- or
// direct-colour visual or the X server lacks Render.
bool OpenServerScaling(const XWindowRef& target);
void CloseServerScaling();
// True when the server shows a frame of width x height at the destination (in the window's
// pixels, within the window of that size) with this filter: nearest only by a whole ratio
// across and down.
bool ServerScales(int width, int height, const SDL_Rect& destination, int windowWidth,
                  int windowHeight, ScaleFilter filter);
// True when the program can scale frames into the window's pixels itself.
bool ProgramScales();
// Shows the frame (RGB565, rows pitch bytes apart) scaled into the destination by the server,
// with the rest of the window in 0xRRGGBB; false when it could not (no shared memory for a
// frame of that size).
bool ShowScaledByServer(const uint16_t* pixels, int width, int height, std::ptrdiff_t pitch,
                        const SDL_Rect& destination, int windowWidth, int windowHeight,
                        uint32_t background, ScaleFilter filter);
// The same, scaled by the program; false when it could not.
bool ShowScaledByProgram(const uint16_t* pixels, int width, int height, std::ptrdiff_t pitch,
                         const SDL_Rect& destination, int windowWidth, int windowHeight,
                         uint32_t background, ScaleFilter filter);
// Shows the last frame sent again at the destination (an expose), whichever way it went;
// where none of this size and place is held, paints the window in the background and
// returns false.
bool ShowFrameAgain(int width, int height, const SDL_Rect& destination, int windowWidth,
                    int windowHeight, uint32_t background);
// Waits until the server has done all that was sent, for timing a frame with the server's
// share of it.
void WaitForServer();
// Lets go of what only the program's own scaling needs (the destination-sized picture).
void DropProgramScaling();
// Lets go of what only the server's scaling needs (the frame-sized picture).
void DropServerScaling();
// The frames shown through the server since the program started, for the tests that check
// which way frames took.
uint64_t ServerScaledFrames();
// The frames sent as the parts of them that changed (nothing included), either way, for the
// tests that check that frames took that way.
uint64_t FramesSentInParts();
// The window's pixels as the server holds them once it has done all that was sent (rows of
// the window's width, in its pixel format), for the tests that compare what frames left on the
// screen; false where there is no window or the server cannot give them.
bool ReadWindowPixels(std::vector<uint8_t>& pixels);

}  // namespace zolt::platform::x11
