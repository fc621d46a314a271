// The PC scan code (set 1) of a key that SDL reports by its scancode.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace zolt::platform::sdl {

// The scan code of the key, 0 for a key that has none here.
uint8_t PcScanCode(SDL_Scancode scancode);

}  // namespace zolt::platform::sdl
