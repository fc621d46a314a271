#include "display/keys.h"

#include <algorithm>

namespace zolt {

uint8_t KeyTable[256] = {};
bool anyKeyPressed = false;
uint16_t lastKeyCode = 0;
bool pointerUsed = false;

// Keys other than letters and digits follow one common numbering of virtual keys; keys
// without a code of their own give 0.
const uint8_t scanCodeTable[112] = {
    0,   27,  49,  50,  51,  52,  53, 54,  55,  56, 57,  48,  189, 0,   8,   9,    // 00-0F
    81,  87,  69,  82,  84,  89,  85, 73,  79,  80, 226, 222, 13,  17,  65,  83,   // 10-1F
    68,  70,  71,  72,  74,  75,  76, 0,   0,   0,  16,  0,   90,  88,  67,  86,   // 20-2F
    66,  78,  77,  188, 190, 0,   16, 106, 0,   32, 0,   112, 113, 114, 115, 116,  // 30-3F
    117, 118, 119, 120, 121, 144, 0,  36,  38,  33, 109, 37,  101, 39,  107, 35,   // 40-4F
    40,  34,  45,  46,  0,   0,   0,  122, 123, 0,  0,   0,   0,   0,   0,   0,    // 50-5F
    13,  111, 100, 102, 104, 98,  96, 110, 103, 97, 105, 99,  17,  0,   0,   0,    // 60-6F
};

// Keys pressed since the current pump started, and those of them already released again:
// their entries are cleared when the next pump starts, after the loop has had a turn to see
// them.
static bool pressedThisPump[256] = {};
static bool releaseHeldBack[256] = {};
static bool anyPressedThisPump = false;

static uint8_t KeyCodeOf(uint8_t scanCode) {
  return scanCode < std::size(scanCodeTable) ? scanCodeTable[scanCode] : 0;
}

void HandleKeyMessage(platform::MessageParam first, platform::MessageParam second) {
  // The scan code is the high byte of the character field in the low half of `second`.
  const uint8_t keyCode = KeyCodeOf(static_cast<uint8_t>(second >> 8));
  if ((first & platform::KC_KEYUP) != 0) {
    if (pressedThisPump[keyCode]) {
      releaseHeldBack[keyCode] = true;
    } else {
      KeyTable[keyCode] = 0;
    }
    return;
  }
  KeyTable[keyCode] = 1;
  anyKeyPressed = true;
  lastKeyCode = keyCode;
  pressedThisPump[keyCode] = true;
  anyPressedThisPump = true;
  releaseHeldBack[keyCode] = false;  // down again: an earlier release no longer holds
}

void StartKeyPump() {
  if (!anyPressedThisPump) return;  // both tables are clear already
  anyPressedThisPump = false;
  for (std::size_t code = 0; code < std::size(KeyTable); ++code) {
    if (releaseHeldBack[code]) KeyTable[code] = 0;
  }
  std::fill(std::begin(pressedThisPump), std::end(pressedThisPump), false);
  std::fill(std::begin(releaseHeldBack), std::end(releaseHeldBack), false);
}

void ClearKeyTable() {
  std::fill(std::begin(KeyTable), std::end(KeyTable), uint8_t{0});
  anyKeyPressed = false;
}

bool AnyKeyDown() {
  return anyKeyPressed ||
         std::any_of(std::begin(KeyTable), std::end(KeyTable), [](uint8_t e) { return e != 0; });
}

}  // namespace zolt
