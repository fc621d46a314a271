#include "text/text_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "text/font.h"
#include "text_fixture.h"

namespace zolt {
namespace {

// A fresh process shows the state the library starts with.
TEST(TextStartUp, BlankTableScaleOneCursorsAtOrigin) {
  EXPECT_EXIT(
      {
        const bool blank =
            std::all_of(std::begin(fontTable), std::end(fontTable), [](uint8_t b) { return !b; });
        const bool settings = textScale == 1 && cursor8x8X == 0 && cursor8x8Y == 0 &&
                              cursor8x16X == 0 && cursor8x16Y == 0;
        std::exit(blank && settings ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

using TextSettings = test::TextTest;

TEST_F(TextSettings, StartTextRestoresTheDefaults) {
  SetTextScale(7);
  SetTextCursor8x8(3, 4);
  SetTextCursor8x16(5, 6);
  StartText();
  EXPECT_EQ(GetTextScale(), 1);
  EXPECT_EQ(GetTextCursor8x8X(), 0);
  EXPECT_EQ(GetTextCursor8x8Y(), 0);
  EXPECT_EQ(GetTextCursor8x16X(), 0);
  EXPECT_EQ(GetTextCursor8x16Y(), 0);
}

// Cursors keep the low 16 bits of what they are given, each face its own (x and y apart);
// the scale keeps every 16-bit value, 0 included.
TEST_F(TextSettings, CursorsKeepTheLow16BitsPerFaceAndTheScaleItsValue) {
  struct Case {
    int32_t value;
    uint16_t stored;
    uint16_t scale;
  };
  const Case cases[] = {
      {-1, 65535, 0}, {65536, 0, 2}, {65536 + 42, 42, 256}, {-65536, 0, 65535}, {70000, 4464, 1}};
  for (const Case& c : cases) {
    SetTextCursor8x8(c.value, c.value + 1);
    SetTextCursor8x16(c.value + 2, c.value + 3);
    SetTextScale(c.scale);
    EXPECT_EQ(GetTextCursor8x8X(), c.stored) << c.value;
    EXPECT_EQ(GetTextCursor8x8Y(), static_cast<uint16_t>(c.stored + 1)) << c.value;
    EXPECT_EQ(GetTextCursor8x16X(), static_cast<uint16_t>(c.stored + 2)) << c.value;
    EXPECT_EQ(GetTextCursor8x16Y(), static_cast<uint16_t>(c.stored + 3)) << c.value;
    EXPECT_EQ(textScale, c.scale);
  }
}

}  // namespace
}  // namespace zolt
