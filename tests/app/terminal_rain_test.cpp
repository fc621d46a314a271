#include "app/terminal_rain.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/drizel.h"
#include "app/terminal_keys.h"

namespace drizel {
namespace {

struct KeysCase {
  std::vector<std::string> reads;  // the bytes of one frame after another
  std::vector<int> keys;
};

TEST(TerminalKeys, TellEscapeFromTheSequencesOfOtherKeys) {
  const KeysCase cases[] = {
      {{"q", "W", "e"}, {kKeyQ, kKeyW, kKeyE}},
      {{"Qx7"}, {kKeyQ}},
      {{"\x1b", ""}, {kKeyEscape}},     // nothing after it in a frame
      {{"\x1b[A\x1b[1;5C\x1bOP"}, {}},  // arrows and F1
      {{"\x1b", "[B", ""}, {}},         // a sequence split between reads
      {{"\x1b\x1b[A"}, {kKeyEscape}},   // Escape, then an arrow
      {{"\x1bq"}, {}},                  // Alt+Q
      {{"\x1b[15~q"}, {kKeyQ}},         // F5, then Q
  };
  for (const KeysCase& row : cases) {
    TerminalKeys reader;
    std::vector<int> keys;
    for (const std::string& read : row.reads) {
      for (const int key : reader.Take(read)) keys.push_back(key);
    }
    EXPECT_EQ(keys, row.keys) << testing::PrintToString(row.reads);
  }
}

TEST(ShadeColour, HeadsAreNearWhiteInTheColoursHueAndTailsFade) {
  const ShadeTints alike;
  EXPECT_EQ(ShadeColour(alike.Of(kHeadShade), false, kSheetGreen), 0xC6FFC6u);
  EXPECT_EQ(ShadeColour(alike.Of(0), false, kSheetGreen), 0x00FF00u);
  constexpr uint32_t kRed = 0xFF2020;
  const ShadeTints red(kRed);
  const uint32_t head = ShadeColour(red.Of(kHeadShade), true, kRed);
  const uint32_t tail = ShadeColour(red.Of(30), true, kRed);
  EXPECT_GT(head >> 16, tail >> 16);
  EXPECT_GT(head >> 16 & 0xFF, head >> 8 & 0xFF);  // still red
  EXPECT_GT(tail >> 16 & 0xFF, tail & 0xFF);
}

// A rain of 7 x 4 character cells: columns at cells 0, 2, 4 and 6.
class TerminalRainDrawing : public testing::Test {
 protected:
  void SetUp() override {
    UseRainLayout(rain, TerminalLayout(7, 4));
    for (int i = 0; i < 26; ++i) characters[i] = U'a' + i;
    for (RainColumn& column : rain.columns) {
      for (RainCell& cell : column.cells) cell = {0, 0, kUnlitShade};
    }
  }
  void Set(int c, int i, int glyph, int8_t shade) {
    rain.columns[c].Cell(i) = {static_cast<int16_t>(glyph % 10), static_cast<int16_t>(glyph / 10),
                               shade};
  }

  Rain rain;
  GlyphCharacters characters{};
  const ShadeInks inks{ShadeTints(), false, kSheetGreen, TerminalColours::k24};
};

TEST_F(TerminalRainDrawing, LitCellsOfShownColumnsBecomeTheirCharactersOnTheirLines) {
  ASSERT_EQ(rain.ColumnCount(), 4);
  Set(0, 0, 1, kHeadShade);  // b
  Set(0, 1, 12, 10);         // m
  Set(1, 3, 25, 0);          // z, on the bottom line
  Set(1, 4, 2, 0);           // below the bottom line: not drawn
  Set(1, -1, 3, 0);          // above the top line: not drawn
  Set(2, 2, 4, 0);           // a hidden column
  rain.columns[2].shown = false;
  Set(3, 2, 5, 0);              // the last column, at cell 6
  rain.columns[3].offset = 20;  // sliding between rows does not move a character
  TerminalGrid grid(7, 4);
  grid.At(5, 1) = {U'x', inks.Of(0)};  // last frame's cells are cleared
  DrawRainCharacters(rain, characters, inks, grid);
  std::string lines;
  for (int32_t row = 0; row < grid.rows; ++row) {
    for (int32_t column = 0; column < grid.columns; ++column) {
      lines += static_cast<char>(grid.At(column, row).character);
    }
    lines += '/';
  }
  EXPECT_EQ(lines, "b      /m      /      f/  z    /");
  EXPECT_EQ(grid.At(0, 0).ink, inks.Of(kHeadShade));
  EXPECT_EQ(grid.At(0, 1).ink, inks.Of(10));
  EXPECT_NE(inks.Of(kHeadShade), inks.Of(10));
}

TEST_F(TerminalRainDrawing, ATerminalSmallerThanTheRainShowsWhatFits) {
  Set(3, 3, 0, 0);
  TerminalGrid grid(5, 2);
  DrawRainCharacters(rain, characters, inks, grid);
  for (const TerminalCell& cell : grid.cells) EXPECT_EQ(cell, TerminalCell{});
}

}  // namespace
}  // namespace drizel
