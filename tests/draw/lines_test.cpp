/*
 * Checks line drawing by painting small canvases and comparing the painted coordinates with
 * hand-written points, with rules about a line's shape, or with another drawing of the same line.
 * The pixel helpers start from a fresh canvas on each call, and Walk records the visiting order
 * that a set of points loses. Clipped lines are judged against unclipped ones, so the unclipped
 * cases are the base for those. The screen test changes global geometry and has to put it back.
 */
#include "draw/lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

#include "draw/line_walk.h"
#include "draw/pixels.h"
#include "support/test_image.h"

namespace zolt {
namespace {

using test::GuardedImage;
using test::PointSet;

// Both ends must lie within 0 to 15, because DrawLineRGB is the unclipped variant and the canvas
// is 16 by 16.
PointSet LinePixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GuardedImage canvas(16, 16);
  DrawLineRGB(canvas.image, x1, y1, x2, y2, 31, 63, 31);
  return canvas.Painted();
}

PointSet Line4Pixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GuardedImage canvas(16, 16);
  DrawLineRGB4(canvas.image, x1, y1, x2, y2, 31, 63, 31);
  return canvas.Painted();
}

TEST(DrawLineRGB, WorkedExamples) {
  struct Case {
    int32_t x1, y1, x2, y2;
    PointSet expected;
  };
  // On an exact tie the walk keeps its current row, so direction matters. Between (0, 0) and (4,
  // 1) the ideal height at x 2 is 0.5: coming from the left that pixel stays on row 0, coming from
  // the right it stays on row 1. Between (0, 0) and (5, 2) the heights are 0.4, 0.8, 1.2 and 1.6,
  // with no tie, so both directions give one set.
  const Case cases[] = {
      {0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {5, 2, 0, 0, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      // The strict error test makes the pixel chosen depend on the direction.
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}},
      {4, 1, 0, 0, {{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {3, 3, 3, 3, {{3, 3}}},
      {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {3, 0, 0, 3, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}},
      {2, 5, 2, 1, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
      {0, 0, 1, 4, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {1, 4}}},  // y-major
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2);
    EXPECT_EQ(LinePixels(c.x1, c.y1, c.x2, c.y2), c.expected);
  }
}

// Keeps the points in callback order, so a point visited twice or out of turn shows up, which a
// PointSet would hide.
template <bool kFourConnected>
std::vector<test::Point> Walk(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  std::vector<test::Point> points;
  WalkLine<kFourConnected>(x1, y1, x2, y2, [&](int32_t x, int32_t y) { points.push_back({x, y}); });
  return points;
}

TEST(WalkLine, VisitsEachPointOnceFromStartToEnd) {
  using Path = std::vector<test::Point>;
  EXPECT_EQ(Walk<false>(4, 1, 0, 0), (Path{{4, 1}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}));
  EXPECT_EQ(Walk<false>(0, 0, 4, 1), (Path{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}}));
  EXPECT_EQ(Walk<false>(2, 2, 2, 2), (Path{{2, 2}}));
  // A diagonal move is split in two, the longer axis first: between (1, 0) and (2, 1) the walk
  // also visits (2, 0). Two such moves turn the 6 points of the 8-connected line into 8.
  EXPECT_EQ(Walk<true>(0, 0, 5, 2),
            (Path{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {5, 2}}));
  EXPECT_EQ(Walk<true>(0, 3, 0, 1), (Path{{0, 3}, {0, 2}, {0, 1}}));
}

TEST(DrawLineRGB, WritesTheChannelsAsOneColour) {
  GuardedImage canvas(3, 1);
  DrawLineRGB(canvas.image, 0, 0, 2, 0, 0, 64, 1);  // green 64 carries into red
  // Green 64 shifted by 5 is 0x0800, the lowest red bit, and blue adds 1.
  EXPECT_EQ(canvas.Pixels(), (std::vector<uint16_t>(3, 0x0801)));
}

TEST(DrawLineRGB4, WorkedExample) {
  EXPECT_EQ(Line4Pixels(0, 0, 5, 2),
            (PointSet{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {5, 2}}));
  EXPECT_EQ(Line4Pixels(4, 4, 4, 4), (PointSet{{4, 4}}));
}

// Also true for two equal points, so the caller separately checks that the points differ along the
// longer axis.
bool Touch8(const test::Point& a, const test::Point& b) {
  return std::abs(a.first - b.first) <= 1 && std::abs(a.second - b.second) <= 1;
}

// The pixel counts, both ends and the connectivity of both walks on random lines.
TEST(LineWalks, RandomLinesHaveTheDocumentedShape) {
  // The fixed seed makes a failing line come up again on the next run with the same standard
  // library.
  std::mt19937 random(7);
  std::uniform_int_distribution<int32_t> coordinate(0, 15);
  for (int i = 0; i < 400; ++i) {
    const int32_t x1 = coordinate(random), y1 = coordinate(random);
    const int32_t x2 = coordinate(random), y2 = coordinate(random);
    SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " to " << x2 << "," << y2);
    const int32_t dx = std::abs(x1 - x2), dy = std::abs(y1 - y2);

    const PointSet line8 = LinePixels(x1, y1, x2, y2);
    ASSERT_EQ(static_cast<int32_t>(line8.size()), 1 + std::max(dx, dy));
    EXPECT_TRUE(line8.count({x1, y1}) && line8.count({x2, y2}));

    const PointSet line4 = Line4Pixels(x1, y1, x2, y2);
    // Each step of the shorter axis costs one extra pixel. From (0, 0) to (5, 2) that is 1 + 5 + 2
    // = 8, against 1 + 5 = 6 for the 8-connected line.
    ASSERT_EQ(static_cast<int32_t>(line4.size()), 1 + std::max(dx, dy) + std::min(dx, dy));
    // std::includes relies on both sets iterating in sorted order.
    EXPECT_TRUE(std::includes(line4.begin(), line4.end(), line8.begin(), line8.end()));
    for (const auto& p : line4) {  // each pixel has an edge neighbour in the line
      // A line of one pixel has no neighbour to look for.
      if (line4.size() == 1) break;
      const bool joined =
          line4.count({p.first + 1, p.second}) || line4.count({p.first - 1, p.second}) ||
          line4.count({p.first, p.second + 1}) || line4.count({p.first, p.second - 1});
      EXPECT_TRUE(joined) << p.first << "," << p.second;
    }
    // One pixel per step of the longer axis, each next to the one before (8-connected).
    std::vector<test::Point> path(line8.begin(), line8.end());
    // When dx equals dy both axes move by one at each step, so either would serve; y is used.
    const bool xMajor = dx > dy;
    auto major = [&](const test::Point& p) { return xMajor ? p.first : p.second; };
    // The pairwise checks below need walking order, and the set's own order need not follow the
    // longer axis.
    std::sort(path.begin(), path.end(),
              [&](const test::Point& a, const test::Point& b) { return major(a) < major(b); });
    for (std::size_t k = 1; k < path.size(); ++k) {
      EXPECT_EQ(major(path[k]) - major(path[k - 1]), 1);
      EXPECT_TRUE(Touch8(path[k], path[k - 1]));
    }
  }
}

