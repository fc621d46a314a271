#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/command_line.h"
#include "app/glyph_atlas.h"
#include "app/rain.h"
#include "app/rain_pixels.h"
#include "app/random.h"
#include "core/rgb565.h"
#include "support/assets_dir.h"
#include "zolt.h"

namespace drizel {
namespace {

// The colour of glyph (column, row) in these tests: distinct for all 100 and exact when added
// onto black, since no channel overflows.
uint16_t GlyphColour(int column, int row) {
  return static_cast<uint16_t>(1 + column * 10 + row);
}

class RainTest : public ::testing::Test {
 protected:
  // Glyphs of one colour each; columns zeroed as at program start.
  void UseGlyphs(int32_t width, int32_t height) {
    for (int c = 0; c < kAtlasCells; ++c) {
      for (int r = 0; r < kAtlasCells; ++r) {
        zolt::CreateImage(glyphs[c][r], width, height, false);
        zolt::FillImage(glyphs[c][r], GlyphColour(c, r));
      }
    }
  }
  void UseFrame(int32_t width, int32_t height) {
    columnCount_ = static_cast<int16_t>(std::min(width / 21, 60));
    SetRainSpacing(rain_, width, height, columnCount_);
    zolt::CreateImage(frame_, width, height, true);
  }
  // The columns' cells and speeds as start-up gives them: MIN 10, speeds up to 20.
  void Init() { InitRain(rain_, 10.0, 10.0); }
  // One frame: the rain moved on and drawn.
  void Frame() {
    StepRain(rain_);
    DrawRain(frame_, rain_, tints_);
  }
  void SetUp() override { SeedRandom(2026); }
  void TearDown() override {
    FreeGlyphAtlas();
    zolt::FreeImage(frame_);
    EXPECT_EQ(zolt::allocatedMemory, 0);
  }
  uint16_t Pixel(int32_t x, int32_t y) const { return frame_.pixels[y * frame_.width + x]; }

