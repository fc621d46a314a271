/*
 * Keeps the text scale and the two faces' cursors in global variables that other code can also
 * write directly, so the getters return whatever was stored last by either way.
 */
#include "text/text_settings.h"

namespace zolt {

uint16_t textScale = 1;
uint16_t cursor8x8X = 0;
uint16_t cursor8x8Y = 0;
uint16_t cursor8x16X = 0;
uint16_t cursor8x16Y = 0;

void SetTextScale(uint16_t scale) {
  textScale = scale;
}

uint16_t GetTextScale() {
  return textScale;
}

void SetTextCursor8x8(int32_t x, int32_t y) {
  cursor8x8X = static_cast<uint16_t>(x);
  cursor8x8Y = static_cast<uint16_t>(y);
}

uint16_t GetTextCursor8x8X() {
  return cursor8x8X;
}

uint16_t GetTextCursor8x8Y() {
  return cursor8x8Y;
}

void SetTextCursor8x16(int32_t x, int32_t y) {
  cursor8x16X = static_cast<uint16_t>(x);
  cursor8x16Y = static_cast<uint16_t>(y);
}

uint16_t GetTextCursor8x16X() {
  return cursor8x16X;
}

uint16_t GetTextCursor8x16Y() {
  return cursor8x16Y;
}

// Sets the same values as the initialisers above, so a later call undoes earlier changes.
void StartText() {
  SetTextScale(1);
  SetTextCursor8x8(0, 0);
  SetTextCursor8x16(0, 0);
}

}  // namespace zolt