TEST(DrawLineClip, KeepsOnlyThePixelsInside) {
  GuardedImage canvas(12, 8);
  DrawLineClip(canvas.image, -10, 5, 10, 5, 1);
  PointSet expected;
  for (int32_t x = 0; x <= 10; ++x) expected.insert({x, 5});
  EXPECT_EQ(canvas.Painted(), expected);

  GuardedImage outside(12, 8);
  // The first line stays above the image, the second starts at x 12, the first column past the
  // right border, and the third runs along y 8, the first row below the image.
  DrawLineClip(outside.image, -5, -1, 20, -9, 1);
  DrawLineClip(outside.image, 12, 0, 30, 7, 1);
  DrawLineClip(outside.image, -3, 8, 14, 8, 1);
  EXPECT_TRUE(outside.Painted().empty());
}

// A clipped line is the unclipped line through a larger area, cut to the image: the same
// walk, whatever border it crosses.
TEST(DrawLineClip, MatchesTheUnclippedLineCutAtEveryBorder) {
  // Shifted by the margin of 20, x goes from -20..29 to 0..49 and y from -20..26 to 0..46, so the
  // unclipped drawing gets no negative coordinate.
  constexpr int32_t kMargin = 20, kWidth = 10, kHeight = 7;
  std::mt19937 random(11);
  std::uniform_int_distribution<int32_t> x(-kMargin, kWidth + kMargin - 1);
  std::uniform_int_distribution<int32_t> y(-kMargin, kHeight + kMargin - 1);
  for (int i = 0; i < 300; ++i) {
    const int32_t x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
    SCOPED_TRACE(::testing::Message() << x1 << "," << y1 << " to " << x2 << "," << y2);
    test::ExpectClippedIsTheWholeCut(
        kWidth, kHeight, kMargin,
        [&](const Image& image, int32_t m) {
          // Channels 0, 0, 1 pack to the colour 1 that the clipped call writes, so the two
          // pictures can be compared.
          DrawLineRGB(image, x1 + m, y1 + m, x2 + m, y2 + m, 0, 0, 1);
        },
        [&](const Image& image) { DrawLineClip(image, x1, y1, x2, y2, 1); });
  }
}

