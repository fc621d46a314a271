// Text tests change the font table and the text settings; this fixture gives each test the
// table it asks for and puts everything back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "text/font.h"
#include "text/text_settings.h"

namespace zolt::test {

class TextState {
 public:
  TextState() {
    std::copy(std::begin(fontTable), std::end(fontTable), font_.begin());
    scale_ = textScale;
    cursors_ = {cursor8x8X, cursor8x8Y, cursor8x16X, cursor8x16Y};
    std::fill(std::begin(fontTable), std::end(fontTable), 0);
    StartText();
  }
  ~TextState() {
    std::copy(font_.begin(), font_.end(), std::begin(fontTable));
    textScale = scale_;
    cursor8x8X = cursors_[0];
    cursor8x8Y = cursors_[1];
    cursor8x16X = cursors_[2];
    cursor8x16Y = cursors_[3];
  }
  TextState(const TextState&) = delete;
  TextState& operator=(const TextState&) = delete;

 private:
  std::array<uint8_t, kFontTableSize> font_{};
  uint16_t scale_ = 1;
  std::array<uint16_t, 4> cursors_{};
};

// A blank table and the start-up settings for the test, restored after it.
class TextTest : public ::testing::Test {
 private:
  TextState state_;
};

// Row k of the 8x8 glyph for code c, and of the 8x16 glyph.
inline uint8_t* Glyph8x8(uint8_t code) {
  return fontTable + code * 8;
}
inline uint8_t* Glyph8x16(uint8_t code) {
  return fontTable + kFace8x16Offset + (code - 32) * 16;
}

}  // namespace zolt::test
