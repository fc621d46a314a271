// A window of the window system, as the display and the dialogs name it.
#pragma once

#include <cstdint>

namespace zolt::platform {

// 0 is no window; the dialogs' boxes, which belong to the desktop, pass 0.
using WindowHandle = std::uintptr_t;

}  // namespace zolt::platform