TEST(DrawLineClip, CoordinatesAtTheEndsOfTheRangeDoNotOverflow) {
  GuardedImage canvas(4, 4);
  // The end point is INT_MAX itself, so a walk that stepped once more after it would overflow a
  // signed integer.
  DrawLineClip(canvas.image, INT_MAX - 3, 0, INT_MAX, 3, 1);
  DrawLineClip(canvas.image, INT_MIN, 1, INT_MIN + 5, 2, 1);
  DrawLineClip(canvas.image, 0, INT_MIN, 2, INT_MIN + 4, 1);
  EXPECT_TRUE(canvas.Painted().empty());
}

TEST(DrawScreenLineClip, ClipsToTheScreenGeometry) {
  const int32_t savedWidth = screenWidth, savedHeight = screenHeight;
  SetScreenGeometry(6, 4);
  std::vector<uint16_t> memory(24, 0);
  DrawScreenLineClip(memory.data(), -2, 1, 8, 1, 9);
  DrawScreenLineClip(memory.data(), 2, -3, 2, 10, 9);
  // Restored before the comparison, so later tests find the earlier geometry whatever the result.
  SetScreenGeometry(savedWidth, savedHeight);
  std::vector<uint16_t> expected(24, 0);
  // The row fills indexes 6 to 11 and the column 2, 8, 14 and 20; they share index 8.
  for (int x = 0; x < 6; ++x) expected[6 + x] = 9;
  for (int y = 0; y < 4; ++y) expected[y * 6 + 2] = 9;
  EXPECT_EQ(memory, expected);
}

TEST(AddLine, SaturatesEveryPixelOfTheLine) {
  GuardedImage canvas(8, 4);
  PutPixel(canvas.image, 0, 0, 0x1234);
  PutPixel(canvas.image, 3, 1, 0xF800);
  // These deltas fill each channel from any starting value, so the two pixels coloured beforehand,
  // both on the line, must end at 0xFFFF as well.
  AddLine(canvas.image, 0, 0, 7, 3, 31, 63, 31);
  const PointSet line = LinePixels(0, 0, 7, 3);
  for (int32_t y = 0; y < 4; ++y) {
    for (int32_t x = 0; x < 8; ++x) {
      // Comparing two truth values catches both a line pixel left unsaturated and a pixel beside
      // the line that was changed.
      EXPECT_EQ(canvas.At(x, y) == 0xFFFF, line.count({x, y}) == 1) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace zolt