  zolt::Image frame_;
  Rain rain_;
  ShadeTints tints_;
  int16_t columnCount_ = 0;
  std::vector<RainColumn>& columns = rain_.columns;
};

TEST_F(RainTest, ColumnsSitAtRoundedMultiplesOfTheColumnWidth) {
  UseFrame(640, 480);
  const int16_t expected[] = {0, 21, 43, 64, 85, 107};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(rain_.ColumnX(c), expected[c]) << c;
  EXPECT_EQ(rain_.ColumnX(29), 619);
  zolt::FreeImage(frame_);
  UseFrame(86, 480);  // 21.5 apart: halves go to the even neighbour
  const int16_t halves[] = {0, 22, 43, 64};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(rain_.ColumnX(c), halves[c]) << c;
}

TEST_F(RainTest, SpacingIsFrameOverColumnsAndTwentyRows) {
  UseFrame(640, 480);
  EXPECT_EQ(rain_.layout.columnWidth, static_cast<double>(640.0L / 30));
  EXPECT_EQ(rain_.layout.rowHeight, 24.0);
  zolt::FreeImage(frame_);
  UseFrame(1000, 333);
  EXPECT_EQ(rain_.layout.columnWidth, static_cast<double>(1000.0L / 47));
  EXPECT_EQ(rain_.layout.rowHeight, static_cast<double>(333.0L / 20));
  EXPECT_EQ(columns.size(), 47u);
  EXPECT_EQ(columns[0].cells.size(), 22u);  // cells -1 to 20
}

TEST_F(RainTest, InitRainLeavesTheTopCellAndGivesSpeedsInTheRange) {
  UseFrame(640, 480);
  Init();
  ASSERT_EQ(columns.size(), 30u);
  for (const RainColumn& column : columns) {
    EXPECT_EQ(column.Cell(-1).glyphColumn, 0);
    EXPECT_EQ(column.Cell(-1).glyphRow, 0);
    EXPECT_EQ(column.Cell(-1).shade, 0);
    EXPECT_GE(column.speed, 10.0);
    EXPECT_LT(column.speed, 20.0);
    EXPECT_EQ(column.offset, 0.0);
    for (int i = 0; i <= kLastCell; ++i) {
      EXPECT_GE(column.Cell(i).glyphColumn, 0);
      EXPECT_LT(column.Cell(i).glyphColumn, 10);
      EXPECT_GE(column.Cell(i).glyphRow, 0);
      EXPECT_LT(column.Cell(i).glyphRow, 10);
      EXPECT_EQ(column.Cell(i).shade, 0);
    }
  }
}

TEST_F(RainTest, FirstFrameDrawsGlyphZeroZeroInEveryTopCell) {
  UseFrame(640, 480);
  UseGlyphs(2, 30);  // tall enough for cell -1 to reach row 0 and alone there
  Init();
  Frame();
  for (int c = 0; c < columnCount_; ++c) {
    EXPECT_EQ(Pixel(rain_.ColumnX(c), 0), GlyphColour(0, 0)) << "column " << c;
  }
}

TEST_F(RainTest, DrawsWithTheOffsetBeforeTheShift) {
  UseFrame(21, 480);  // one column
  UseGlyphs(1, 1);
  Init();
  columns[0].speed = 20.0;
  const RainCell cellZero = columns[0].Cell(0);
  const uint16_t colour = GlyphColour(cellZero.glyphColumn, cellZero.glyphRow);
  Frame();
  EXPECT_EQ(Pixel(0, 20), colour);
  zolt::FillImage(frame_, 0);
  Frame();  // offset 40: drawn there, shifted in the next frame
  EXPECT_EQ(Pixel(0, 40), colour);
  zolt::FillImage(frame_, 0);
  Frame();  // shifted, the offset worked down to 16, then slid on by 20
  EXPECT_EQ(columns[0].Cell(1), cellZero);
  EXPECT_EQ(columns[0].offset, 36.0);
  EXPECT_EQ(Pixel(0, 24 + 36), colour);
}

TEST_F(RainTest, OffsetExactlyOneRowShiftsOnlyInTheNextFrame) {
  UseFrame(21, 480);
  UseGlyphs(1, 1);
  Init();
  columns[0].speed = 24.0;
  const RainColumn before = columns[0];
  Frame();
  Frame();  // offsets 24, then 48: neither frame shifted
  EXPECT_EQ(columns[0].offset, 48.0);
  EXPECT_EQ(columns[0].cells, before.cells);
  Frame();
  EXPECT_EQ(columns[0].offset, 24.0);  // 48 worked down below one row, then slid on
  for (int i = 0; i <= kLastCell; ++i) EXPECT_EQ(columns[0].Cell(i), before.Cell(i - 1)) << i;
}

TEST_F(RainTest, LowFrameShiftsOncePerFrameAndWorksTheOffsetBelowOneRow) {
  UseFrame(21, 100);  // rows 5 pixels apart, every speed above that
  UseGlyphs(1, 1);
  Init();
  columns[0].speed = 12.0;
  Frame();  // slides only: nothing was due
  EXPECT_EQ(columns[0].offset, 12.0);
  // Then one shift a frame, the offset worked below one row before the slide of 12.
  const double expectedOffsets[] = {14.0, 16.0, 13.0, 15.0, 12.0};
  for (double expected : expectedOffsets) {
    const RainColumn before = columns[0];
    Frame();
    EXPECT_EQ(columns[0].offset, expected);
    EXPECT_EQ(columns[0].Cell(1).glyphColumn, before.Cell(0).glyphColumn);
    EXPECT_EQ(columns[0].Cell(2).glyphRow, before.Cell(1).glyphRow);
  }
}

TEST_F(RainTest, AnyOffsetIsWorkedBelowOneRowInOneStep) {
  UseFrame(21, 1);  // rows 0.05 pixels apart
  UseGlyphs(1, 1);
  Init();
  // 2e10 rows in one frame, yet every drawn row still fits 32 bits.
  columns[0].speed = 1.0e9;
  Frame();
  columns[0].speed = 0.0;  // the next frame only shifts
  Frame();
  EXPECT_GE(columns[0].offset, 0.0);
  EXPECT_LT(columns[0].offset, rain_.layout.rowHeight);
  EXPECT_EQ(columns[0].offset, std::fmod(1.0e9, rain_.layout.rowHeight));
}

// A speed in rows per second: one shift for every whole row slid, a row reached exactly
// included, and the rest of a row kept as the offset.
TEST_F(RainTest, StepRainForShiftsOnceForEveryWholeRowSlid) {
  UseFrame(21, 480);  // rows 24 pixels apart
  UseGlyphs(1, 1);
  struct Case {
    double seconds;
    int shifts;
    double offset;
  };
  // Two rows a second: exact in binary, so that a whole row is reached exactly.
  const Case cases[] = {{0.25, 0, 12.0}, {0.5, 1, 0.0}, {0.75, 1, 12.0}, {2.5, 5, 0.0}};
  for (const Case& c : cases) {
    Init();
    columns[0].rowsPerSecond = 2.0;
    const RainColumn before = columns[0];
    StepRainFor(rain_, c.seconds);
    EXPECT_EQ(columns[0].offset, c.offset) << c.seconds;
    for (int i = kFirstCell + c.shifts; i <= kLastCell; ++i) {
      EXPECT_EQ(columns[0].Cell(i), before.Cell(i - c.shifts)) << c.seconds << " s, cell " << i;
    }
  }
}

TEST_F(RainTest, NewTopShadesBrightenByTenFromEachDarkCellDownToMinusTen) {
  UseFrame(21, 480);
  UseGlyphs(1, 1);
  Init();
  columns[0].speed = 25.0;  // above one row: one shift every frame
  std::vector<int> shades;
  for (int frame = 0; frame < 2000; ++frame) {
    Frame();
    shades.push_back(columns[0].Cell(-1).shade);
  }
  int darkCells = 0;
  for (std::size_t i = 1; i < shades.size(); ++i) {
    if (shades[i] == 35) {
      ++darkCells;
      continue;
    }
    EXPECT_EQ(shades[i], std::max(shades[i - 1] - 10, -10)) << "frame " << i;
  }
  EXPECT_GT(darkCells, 120);  // about one shift in ten
  EXPECT_LT(darkCells, 290);
}

TEST_F(RainTest, GlyphPitchRainNeverDrawsTwoGlyphsOnOnePixel) {
  // Glyphs of the sheet's size, every pixel 1: a pixel that two glyphs reach adds up to 2.
  for (int c = 0; c < kAtlasCells; ++c) {
    for (int r = 0; r < kAtlasCells; ++r) {
      zolt::CreateImage(glyphs[c][r], 18, 22, false);
      zolt::FillImage(glyphs[c][r], 1);
    }
  }
  zolt::CreateImage(frame_, 490, 266, true);
  UseRainLayout(rain_, GlyphPitchLayout(490, 266, 20, 24));
  ASSERT_EQ(columns.size(), 23u);
  ASSERT_EQ(columns[0].cells.size(), 14u);  // cells -1 to 12
  Init();
  int lit = 0;
  for (int frame = 0; frame < 40; ++frame) {
    StepRain(rain_);
    for (RainColumn& column : columns) {
      for (RainCell& cell : column.cells) cell.shade = 0;  // every glyph pixel drawn as 1
    }
    zolt::FillImage(frame_, 0);
    DrawRain(frame_, rain_, tints_);
    lit = 0;
    for (int32_t i = 0; i < 490 * 266; ++i) {
      ASSERT_LE(frame_.pixels[i], 1)
          << "pixel " << i % 490 << ", " << i / 490 << " frame " << frame;
      lit += frame_.pixels[i];
    }
  }
  // 23 columns of 11 or 12 visible rows, each glyph 18 x 22 less what the edges cut.
  EXPECT_GT(lit, 23 * 10 * 18 * 22);
}

// FNV-1a over the frame's pixels.
uint64_t FrameHash(const zolt::Image& frame) {
  uint64_t hash = 14695981039346656037u;
  for (int32_t i = 0; i < frame.width * frame.height; ++i) {
    hash = (hash ^ frame.pixels[i]) * 1099511628211u;
  }
  return hash;
}

TEST_F(RainTest, TheSheetsOwnGreenIsShadedAsEver) {
  // Frames 20, 40 and 60 of a fixed seed on the program's own sheet, to the bit: hashes taken
  // from the rain as it was before a shade could be taken off each channel in its own share.
  LoadGlyphAtlas((zolt::test::AssetsDir() / "letters4.pcx").string());
  UseFrame(640, 480);
  for (int shade = -10; shade <= 35; ++shade) {
    const auto factor = static_cast<int8_t>(shade);
    ASSERT_EQ(tints_.Of(factor), (ShadeTint{factor, factor, factor}));
  }
  Init();
  std::vector<uint64_t> hashes;
  for (int frame = 1; frame <= 60; ++frame) {
    zolt::FillImage(frame_, 0);
    Frame();
    if (frame % 20 == 0) hashes.push_back(FrameHash(frame_));
  }
  EXPECT_EQ(hashes, (std::vector<uint64_t>{4548858618598801282u, 2769641926292191134u,
                                           15746464930878413312u}));
}

TEST_F(RainTest, ShadesInAColourAreTakenOffEachChannelInItsShare) {
  UseFrame(21, 480);
  UseGlyphs(1, 1);
  for (auto& column : glyphs) {
    for (zolt::Image& glyph : column) zolt::FillImage(glyph, 0xFFFF);  // white
  }
  tints_ = ShadeTints(0xFFFFFF);
  Init();
  columns[0].speed = 10.0;
  columns[0].Cell(0).shade = 25;
  Frame();
  // Shade 25 takes 25 of green's 63 levels off and 12 of the 31 of red and blue.
  EXPECT_EQ(Pixel(0, 10), zolt::rgb565::Compose(31 - 12, 63 - 25, 31 - 12));
  tints_ = ShadeTints();
  columns[0].Cell(0).shade = 25;
  zolt::FillImage(frame_, 0);
  Frame();
  EXPECT_EQ(Pixel(0, 20), zolt::rgb565::Compose(31 - 25, 63 - 25, 31 - 25));
}

}  // namespace
}  // namespace drizel
