// A key, by its USB HID usage, as Windows sends it to the frame window: WM_KEYDOWN or WM_KEYUP
// with the scan code, the extended flag, the repeat flag and the transition flag in the
// message's flags word.
#include <windows.h>

#include <cstdint>

#include "platform/win32/win32_native.h"

namespace zolt::platform::contract {

void SendWindowsKey(uint32_t usage, bool keyUp, bool repeat) {
  const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(win32::NativeHandle()));
  uint8_t scanCode = 0;
  bool extended = false;
  if (window == nullptr || !win32::WindowsKeyOfUsage(usage, scanCode, extended)) return;
  LPARAM flags = 1 | LPARAM{scanCode} << 16;
  if (extended) flags |= LPARAM{1} << 24;
  if (repeat || keyUp) flags |= LPARAM{1} << 30;  // the key was down before
  if (keyUp) flags |= LPARAM{1} << 31;
  PostMessageW(window, keyUp ? WM_KEYUP : WM_KEYDOWN, 0, flags);
}

}  // namespace zolt::platform::contract
