#include "app/rain_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace drizel {
namespace {

struct FrameSize {
  int32_t width;
  int32_t height;
};

// From the narrowest frame that holds a column to a 4K screen, through the documented frame,
// a saver's preview and the sizes that a zoom makes of common screens and windows.
constexpr FrameSize kFrames[] = {
    {21, 1},     {21, 480},   {41, 23},    {42, 24},     {62, 25},     {86, 480},
    {320, 200},  {400, 300},  {490, 266},  {512, 384},   {640, 480},   {960, 540},
    {1000, 333}, {1260, 900}, {1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160},
};

// The glyph sheet's cells (20 x 24) less their margin of 2.
constexpr int32_t kCellWidth = 20;
constexpr int32_t kCellHeight = 24;
constexpr int32_t kGlyphWidth = 18;
constexpr int32_t kGlyphHeight = 22;

TEST(RainLayoutTest, TwentyRowsAndAtMostSixtyColumnsWhateverTheFrame) {
  for (const FrameSize& f : kFrames) {
    const int32_t count = std::min(f.width / 21, 60);
    const RainLayout layout = TwentyRowLayout(f.width, f.height, count);
    SCOPED_TRACE(testing::Message() << f.width << " x " << f.height);
    EXPECT_EQ(layout.columnCount, count);
    EXPECT_EQ(layout.lastCell, 20);
    // Both divided in extended precision, so that the positions are those of the documented
    // arithmetic to the last bit.
    EXPECT_EQ(layout.columnWidth, static_cast<double>(static_cast<long double>(f.width) / count));
    EXPECT_EQ(layout.rowHeight, static_cast<double>(static_cast<long double>(f.height) / 20));
    EXPECT_EQ(layout.CellY(20, 0.0), f.height);  // cell 20 starts at the bottom edge
    for (int c = 0; c < count; ++c) {
      EXPECT_EQ(layout.ColumnX(c), static_cast<int16_t>(std::nearbyint(c * layout.columnWidth)));
    }
  }
  // The cap: 3840 pixels hold 182 columns of 21, but get 60 of 64.
  EXPECT_EQ(TwentyRowLayout(3840, 2160, 60).ColumnX(1), 64);
  const RainLayout documented = TwentyRowLayout(640, 480, 30);
  const int16_t firstColumns[] = {0, 21, 43, 64, 85, 107};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(documented.ColumnX(c), firstColumns[c]);
  EXPECT_EQ(documented.ColumnX(29), 619);
  EXPECT_EQ(documented.CellY(3, 12.5), 84);  // 72 + 12.5: the half goes to the even
}

TEST(RainLayoutTest, GlyphPitchRowsAndColumnsNeverOverlapNorLeaveAGapOfAGlyph) {
  for (const FrameSize& f : kFrames) {
    const RainLayout layout = GlyphPitchLayout(f.width, f.height, kCellWidth, kCellHeight);
    SCOPED_TRACE(testing::Message() << f.width << " x " << f.height);
    EXPECT_EQ(layout.columnCount, std::max(f.width / 21, 1));  // no cap
    EXPECT_EQ(layout.rowHeight, 24.0);
    EXPECT_GE(layout.columnWidth, 21.0);
    // Every glyph's box lies apart from its right neighbour's, at most one glyph away.
    for (int c = 0; c + 1 < layout.columnCount; ++c) {
      const int32_t gap = layout.ColumnX(c + 1) - (layout.ColumnX(c) + kGlyphWidth);
      EXPECT_GE(gap, 1) << "columns " << c << " and " << c + 1;
      EXPECT_LE(gap, kGlyphWidth) << "columns " << c << " and " << c + 1;
    }
    const int32_t lastRight = layout.ColumnX(layout.columnCount - 1) + kGlyphWidth;
    EXPECT_LE(lastRight, f.width);  // no column is cut by the right edge
    if (layout.columnCount > 1) {
      EXPECT_LE(f.width - lastRight, kGlyphWidth);
    }
    // Rows: glyph boxes 2 pixels apart wherever the column has slid to.
    for (const double offset : {0.0, 11.5, 23.9}) {
      for (int i = -1; i < layout.lastCell; ++i) {
        EXPECT_EQ(layout.CellY(i + 1, offset) - (layout.CellY(i, offset) + kGlyphHeight), 2)
            << "cells " << i << " and " << i + 1 << " at offset " << offset;
      }
    }
    // The lowest cell starts at or below the bottom edge; the one above it is in the frame,
    // cut by the edge where it does not fit whole.
    EXPECT_GE(layout.CellY(layout.lastCell, 0.0), f.height);
    EXPECT_LT(layout.CellY(layout.lastCell - 1, 0.0), f.height);
  }
  const RainLayout screen = GlyphPitchLayout(3840, 2160, kCellWidth, kCellHeight);
  EXPECT_EQ(screen.columnCount, 182);
  EXPECT_EQ(screen.lastCell, 90);
  EXPECT_EQ(GlyphPitchLayout(490, 266, kCellWidth, kCellHeight).lastCell, 12);  // 11 whole rows
}

TEST(RainLayoutTest, GlyphPitchFollowsLargerCells) {
  // Cells wider than the column spacing set it, and their height sets the rows' pitch.
  const RainLayout layout = GlyphPitchLayout(640, 480, 32, 40);
  EXPECT_EQ(layout.columnCount, 20);
  EXPECT_EQ(layout.columnWidth, 32.0);
  EXPECT_EQ(layout.rowHeight, 40.0);
  EXPECT_EQ(layout.lastCell, 12);
  // A frame narrower than one cell still holds its one column.
  EXPECT_EQ(GlyphPitchLayout(21, 10, 32, 40).columnCount, 1);
}

}  // namespace
}  // namespace drizel
