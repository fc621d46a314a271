// What the display that a window is on offers for drawing, asked of SDL, the X server and the
// device nodes without loading a GL driver.
#pragma once

#include <SDL.h>

#include "platform/present_choice.h"

namespace zolt::platform::sdl {

DisplayOffer DescribeDisplayOffer(SDL_Window* window);

}  // namespace zolt::platform::sdl
