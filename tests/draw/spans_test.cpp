/*
 * Checks horizontal and vertical spans, plain and saturating, against rows and columns of expected
 * points. The plain spans take two end coordinates in either order, while AddHSpan takes a start
 * and a pixel count, so the empty cases differ: equal ends for the former, a count of zero or less
 * for the latter.
 */
#include "draw/spans.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_image.h"

namespace zolt {
namespace {

using test::GuardedImage;
using test::PointSet;

// Both ends are included, and first must not be greater than last, or the result is empty.
PointSet Row(int32_t first, int32_t last, int32_t y) {
  PointSet points;
  for (int32_t x = first; x <= last; ++x) points.insert({x, y});
  return points;
}

PointSet Column(int32_t x, int32_t first, int32_t last) {
  PointSet points;
  for (int32_t y = first; y <= last; ++y) points.insert({x, y});
  return points;
}

// Ends in either order, both included; equal ends are an empty span. Odd and even counts
// from odd and even starts check the paired stores and the odd pixel at the end.
TEST(DrawHSpan, FillsFromEndToEnd) {
  struct Case {
    int32_t xa, xb;
    PointSet expected;
  };
  // Counting pixels, 0 to 8 is nine from an even start, 1 to 8 eight from an odd one, 1 to 7 seven
  // from an odd one, and 0 to 1 a single pair.
  const Case cases[] = {
      {4, 4, {}},           {7, 3, Row(3, 7, 1)}, {3, 7, Row(3, 7, 1)}, {3, 4, Row(3, 4, 1)},
      {0, 8, Row(0, 8, 1)}, {1, 8, Row(1, 8, 1)}, {1, 7, Row(1, 7, 1)}, {0, 1, Row(0, 1, 1)},
  };
  for (const Case& c : cases) {
    GuardedImage canvas(9, 3);
    DrawHSpan(canvas.image, c.xa, c.xb, 1, 0xBEEF);
    EXPECT_EQ(canvas.Painted(), c.expected) << c.xa << " to " << c.xb;
    for (const auto& [x, y] : c.expected) EXPECT_EQ(canvas.At(x, y), 0xBEEF);
  }
}

TEST(DrawHSpan, FillsTheLastPixelOfTheImageWithoutPassingIt) {
  GuardedImage canvas(5, 2);
  // Five pixels is an odd count, so a paired store for the last one would write index 10, just
  // past the image.
  DrawHSpan(canvas.image, 4, 0, 1, 0x00FF);  // ends on the last word of the memory
  EXPECT_EQ(canvas.Painted(), Row(0, 4, 1));
}

TEST(DrawVSpan, FillsDownTheColumn) {
  struct Case {
    int32_t ya, yb;
    PointSet expected;
  };
  const Case cases[] = {
      {2, 2, {}}, {5, 1, Column(2, 1, 5)}, {1, 5, Column(2, 1, 5)}, {0, 1, Column(2, 0, 1)}};
  for (const Case& c : cases) {
    GuardedImage canvas(4, 6);
    DrawVSpan(canvas.image, 2, c.ya, c.yb, 0x1111);
    EXPECT_EQ(canvas.Painted(), c.expected) << c.ya << " to " << c.yb;
  }
}

TEST(AddHSpan, AddsToCountPixelsWithSaturation) {
  GuardedImage canvas(6, 2, 0x0821);  // channels (1, 1, 1)
  AddHSpan(canvas.image, 1, 1, 4, 30, 1, 31);
  for (int32_t x = 0; x < 6; ++x) {
    const bool inSpan = x >= 1 && x <= 4;
    // Red 1 + 30 reaches 31 exactly, green becomes 2, and blue 1 + 31 stops at 31 with no carry
    // into green.
    EXPECT_EQ(canvas.At(x, 1), inSpan ? (31 << 11 | 2 << 5 | 31) : 0x0821) << x;
    EXPECT_EQ(canvas.At(x, 0), 0x0821);
  }
}

TEST(AddHSpan, CountOfZeroOrLessDrawsNothing) {
  GuardedImage canvas(3, 1);
  AddHSpan(canvas.image, 0, 0, 0, 31, 63, 31);
  AddHSpan(canvas.image, 0, 0, -5, 31, 63, 31);
  EXPECT_TRUE(canvas.Painted().empty());
}

}  // namespace
}  // namespace zolt
