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

TEST_F(TextSettings, CursorsStoreTheLow16Bits) {
  struct Case {
    int32_t value;
    uint16_t stored;
  };
  const Case cases[] = {{-1, 65535}, {65536, 0}, {65536 + 42, 42}, {-65536, 0}, {70000, 4464}};
  for (const Case& c : cases) {
    SetTextCursor8x8(c.value, c.value);
    EXPECT_EQ(GetTextCursor8x8X(), c.stored) << c.value;
    EXPECT_EQ(GetTextCursor8x8Y(), c.stored) << c.value;
    SetTextCursor8x16(c.value, c.value);
    EXPECT_EQ(GetTextCursor8x16X(), c.stored) << c.value;
    EXPECT_EQ(GetTextCursor8x16Y(), c.stored) << c.value;
  }
}

TEST_F(TextSettings, EachFaceKeepsItsOwnCursor) {
  SetTextCursor8x8(1, 2);
  SetTextCursor8x16(3, 4);
  EXPECT_EQ(GetTextCursor8x8X(), 1);
  EXPECT_EQ(GetTextCursor8x8Y(), 2);
  SetTextCursor8x8(9, 9);
  EXPECT_EQ(GetTextCursor8x16X(), 3);
  EXPECT_EQ(GetTextCursor8x16Y(), 4);
}

TEST_F(TextSettings, ScaleIsStoredAsGiven) {
  for (uint16_t scale : {0, 2, 256, 65535}) {
    SetTextScale(scale);
    EXPECT_EQ(GetTextScale(), scale);
    EXPECT_EQ(textScale, scale);
  }
}

}  // namespace
}  // namespace zolt
