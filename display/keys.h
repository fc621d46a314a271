// The key table that the window procedure keeps up to date from key messages and that the
// main loop reads.
#pragma once

#include <cstdint>

#include "platform/window.h"

namespace zolt {

// 1 for a key pressed since its entry was last cleared, indexed by key code. All 0 at start.
extern uint8_t KeyTable[256];
// Set by every key press; cleared only by ClearKeyTable.
extern bool anyKeyPressed;
// Key code of the most recent key press; 0 at start.
extern uint16_t lastKeyCode;
// Set when the pointer moved over the client window or a button was pressed there (the
// WM_MOUSEMOVE and WM_BUTTON1DOWN messages); false at start, never cleared by the library.
extern bool pointerUsed;
// Key code of each PC scan code (set 1) below 0x70; later scan codes give key code 0.
// Letters and digits give their upper-case character codes, Escape 27.
extern const uint8_t scanCodeTable[112];

// Applies one key message: a press sets its key's entry, anyKeyPressed and lastKeyCode; a
// release clears the entry of the key that was released. A key pressed during the current
// pump is released only when the next pump starts, so that a tap whose press and release
// arrive together still reaches the loop.
void HandleKeyMessage(platform::MessageParam first, platform::MessageParam second);
// Marks the start of a message pump: the releases held back in the pump before are applied.
void StartKeyPump();
// Clears every entry and anyKeyPressed.
void ClearKeyTable();
// True when anyKeyPressed is set or any entry is non-zero.
bool AnyKeyDown();

}  // namespace zolt
