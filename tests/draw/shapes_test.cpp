/*
 * Checks rectangle outlines, circles, discs and filled triangles by the exact set of pixels they
 * paint. Small shapes are compared with hand-written points. Clipping is checked by drawing the
 * same shape shifted into a larger area and cutting that to the image, and discs are checked
 * against the circle outline of the same radius, so a change to the outline also moves what the
 * disc test expects. Extreme coordinates and unusable step values are there to show that nothing
 * wraps into view and that every trace ends.
 */
#include "draw/shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "support/test_image.h"

namespace zolt {
namespace {

using test::Crop;
using test::GuardedImage;
using test::PointSet;

// Expects left <= right and top <= bottom, as the corners are not sorted here. The set drops
// repeated corners, and with left equal to right the result is a plain column.
PointSet RectOutline(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  PointSet points;
  for (int32_t x = left; x <= right; ++x) points.insert({{x, top}, {x, bottom}});
  for (int32_t y = top; y <= bottom; ++y) points.insert({{left, y}, {right, y}});
  return points;
}

TEST(DrawRectRGBClip, CornersInAnyOrderGiveTheSameOutline) {
  const int32_t corners[][4] = {{2, 5, 5, 8}, {5, 5, 2, 8}, {5, 8, 2, 5}, {2, 8, 5, 5}};
  for (const auto& c : corners) {
    GuardedImage canvas(10, 10);
    DrawRectRGBClip(canvas.image, c[0], c[1], c[2], c[3], 31, 0, 0);
    EXPECT_EQ(canvas.Painted(), RectOutline(2, 5, 5, 8));
    EXPECT_EQ(canvas.At(2, 5), 0xF800);
  }
  // Equal x values shrink the rectangle to a column, and y is given from bottom to top.
  GuardedImage line(10, 10);
  DrawRectRGBClip(line.image, 3, 7, 3, 1, 1, 1, 1);
  EXPECT_EQ(line.Painted(), RectOutline(3, 1, 3, 7));
}

TEST(DrawRectRGBClip, ClipsAtEveryBorder) {
  GuardedImage canvas(6, 5);
  // Only the right edge, x 3, crosses the image; the other three edges of this rectangle lie
  // outside it.
  DrawRectRGBClip(canvas.image, -2, -1, 3, 9, 1, 1, 1);
  DrawRectRGBClip(canvas.image, 4, 2, 100, 4, 1, 1, 1);
  // With an edge at INT_MAX, a loop that counted past its last pixel would overflow, so edges have
  // to be cut to the image before they are walked.
  DrawRectRGBClip(canvas.image, INT_MAX, INT_MAX, INT_MAX - 1, INT_MAX - 2, 1, 1, 1);
  DrawRectRGBClip(canvas.image, INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 2, 1, 1, 1);
  EXPECT_EQ(canvas.Painted(), Crop(
                                  [] {
                                    // The expected points are built at full size and cropped
                                    // afterwards, so the expectation does not depend on the
                                    // clipping under test.
                                    PointSet all = RectOutline(-2, -1, 3, 9);
                                    all.merge(RectOutline(4, 2, 100, 4));
                                    return all;
                                  }(),
                                  0, 0, 6, 5));
}

TEST(DrawCircleRGBClip, SmallRadii) {
  GuardedImage canvas(9, 9);
  DrawCircleRGBClip(canvas.image, 4, 4, 1, 0, 0, 31);
  EXPECT_EQ(canvas.Painted(), (PointSet{{4, 3}, {4, 5}, {3, 4}, {5, 4}}));
  GuardedImage centre(9, 9);
  // Radius 0 still paints the centre, unlike FillCircle, which paints nothing for it; a negative
  // radius paints nothing.
  DrawCircleRGBClip(centre.image, 4, 4, 0, 0, 0, 31);
  EXPECT_EQ(centre.Painted(), (PointSet{{4, 4}}));
  GuardedImage none(9, 9);
  DrawCircleRGBClip(none.image, 4, 4, -1, 0, 0, 31);
  EXPECT_TRUE(none.Painted().empty());
}

TEST(DrawCircleRGBClip, RadiusThreeOutline) {
  GuardedImage canvas(9, 9);
  DrawCircleRGBClip(canvas.image, 4, 4, 3, 0, 0, 31);
  // Octant points (0, 3), (1, 3), (2, 2) mirrored eight ways.
  const PointSet expected = {{4, 1}, {4, 7}, {1, 4}, {7, 4}, {5, 1}, {3, 1}, {5, 7}, {3, 7},
                             {1, 3}, {1, 5}, {7, 3}, {7, 5}, {6, 2}, {2, 2}, {6, 6}, {2, 6}};
  // The three octant points give 4, 8 and 4 distinct pixels, 16 in all, because points on an axis
  // or a diagonal mirror onto each other.
  EXPECT_EQ(canvas.Painted(), expected);
}

TEST(DrawCircleRGBClip, ClippedCircleIsTheWholeCircleCut) {
  constexpr int32_t kMargin = 30;
  // The circle with radius 20 surrounds the 8 by 6 image without touching it, and the one centred
  // on row 12 reaches only the bottom row, 12 - 7 = 5. The margin of 30 is wider than any of them
  // reaches past the image.
  const int32_t circles[][3] = {{0, 0, 5}, {7, 3, 9}, {-4, 2, 6}, {3, 12, 7}, {4, 4, 20}};
  for (const auto& c : circles) {
    SCOPED_TRACE(c[2]);
    test::ExpectClippedIsTheWholeCut(8, 6, kMargin, [&](const Image& image, int32_t m) {
      DrawCircleRGBClip(image, c[0] + m, c[1] + m, c[2], 1, 1, 1);
    });
  }
}

TEST(DrawCircleRGBClip, FarAwayCircleDoesNotWrapIntoView) {
  GuardedImage canvas(8, 8);
  // The right side would be at INT_MAX + 3, which does not fit in int32_t, so the centre plus an
  // offset needs care before it is compared with the border.
  DrawCircleRGBClip(canvas.image, INT_MAX, 3, 3, 1, 1, 1);
  DrawCircleRGBClip(canvas.image, 3, INT_MIN + 1, 2, 1, 1, 1);
  EXPECT_TRUE(canvas.Painted().empty());
}

// The canvas is 2 * radius + 3 wide, which leaves one free pixel on every side of the disc; a disc
// one pixel too large therefore changes the count.
std::size_t FilledCount(int32_t radius) {
  GuardedImage canvas(2 * radius + 3, 2 * radius + 3);
  FillCircle(canvas.image, radius + 1, radius + 1, radius, 0x07E0);
  return canvas.Painted().size();
}

TEST(FillCircle, DocumentedPixelCounts) {
  EXPECT_EQ(FilledCount(0), 0u);
  EXPECT_EQ(FilledCount(1), 3u);
  // For radius 2 the rows hold 3, 5, 5, 5 and 3 pixels. Radius 3 gives 3, 5, 7, 7, 7, 5 and 3,
  // which is 37.
  EXPECT_EQ(FilledCount(2), 21u);
  EXPECT_EQ(FilledCount(3), 37u);
  GuardedImage one(5, 5);
  // Radius 1 fills only the middle row, although its outline also has a pixel above and below.
  // That is why the row comparison with the outline starts at radius 2.
  FillCircle(one.image, 2, 2, 1, 1);
  EXPECT_EQ(one.Painted(), (PointSet{{1, 2}, {2, 2}, {3, 2}}));
}

// From radius 2 on, each row of the disc runs from the leftmost to the rightmost point of the
// outline on that row.
TEST(FillCircle, FillsBetweenTheOutlineOnEveryRow) {
  for (int32_t radius = 2; radius <= 40; ++radius) {
    // The disc fits this size exactly, from 0 to 2 * radius, so neither shape is clipped.
    const int32_t size = 2 * radius + 1;
    GuardedImage outline(size, size);
    DrawCircleRGBClip(outline.image, radius, radius, radius, 1, 1, 1);
    std::map<int32_t, std::pair<int32_t, int32_t>> extent;
    for (const auto& [x, y] : outline.Painted()) {
      // The first point of a row sets both ends to its x; later points only widen the pair.
      auto [it, added] = extent.try_emplace(y, x, x);
      it->second.first = std::min(it->second.first, x);
      it->second.second = std::max(it->second.second, x);
    }
    PointSet disc;
    for (const auto& [y, ends] : extent) {
      for (int32_t x = ends.first; x <= ends.second; ++x) disc.insert({x, y});
    }
    GuardedImage filled(size, size);
    FillCircle(filled.image, radius, radius, radius, 1);
    EXPECT_EQ(filled.Painted(), disc) << radius;
  }
}

TEST(DrawCircleStepRGBClip, RadiusFiveStepOne) {
  GuardedImage canvas(13, 13);
  DrawCircleStepRGBClip(canvas.image, 6, 6, 5, 1, 1, 1, 1.0);
  PointSet expected;
  // Each pair is the whole part of t and of the square root of 25 - t * t, for t from 5 down to 1.
  // For t = 2 the root of 21 is 4.58, giving 4. The trace ends before t = 0, so the pixels
  // straight above and below the centre are missing.
  const int32_t offsets[][2] = {{5, 0}, {4, 3}, {3, 4}, {2, 4}, {1, 4}};
  for (const auto& o : offsets) {
    for (int32_t sx : {-1, 1}) {
      for (int32_t sy : {-1, 1}) expected.insert({6 + sx * o[0], 6 + sy * o[1]});
    }
  }
  EXPECT_EQ(canvas.Painted(), expected);
}

TEST(DrawCircleStepRGBClip, FractionalStepReachesTheVerticalAxis) {
  GuardedImage canvas(13, 13);
  DrawCircleStepRGBClip(canvas.image, 6, 6, 2, 1, 1, 1, 0.75);  // t = 2, 1.25, 0.5
  // t = 2: b 2, a 0; t = 1.25: b 1, a 1; t = 0.5: b 0, a 1.
  EXPECT_EQ(canvas.Painted(),
            (PointSet{{8, 6}, {4, 6}, {7, 5}, {7, 7}, {5, 5}, {5, 7}, {6, 5}, {6, 7}}));
}

TEST(DrawCircleStepRGBClip, StepThatCannotEndTheTraceDrawsNothingOrStops) {
  GuardedImage canvas(13, 13);
  // NaN fails every ordered comparison, so a test for step <= 0 alone would let it through.
  for (double step : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    DrawCircleStepRGBClip(canvas.image, 6, 6, 5, 1, 1, 1, step);
  }
  EXPECT_TRUE(canvas.Painted().empty());
  // A step too small to lower t traces the first column once and returns.
  DrawCircleStepRGBClip(canvas.image, 6, 6, 5, 1, 1, 1, 1e-300);
  // 5 - 1e-300 rounds back to 5 in a double, so t cannot move and only the pixels of its first
  // value appear.
  EXPECT_EQ(canvas.Painted(), (PointSet{{11, 6}, {1, 6}}));
}

TEST(DrawCircleStepRGBClip, ClipsAtTheBorders) {
  GuardedImage canvas(4, 4);
  DrawCircleStepRGBClip(canvas.image, 0, 0, 3, 1, 1, 1, 1.0);
  // Its lowest possible row is -32768 + 32767 = -1, just above the image, so this large circle
  // adds nothing to the expected points.
  DrawCircleStepRGBClip(canvas.image, INT16_MAX, INT16_MIN, INT16_MAX, 1, 1, 1, 4096.0);
  // The centre is the image corner, so only the quarter with positive offsets is visible: t = 3, 2
  // and 1 give (3, 0), (2, 2) and (1, 2).
  EXPECT_EQ(canvas.Painted(), (PointSet{{3, 0}, {2, 2}, {1, 2}}));
}

// The array reference makes the compiler insist on exactly six values, three x, y pairs.
PointSet TrianglePixels(const int32_t (&v)[6], int32_t width = 8, int32_t height = 8) {
  GuardedImage canvas(width, height);
  FillTriangleClip(canvas.image, v[0], v[1], v[2], v[3], v[4], v[5], 0x1F);
  return canvas.Painted();
}

TEST(FillTriangleClip, RightTriangleRowsInEveryVertexOrder) {
  PointSet expected;
  for (int32_t y = 0; y <= 4; ++y) {
    // Rows shrink from 5 pixels to 1, with the slanted edge and its end pixels included.
    for (int32_t x = 0; x <= 4 - y; ++x) expected.insert({x, y});
  }
  // std::next_permutation visits all six orders only because it starts from the sorted one.
  int32_t order[3] = {0, 1, 2};
  const int32_t vertices[3][2] = {{0, 0}, {4, 0}, {0, 4}};
  do {
    const int32_t v[6] = {vertices[order[0]][0], vertices[order[0]][1], vertices[order[1]][0],
                          vertices[order[1]][1], vertices[order[2]][0], vertices[order[2]][1]};
    EXPECT_EQ(TrianglePixels(v), expected) << order[0] << order[1] << order[2];
  } while (std::next_permutation(order, order + 3));
}

TEST(FillTriangleClip, WorkedCases) {
  struct Case {
    int32_t v[6];
    PointSet expected;
  };
  // A triangle with no height paints nothing, yet one with no width paints its column. In the last
  // case the long edge is x = 2 + y and the upper short edge x = 2 - y, so row 1 runs from 1 to 3.
  // The lower edge moves 3 pixels a row, so row 3 runs from 3 to 5.
  const Case cases[] = {
      {{1, 3, 6, 3, 4, 3}, {}},                                // all on one row
      {{2, 2, 2, 2, 2, 2}, {}},                                // one point
      {{3, 1, 3, 1, 3, 4}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},  // a column of single pixels
      // Upper part rows 0..2 and lower part rows 2..4; row 2 from both with one extent.
      {{2, 0, 0, 2, 6, 4},
       {{2, 0},
        {1, 1},
        {2, 1},
        {3, 1},
        {0, 2},
        {1, 2},
        {2, 2},
        {3, 2},
        {4, 2},
        {3, 3},
        {4, 3},
        {5, 3},
        {6, 4}}},
  };
  for (const Case& c : cases) EXPECT_EQ(TrianglePixels(c.v), c.expected);
}

TEST(FillTriangleClip, ClippedTriangleIsTheWholeTriangleCut) {
  // The shift by 24 moves x from -24..32 to 0..56 and y from -24..30 to 0..54, so the reference
  // triangle has no negative vertex.
  constexpr int32_t kMargin = 24, kWidth = 9, kHeight = 7;
  std::mt19937 random(3);
  std::uniform_int_distribution<int32_t> x(-kMargin, kWidth + kMargin - 1);
  std::uniform_int_distribution<int32_t> y(-kMargin, kHeight + kMargin - 1);
  for (int i = 0; i < 200; ++i) {
    const int32_t v[6] = {x(random), y(random), x(random), y(random), x(random), y(random)};
    SCOPED_TRACE(::testing::Message() << v[0] << "," << v[1] << " " << v[2] << "," << v[3] << " "
                                      << v[4] << "," << v[5]);
    test::ExpectClippedIsTheWholeCut(kWidth, kHeight, kMargin, [&](const Image& image, int32_t m) {
      FillTriangleClip(image, v[0] + m, v[1] + m, v[2] + m, v[3] + m, v[4] + m, v[5] + m, 0x1F);
    });
  }
}

// Huge vertices wrap in the 32-bit products as documented, without C++ overflow (the sanitizer
// build checks that) and without writing outside the image.
TEST(FillTriangleClip, ExtremeVerticesStayDefinedAndInside) {
  // The distance from INT_MIN to INT_MAX is 2^32 - 1, too large for int32_t, so even the edge
  // differences wrap. No exact picture is expected.
  const int32_t cases[][6] = {
      {INT_MIN, INT_MIN, INT_MAX, 0, 0, INT_MAX},
      {INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX},
      {0, INT_MIN, -1, INT_MAX, 1, 0},
      {INT_MIN, 0, INT_MAX, 1, INT_MIN, 2},
  };
  for (const auto& v : cases) {
    GuardedImage canvas(8, 8);
    FillTriangleClip(canvas.image, v[0], v[1], v[2], v[3], v[4], v[5], 1);
    for (const auto& [px, py] : canvas.Painted()) EXPECT_TRUE(px >= 0 && px < 8 && py < 8);
  }
}

}  // namespace
}  // namespace zolt
