// Scaling, the half turn, the rotated square and the line point counts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "draw/line_walk.h"
#include "images/scale_rotate.h"
#include "support/test_image.h"

namespace zolt {
namespace {

using test::GuardedImage;

// Its top bit is clear while the texels start at 0x8000, so the two cannot be confused.
constexpr uint16_t kBackground = 0x1234;

// Texel (u, v) of the test textures: distinct for every position and never 0 or the
// background, so that a destination pixel tells where it came from.
uint16_t Texel(int32_t u, int32_t v) {
  // The column fills the low byte and the row the bits above it: Texel(3, 2) is 0x8203. Positions
  // stay distinct while u is below 256 and v below 128, which a larger texture would break.
  return static_cast<uint16_t>(0x8000 + v * 256 + u);
}

void FillTexture(GuardedImage& texture) {
  for (int32_t v = 0; v < texture.image.height; ++v) {
    for (int32_t u = 0; u < texture.image.width; ++u) texture.At(u, v) = Texel(u, v);
  }
}

void FillBackground(GuardedImage& image) {
  image.Fill(kBackground);
}

// The sample of destination index i: i whole steps plus the carries out of a 16-bit
// accumulator that gained the fraction i times.
int64_t SampleOf(int64_t i, int32_t from, int32_t to) {
  // For 4 to 8 the ratio is 0.5, so whole is 0 and fraction is 32767. Index 2 gives 65534 / 65536
  // = 0, index 3 gives 98301 / 65536 = 1, and index 4 gives 131068 / 65536, still 1. Scaling by
  // 65535 but carrying at 65536 makes the sample lag slightly behind i * ratio, so it stays below
  // from for every i below to.
  const double ratio = static_cast<double>(from) / to;
  const auto whole = static_cast<int64_t>(ratio);
  const auto fraction = static_cast<int64_t>((ratio - static_cast<double>(whole)) * 65535.0);
  return i * whole + (i * fraction) / 65536;
}

TEST(ScaleImage, SamplesTheColumnsAndRowsOfTheFixedPointSteps) {
  std::mt19937 random(5);
  for (int round = 0; round < 60; ++round) {
    // Widths and heights are drawn independently, so one axis may grow while the other shrinks.
    // The fixed seed repeats the same sizes on each run.
    const auto sw = static_cast<int32_t>(1 + random() % 20);
    const auto sh = static_cast<int32_t>(1 + random() % 12);
    const auto dw = static_cast<int32_t>(1 + random() % 40);
    const auto dh = static_cast<int32_t>(1 + random() % 25);
    GuardedImage source(sw, sh);
    GuardedImage destination(dw, dh);
    FillTexture(source);
    ScaleImage(source.image, destination.image);
    for (int32_t y = 0; y < dh; ++y) {
      for (int32_t x = 0; x < dw; ++x) {
        ASSERT_EQ(destination.At(x, y), Texel(static_cast<int32_t>(SampleOf(x, sw, dw)),
                                              static_cast<int32_t>(SampleOf(y, sh, dh))))
            << sw << " x " << sh << " to " << dw << " x " << dh << " at " << x << ", " << y;
      }
    }
    ASSERT_TRUE(destination.GuardsIntact());
  }
}

TEST(ScaleImage, WorkedColumnChoices) {
  struct Case {
    int32_t from, to;
    std::vector<int32_t> columns;
  };
  const Case cases[] = {
      {4, 8, {0, 0, 0, 1, 1, 2, 2, 3}},  // fraction 32767: the first column three times
      {4, 2, {0, 2}},
      {6, 3, {0, 2, 4}},
      {5, 5, {0, 1, 2, 3, 4}},  // same size: a copy
  };
  for (const Case& c : cases) {
    GuardedImage source(c.from, 2);
    GuardedImage destination(c.to, 2);
    FillTexture(source);
    ScaleImage(source.image, destination.image);
    // Row 1 is compared rather than row 0, so the column steps must start afresh on the second
    // row. Both heights are 2, which makes the row ratio 1 and leads row 1 to texel row 1.
    for (int32_t x = 0; x < c.to; ++x) {
      EXPECT_EQ(destination.At(x, 1), Texel(c.columns[x], 1)) << c.from << " to " << c.to;
    }
  }
}

// An empty source has no texel to read, and an empty destination would put a zero width under the
// step ratio. Both must be turned away before any sampling.
TEST(ScaleImage, AnEmptyImageOnEitherSideDrawsNothing) {
  GuardedImage empty(0, 4);
  GuardedImage full(4, 4);
  FillBackground(full);
  ScaleImage(empty.image, full.image);
  ScaleImage(full.image, empty.image);
  EXPECT_EQ(full.Pixels(), std::vector<uint16_t>(16, kBackground));
  EXPECT_TRUE(empty.GuardsIntact());
}

TEST(RotateImage180, TurnsThePictureAndTwiceGivesItBack) {
  GuardedImage source(5, 3);
  GuardedImage turned(5, 3);
  GuardedImage back(5, 3);
  FillTexture(source);
  RotateImage180(source.image, turned.image);
  for (int32_t y = 0; y < 3; ++y) {
    // Corner (0, 0) receives texel (4, 2), while the middle pixel (2, 1) maps to itself.
    for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(turned.At(x, y), Texel(4 - x, 2 - y));
  }
  RotateImage180(turned.image, back.image);
  EXPECT_EQ(back.Pixels(), source.Pixels());
}

TEST(RotateImage180, ADestinationSmallerThanTheSourceIsLeftAlone) {
  GuardedImage source(5, 3);
  // It has 24 pixels against the source's 15, so comparing areas would let it through; the width
  // of 4 against 5 has to be what stops the turn.
  GuardedImage narrow(4, 6);
  FillTexture(source);
  FillBackground(narrow);
  RotateImage180(source.image, narrow.image);
  EXPECT_EQ(narrow.Pixels(), std::vector<uint16_t>(24, kBackground));
  EXPECT_TRUE(narrow.GuardsIntact());
}

// Holds a 16 x 16 texture and a destination with room for the turned squares. Googletest builds a
// new fixture for each test, so a test may repaint the texture without affecting the others.
class DrawRotatedTest : public ::testing::Test {
 protected:
  DrawRotatedTest() : texture_(16, 16), destination_(200, 200) {
    FillTexture(texture_);
    FillBackground(destination_);
  }
  // Clears the destination first, so calls do not build on each other, and returns a copy of the
  // pixels. Two results can therefore be compared in one expression, while the member still holds
  // the latest picture for At and PaintedCount.
  std::vector<uint16_t> Draw(int32_t cx, int32_t cy, int32_t size, int32_t angle) {
    FillBackground(destination_);
    DrawRotated(texture_.image, destination_.image, cx, cy, size, angle);
    EXPECT_TRUE(destination_.GuardsIntact());
    return destination_.Pixels();
  }
  int PaintedCount() const {
    int count = 0;
    for (uint16_t p : destination_.Pixels()) count += p != kBackground;
    return count;
  }

