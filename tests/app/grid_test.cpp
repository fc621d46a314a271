/*
 * Steps a grid rain frame by frame from fixed random seeds and checks what each step leaves in the
 * cells: shading, glyph writes, head movement, the share of lit cells and the rate of glyph
 * changes. The stepping tests build their rain with GridRain, advance it by kFrame seconds with
 * StepGrid and read the columns directly; two of them copy the rain before each step to see which
 * cells changed. SeedRandom has to come before GridRain, which already draws random column speeds.
 */
#include "app/grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/rain.h"
#include "app/rain_layout.h"
#include "app/random.h"
#include "app/trails.h"

namespace drizel {
namespace {

// In seconds: 25 steps make one second, so the runs of 1500 frames cover a minute of rain.
constexpr double kFrame = 1.0 / 25;

// A grid rain of twenty rows over 640 x 480, its columns at `slowest` to `fastest` rows per
// second.
Rain GridRain(int32_t density, double slowest = kGridSlowestRows,
              double fastest = kGridFastestRows) {
  Rain rain;
  UseRainLayout(rain, TwentyRowLayout(640, 480, 30));
  InitRain(rain, 10.0, 10.0);
  for (RainColumn& column : rain.columns) {
    // With `slowest` equal to `fastest` the random part is multiplied by zero, so the column gets
    // exactly that speed.
    column.rowsPerSecond = slowest + RandomReal() * (fastest - slowest);
  }
  InitGrid(rain, density);
  return rain;
}

// The first break of the grid's shading in one column, or "": every lit cell that is no head
// lies right above a head or above a cell of its tail no darker than itself.
std::string ShadingFault(const RainColumn& column) {
  // Stops one short of LastCell(), because each cell is compared with the one below it.
  for (int i = kFirstCell; i < column.LastCell(); ++i) {
    const RainCell& cell = column.Cell(i);
    const RainCell& below = column.Cell(i + 1);
    if (!cell.IsLit() || cell.IsHead()) continue;
    if (!below.IsLit()) return "a tail cell with no head below it at " + std::to_string(i);
    // A larger shade is darker, so a cell of shade 3 above one of shade 5 is a fault, while equal
    // shades pass.
    if (!below.IsHead() && below.shade > cell.shade) {
      return "a tail that brightens upwards at " + std::to_string(i);
    }
  }
  return "";
}

TEST(GridTailShade, FromTheGlyphsOwnBrightnessToBlackOverTheTail) {
  for (int32_t tail : {kShortestTail, 12, kLongestTail}) {
    EXPECT_EQ(GridTailShade(1.0, tail), 0);
    // For a tail of 12, a distance of 12.999 must still be lit and 13.0 must be fully dark.
    EXPECT_LT(GridTailShade(tail + 0.999, tail), kUnlitShade);
    EXPECT_EQ(GridTailShade(tail + 1.0, tail), kUnlitShade);
    // Quarter steps are exact in binary, so the last distance compared is tail + 1 itself.
    for (double behind = 1.25; behind <= tail + 1; behind += 0.25) {
      EXPECT_GE(GridTailShade(behind, tail), GridTailShade(behind - 0.25, tail));
    }
  }
}

TEST(Grid, CellsStandAndOnlyHeadsOrChangesWriteGlyphs) {
  SeedRandom(31);
  Rain rain = GridRain(60);
  // With changes in place switched off, a head is the only thing left that may write a glyph.
  rain.changesPerSecond = 0.0;
  std::string fault;
  int written = 0;
  for (int frame = 0; frame < 1500 && fault.empty(); ++frame) {
    const Rain before = rain;
    StepGrid(rain, kFrame);
    for (int c = 0; c < rain.ColumnCount() && fault.empty(); ++c) {
      const RainColumn& column = rain.columns[c];
      if (column.offset != 0.0) fault = "a column slid";
      for (int i = kFirstCell; i <= column.LastCell(); ++i) {
        const RainCell& now = column.Cell(i);
        const RainCell& then = before.columns[c].Cell(i);
        const bool glyphChanged =
            now.glyphColumn != then.glyphColumn || now.glyphRow != then.glyphRow;
        // Under 1 row a frame, a head is in every cell it wrote.
        if (glyphChanged && !now.IsHead()) {
          fault = "cell " + std::to_string(i) + " of column " + std::to_string(c) +
                  " changed its glyph with no head in it";
        }
        written += glyphChanged;
      }
      // Looks at the shading only when no glyph fault was found, so the first fault is the one
      // reported.
      if (fault.empty()) fault = ShadingFault(column);
      if (!fault.empty()) fault = "frame " + std::to_string(frame) + ": " + fault;
    }
  }
  EXPECT_EQ(fault, "");
  // Without this the test would also pass on a rain that never writes a glyph.
  EXPECT_GT(written, 1000);
}

TEST(Grid, HeadsMoveAtTheirColumnsRowsPerSecond) {
  SeedRandom(7);
  Rain rain = GridRain(60, 6.0, 6.0);
  RainColumn& column = rain.columns[4];
  column.heads = {GridHead{0.5, 10, 100}};  // one head, the next far behind it
  for (int frame = 0; frame < 25; ++frame) StepGrid(rain, kFrame);
  ASSERT_EQ(column.heads.size(), 1u);
  // 0.5 + 6 rows per second * 25 frames / 25 = 6.5, which puts the head in cell 6.
  EXPECT_NEAR(column.heads[0].row, 6.5, 1e-9);
  EXPECT_TRUE(column.Cell(6).IsHead());
}

TEST(Grid, TheShareOfLitCellsIsTheDensityAskedFor) {
  for (int32_t density : {5, 30, 60, 95}) {
    SCOPED_TRACE(density);
    SeedRandom(density);
    Rain rain = GridRain(density);
    int64_t lit = 0, cells = 0;
    for (int frame = 0; frame < 1500; ++frame) {
      StepGrid(rain, kFrame);
      for (const RainColumn& column : rain.columns) {
        for (int i = 0; i < kTwentyRows; ++i) lit += column.Cell(i).IsLit();
        cells += kTwentyRows;
      }
    }
    // The 100.0 makes this a floating-point division. The tolerance is in percentage points: at
    // 60, shares from 54 to 66 pass.
    EXPECT_NEAR(100.0 * lit / cells, density, 6.0);
  }
}

TEST(Grid, LitGlyphsChangeInPlaceAtTheRateAskedFor) {
  for (int32_t perMinute : {0, kGridChanges, 240}) {
    SCOPED_TRACE(perMinute);
    SeedRandom(3);
    Rain rain = GridRain(60, 0.0, 0.0);  // the heads stand: only changes write glyphs
    for (RainColumn& column : rain.columns) column.speed = 0.0;
    rain.changesPerSecond = perMinute / 60.0;
    int64_t changes = 0, litCellFrames = 0;
    for (int frame = 0; frame < 1500; ++frame) {
      const Rain before = rain;
      StepGrid(rain, kFrame);
      for (int c = 0; c < rain.ColumnCount(); ++c) {
        for (std::size_t i = 0; i < rain.columns[c].cells.size(); ++i) {
          const RainCell& now = rain.columns[c].cells[i];
          const RainCell& then = before.columns[c].cells[i];
          // Changes and cell frames are both counted over cells lit after the step, so that their
          // ratio is a rate per lit cell.
          if (!now.IsLit()) continue;
          ++litCellFrames;
          changes += now.glyphColumn != then.glyphColumn || now.glyphRow != then.glyphRow;
        }
      }
    }
    // A change picks the same glyph again once in a hundred.
    const double expected = litCellFrames * kFrame * perMinute / 60.0 * 0.99;
    // At 240 a minute one lit cell frame adds 1/25 * 4 * 0.99 = 0.1584 expected changes. At rate 0
    // the tolerance is only 0.5, so not a single change passes.
    EXPECT_NEAR(changes, expected, expected * 0.1 + 0.5);
  }
}

}  // namespace
}  // namespace drizel
