// The text settings that every text operation reads and updates: the magnification and one
// cursor per face. Cursors hold 16 bits; the setters store their arguments modulo 65536.
#pragma once

#include <cstdint>

namespace zolt {

// Each glyph pixel is drawn as a textScale x textScale block. 1 at start.
extern uint16_t textScale;
// Where the next cursor-relative text of each face begins. (0, 0) at start.
extern uint16_t cursor8x8X;
extern uint16_t cursor8x8Y;
extern uint16_t cursor8x16X;
extern uint16_t cursor8x16Y;

// Sets textScale.
void SetTextScale(uint16_t scale);
// Returns textScale.
uint16_t GetTextScale();
// Sets the 8x8 cursor to the low 16 bits of x and y (-1 is stored as 65535).
void SetTextCursor8x8(int32_t x, int32_t y);
uint16_t GetTextCursor8x8X();
uint16_t GetTextCursor8x8Y();
// Sets the 8x16 cursor likewise; the 8x8 cursor is not touched.
void SetTextCursor8x16(int32_t x, int32_t y);
uint16_t GetTextCursor8x16X();
uint16_t GetTextCursor8x16Y();

// The text module's start-up: scale 1 and both cursors at (0, 0). StartLibrary calls it.
void StartText();

}  // namespace zolt