  GuardedImage texture_;
  GuardedImage destination_;
};

TEST_F(DrawRotatedTest, AtAngleZeroTheTextureLandsUnturnedOneNarrowerThanTheSize) {
  Draw(100, 100, 16, 0);
  // Size 16 gives 15 points per edge, from 93 to 107 around the centre 100. The texel step is (16
  // - 1) / 15 = 1, so the texture's last row and column are not reached.
  for (int32_t j = 0; j < 15; ++j) {
    for (int32_t i = 0; i < 15; ++i) {
      ASSERT_EQ(destination_.At(93 + i, 93 + j), Texel(i, j)) << i << ", " << j;
    }
  }
  EXPECT_EQ(PaintedCount(), 15 * 15);
}

TEST_F(DrawRotatedTest, TexelStepsCarryTheColumnFractionFromRowToRow) {
  // An 8 x 8 texture over 15-point edges: both ratios are 7 / 15, whole step 0 and fraction
  // 30583. The column accumulator is never reset, so row j starts with the carries that the
  // j * 15 additions before it left behind.
  GuardedImage texture(8, 8);
  FillTexture(texture);
  FillBackground(destination_);
  DrawRotated(texture.image, destination_.image, 100, 100, 16, 0);
  const int64_t fraction = static_cast<int64_t>(7.0 / 15.0 * 65535.0);
  // The exact product is 7 * 4369 = 30583, a whole number, so a tiny rounding error in the doubles
  // could truncate it to 30582. This check keeps the expectations below from resting on such a
  // slip.
  ASSERT_EQ(fraction, 30583);
  for (int64_t j = 0; j < 15; ++j) {
    // Carries made in earlier rows are subtracted, but the remainder they leave stays. Row 0 first
    // reaches texel column 1 at i = 3, since 3 * 30583 = 91749. Before row 1 the sum is 458745,
    // which is 6 carries and a remainder of 65529, so there one more addition already moves to
    // column 1.
    const int64_t before = j * 15 * fraction / 65536;
    for (int64_t i = 0; i < 15; ++i) {
      const int64_t u = (j * 15 + i) * fraction / 65536 - before;
      const int64_t v = j * fraction / 65536;
      ASSERT_EQ(destination_.At(static_cast<int32_t>(93 + i), static_cast<int32_t>(93 + j)),
                Texel(static_cast<int32_t>(u), static_cast<int32_t>(v)))
          << i << ", " << j;
    }
  }
}

TEST_F(DrawRotatedTest, FullTurnsAndNegativeAnglesGiveTheSamePicture) {
  // Whole turns must vanish exactly, not just nearly: -90 and 270 are one turn apart, as are -323
  // and 37, and 37 + 3 * 360 is three turns on. C++ remainders keep the sign, so -90 % 360 is
  // still -90 and needs bringing into range.
  EXPECT_EQ(Draw(100, 100, 16, 0), Draw(100, 100, 16, 360));
  EXPECT_EQ(Draw(100, 100, 16, -90), Draw(100, 100, 16, 270));
  EXPECT_EQ(Draw(100, 100, 40, 37), Draw(100, 100, 40, 37 + 3 * 360));
  EXPECT_EQ(Draw(100, 100, 40, -323), Draw(100, 100, 40, 37));
}

TEST_F(DrawRotatedTest, SizeTwoOrThreeDrawsOnePixelAtTheCentre) {
  for (int32_t size : {2, 3}) {
    Draw(60, 70, size, 0);
    // The count proves that a single pixel was painted, and the check after it proves where.
    EXPECT_EQ(PaintedCount(), 1) << size;
    EXPECT_NE(destination_.At(60, 70), kBackground) << size;
  }
  Draw(60, 70, 33, 0);
  EXPECT_EQ(PaintedCount(), 33 * 33);  // an odd size gives size points per edge
}

TEST_F(DrawRotatedTest, TheTurnedSquareHasNoHoles) {
  // A filled convex shape meets every row and every column of the destination in one run.
  for (int32_t angle = 0; angle < 360; angle += 7) {
    Draw(100, 100, 41, angle);
    for (int32_t line = 0; line < 200; ++line) {
      int rowRuns = 0;
      int columnRuns = 0;
      for (int32_t k = 0; k < 200; ++k) {
        const bool inRow = destination_.At(k, line) != kBackground;
        const bool inColumn = destination_.At(line, k) != kBackground;
        // Counts the starts of runs: a painted pixel whose predecessor is background. A hole
        // inside the square would split a line into two runs, while a line that misses the square
        // has none. Testing k == 0 first avoids reading before the image.
        rowRuns += inRow && (k == 0 || destination_.At(k - 1, line) == kBackground);
        columnRuns += inColumn && (k == 0 || destination_.At(line, k - 1) == kBackground);
      }
      ASSERT_LE(rowRuns, 1) << "angle " << angle << " row " << line;
      ASSERT_LE(columnRuns, 1) << "angle " << angle << " column " << line;
    }
  }
}

TEST_F(DrawRotatedTest, KeyTexelsLeaveTheDestinationAlone) {
  for (int32_t v = 0; v < 16; ++v) {
    // Black is also the key passed as the last argument below, so texel columns 0 to 7 must not be
    // painted. At this size and angle column i lands at 93 + i, which puts the border between 100
    // and 101.
    for (int32_t u = 0; u < 8; ++u) texture_.At(u, v) = 0;  // the left half is black
  }
  DrawRotatedKey(texture_.image, destination_.image, 100, 100, 16, 0, 0);
  for (int32_t j = 0; j < 15; ++j) {
    for (int32_t i = 0; i < 15; ++i) {
      EXPECT_EQ(destination_.At(93 + i, 93 + j), i < 8 ? kBackground : Texel(i, j));
    }
  }
}

TEST_F(DrawRotatedTest, ASquareAcrossTheBordersIsDrawnOnlyInside) {
  // The same square drawn on a large image, cropped, equals it drawn on a small one.
  std::mt19937 random(3);
  for (int round = 0; round < 80; ++round) {
    const auto size = static_cast<int32_t>(2 + random() % 40);
    const auto angle = static_cast<int32_t>(random() % 720) - 360;
    const auto cx = static_cast<int32_t>(random() % 50) - 10;
    const auto cy = static_cast<int32_t>(random() % 40) - 10;
    // Moves the centre to between 50 and 99 across and 50 and 89 down. The largest size, 41,
    // reaches about 29 pixels from its centre to a corner, so the square on the large image is
    // never clipped and can serve as the reference.
    constexpr int32_t kOffset = 60;
    const std::vector<uint16_t> large = Draw(cx + kOffset, cy + kOffset, size, angle);
    GuardedImage small(30, 20);
    FillBackground(small);
    DrawRotated(texture_.image, small.image, cx, cy, size, angle);
    ASSERT_TRUE(small.GuardsIntact());
    for (int32_t y = 0; y < 20; ++y) {
      for (int32_t x = 0; x < 30; ++x) {
        ASSERT_EQ(small.At(x, y), large[(y + kOffset) * 200 + x + kOffset])
            << "size " << size << " angle " << angle << " centre " << cx << ", " << cy;
      }
    }
  }
  // Wholly outside, and centres at the ends of the 32-bit range.
  EXPECT_EQ(Draw(-500, 100, 30, 10), std::vector<uint16_t>(200 * 200, kBackground));
  // Adding a corner's offset to INT32_MAX does not fit in 32 bits, and a wrapped coordinate could
  // land back on the image.
  EXPECT_EQ(Draw(INT32_MAX, INT32_MIN, 30, 10), std::vector<uint16_t>(200 * 200, kBackground));
}

TEST(DrawRotated, AnEdgeOfMoreThan1024PointsDrawsNothing) {
  GuardedImage texture(4, 4);
  // Wide enough for 1029 points around 550, from 36 to 1064, so clipping plays no part and the
  // edge limit alone decides. The refused size is drawn first, while the centre is still
  // background.
  GuardedImage destination(1100, 1100);
  FillTexture(texture);
  FillBackground(destination);
  DrawRotated(texture.image, destination.image, 550, 550, 1030, 0);  // 1029 points per edge
  EXPECT_EQ(destination.At(550, 550), kBackground);
  DrawRotated(texture.image, destination.image, 550, 550, 1024, 0);  // 1023 points
  EXPECT_NE(destination.At(550, 550), kBackground);
  EXPECT_TRUE(destination.GuardsIntact());
}

TEST(LinePointCount, WorkedValues) {
  // Both ends count. With diagonal steps the longer distance decides, max(5, 2) + 1 = 6; with
  // straight steps the distances add up, 5 + 2 + 1 = 8. A line from a point to itself has one
  // point.
  EXPECT_EQ(LinePointCount8(0, 0, 5, 2), 6);
  EXPECT_EQ(LinePointCount4(0, 0, 5, 2), 8);
  EXPECT_EQ(LinePointCount8(3, -4, 3, -4), 1);
  EXPECT_EQ(LinePointCount4(3, -4, 3, -4), 1);
  EXPECT_EQ(LinePointCount8(7, 1, -2, 5), 10);
  EXPECT_EQ(LinePointCount4(7, 1, -2, 5), 14);
}

TEST(LinePointCount, CountsThePointsOfTheWalkTheRotationUses) {
  std::mt19937 random(17);
  for (int round = 0; round < 500; ++round) {
    const auto x1 = static_cast<int32_t>(random() % 41) - 20;
    const auto y1 = static_cast<int32_t>(random() % 41) - 20;
    const auto x2 = static_cast<int32_t>(random() % 41) - 20;
    const auto y2 = static_cast<int32_t>(random() % 41) - 20;
    for (bool four : {false, true}) {
      std::vector<std::pair<int32_t, int32_t>> points;
      auto visit = [&](int32_t x, int32_t y) { points.emplace_back(x, y); };
      // The step kind is a template argument and must be known at compile time, so the loop
      // variable can only choose between two calls.
      if (four) {
        WalkLine<true>(x1, y1, x2, y2, visit);
      } else {
        WalkLine<false>(x1, y1, x2, y2, visit);
      }
      const int32_t count =
          four ? LinePointCount4(x1, y1, x2, y2) : LinePointCount8(x1, y1, x2, y2);
      ASSERT_EQ(static_cast<int32_t>(points.size()), count);
      ASSERT_EQ(points.front(), std::make_pair(x1, y1));
      ASSERT_EQ(points.back(), std::make_pair(x2, y2));
      for (std::size_t i = 1; i < points.size(); ++i) {
        const int dx = std::abs(points[i].first - points[i - 1].first);
        const int dy = std::abs(points[i].second - points[i - 1].second);
        // Straight walks change one coordinate by 1 at each step; the others may change both.
        // Either condition also rejects a repeated point, for which both distances are 0.
        ASSERT_TRUE(four ? dx + dy == 1 : std::max(dx, dy) == 1)
            << x1 << "," << y1 << " to " << x2 << "," << y2 << " step " << i;
      }
    }
  }
}

}  // namespace
}  // namespace zolt
