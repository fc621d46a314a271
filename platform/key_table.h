// The PC scan code (set 1) of a key by its USB HID usage (keyboard page), the key identity that
// every back end has: SDL's scancodes are these usages, and the browser's KeyboardEvent.code
// names them one to one.
#pragma once

#include <cstdint>

namespace zolt::platform {

// The scan code of the key, 0 for a key that has none here (Pause, the media keys).
uint8_t PcScanCodeOfUsage(uint32_t usage);

}  // namespace zolt::platform
