/*
 * Checks single-pixel writes, reads and saturating additions on RGB565 images, in plain and
 * clipped form. Each case sets up a tiny canvas, calls the function and reads back the word or the
 * set of painted points. Two kinds of channel arithmetic are kept apart: putting a colour adds the
 * channel terms and lets them carry, while adding to a pixel clamps each channel separately. The
 * screen functions take raw memory and depend on the global width and height, which the
 * ScreenPixels fixture sets before each of its tests and restores afterwards.
 */
#include "draw/pixels.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "support/test_image.h"

namespace zolt {
namespace {

using test::GuardedImage;
using test::PointSet;
using test::Rgb565;

TEST(PutPixelClip, WritesOnlyInsideAtEveryBorder) {
  struct Case {
    int32_t x, y;
  };
  // Covers one step past each border, two corners, and the extreme integers, where only one
  // coordinate is out of range.
  const Case outside[] = {{-1, 0}, {0, -1},      {5, 0},       {0, 3},       {-1, -1},
                          {5, 3},  {INT_MIN, 0}, {0, INT_MIN}, {INT_MAX, 1}, {1, INT_MAX}};
  GuardedImage canvas(5, 3);
  for (const Case& c : outside) {
    PutPixelClip(canvas.image, c.x, c.y, 0x1234);
    AddPixelClip(canvas.image, c.x, c.y, 1, 1, 1);
    AddPixelPackedClip(canvas.image, c.x, c.y, 0xFFFF);
    PutPixelRGBClip(canvas.image, c.x, c.y, 31, 63, 31);
  }
  EXPECT_TRUE(canvas.Painted().empty());

  // (4, 2) is the last column and row of a 5 by 3 image and (0, 0) the first, so a border check
  // that is one too strict fails here.
  PutPixelClip(canvas.image, 4, 2, 0x1234);
  PutPixelClip(canvas.image, 0, 0, 0x4321);
  EXPECT_EQ(canvas.At(4, 2), 0x1234);
  EXPECT_EQ(canvas.At(0, 0), 0x4321);
  EXPECT_EQ(canvas.Painted(), (PointSet{{0, 0}, {4, 2}}));
}

TEST(PutPixelClip, ImageWithoutPixelsOrAreaHasNoInside) {
  Image empty;  // 0 x 0: maxX and maxY are -1 once the geometry is set
  InitImageGeometry(empty, 0, 0);
  uint16_t word = 7;
  // With real memory attached, only the empty area can keep the write out. The word holds 7, so a
  // read that returned it would differ from the expected 0.
  empty.pixels = &word;
  PutPixelClip(empty, 0, 0, 1);
  EXPECT_EQ(GetPixelClip(empty, 0, 0), 0);
  EXPECT_EQ(word, 7);

  Image failed;  // geometry set, but no memory could be had
  // Here (1, 1) lies within the geometry, so the calls have to notice the absent pixel memory
  // instead.
  InitImageGeometry(failed, 4, 4);
  PutPixelClip(failed, 1, 1, 1);
  AddPixelClip(failed, 1, 1, 1, 1, 1);
  EXPECT_EQ(GetPixelClip(failed, 1, 1), 0);
}

TEST(GetPixelClip, ReadsInsideAndGivesZeroOutside) {
  // The background is not zero, so a 0 from outside cannot be mistaken for a pixel that was read.
  GuardedImage canvas(3, 2, 0xABCD);
  PutPixel(canvas.image, 2, 1, 0x0042);
  EXPECT_EQ(GetPixelClip(canvas.image, 2, 1), 0x0042);
  EXPECT_EQ(GetPixelClip(canvas.image, 0, 0), 0xABCD);
  EXPECT_EQ(GetPixelClip(canvas.image, -1, -1), 0);
  EXPECT_EQ(GetPixelClip(canvas.image, 3, 0), 0);
  EXPECT_EQ(GetPixelClip(canvas.image, 0, 2), 0);
}

TEST(PutPixel, AddressesRowByRow) {
  GuardedImage canvas(4, 3);
  PutPixel(canvas.image, 1, 2, 0x0F0F);
  // The index is y * width + x, here 2 * 4 + 1 = 9. Width and height differ, so swapped
  // coordinates would land elsewhere.
  EXPECT_EQ(canvas.Pixels()[2 * 4 + 1], 0x0F0F);
  EXPECT_EQ(GetPixel(canvas.image, 1, 2), 0x0F0F);
  EXPECT_EQ(canvas.Painted(), (PointSet{{1, 2}}));
}

TEST(PutPixelRGB, AddsTheChannelTermsSoOverflowCarries) {
  struct Case {
    uint16_t r, g, b, expected;
  };
  // The sum r * 2048 + g * 32 + b is kept to 16 bits. Blue 32 becomes green 1, and red 32 gives
  // 65536, which leaves 0. With 65535 in each channel the sum acts as -2081, which is 0xF7DF.
  const Case cases[] = {
      {31, 63, 31, 0xFFFF}, {0, 64, 0, 0x0800}, {1, 1, 1, 0x0821},
      {0, 0, 32, 0x0020},   {32, 0, 0, 0x0000}, {65535, 65535, 65535, 0xF7DF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.r << ", " << c.g << ", " << c.b);
    GuardedImage canvas(2, 2);
    PutPixelRGB(canvas.image, 1, 1, c.r, c.g, c.b);
    EXPECT_EQ(canvas.At(1, 1), c.expected);
    PutPixelRGBClip(canvas.image, 0, 0, c.r, c.g, c.b);
    EXPECT_EQ(canvas.At(0, 0), c.expected);
  }
}

TEST(GetPixelRGB, SplitsTheChannels) {
  struct Case {
    uint16_t pixel;
    uint8_t r, g, b;
  };
  const Case cases[] = {{0xFFFF, 31, 63, 31}, {0x0821, 1, 1, 1},  {0xF800, 31, 0, 0},
                        {0x07E0, 0, 63, 0},   {0x001F, 0, 0, 31}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    GuardedImage canvas(1, 1, c.pixel);
    // 99 is above the largest channel value, 63, so an output left unwritten is noticed.
    uint8_t r = 99, g = 99, b = 99;
    GetPixelRGB(canvas.image, 0, 0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.pixel;
    r = g = b = 99;
    GetPixelRGBClip(canvas.image, 0, 0, r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{c.r, c.g, c.b})) << c.pixel;
  }
}

TEST(GetPixelRGBClip, DeliversZerosOutside) {
  GuardedImage canvas(1, 1, 0xFFFF);
  // Starting from 9 shows that the outputs are really set to zero outside, not just left alone.
  uint8_t r = 9, g = 9, b = 9;
  GetPixelRGBClip(canvas.image, 1, 0, r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{0, 0, 0}));
}

TEST(AddPixel, SaturatesEachChannelOnItsOwn) {
  struct Case {
    uint16_t before;
    uint8_t dr;
    uint16_t dg;
    uint8_t db;
    uint16_t after;
  };
  // In the first row red 25 + 10 stops at 31, green 60 + 10 stops at 63, and blue 3 + 10 gives 13.
  // In the third, blue 31 + 1 would raise green to 1 if the sum could carry.
  const Case cases[] = {
      {Rgb565(25, 60, 3), 10, 10, 10, Rgb565(31, 63, 13)},
      {Rgb565(0, 0, 0), 31, 63, 31, 0xFFFF},
      {Rgb565(31, 0, 31), 1, 0, 1, Rgb565(31, 0, 31)},  // a full channel never carries
      {Rgb565(1, 2, 3), 0, 0, 0, Rgb565(1, 2, 3)},
  };
  for (const Case& c : cases) {
    GuardedImage canvas(2, 1, c.before);
    AddPixel(canvas.image, 0, 0, c.dr, c.dg, c.db);
    AddPixelClip(canvas.image, 1, 0, c.dr, c.dg, c.db);
    EXPECT_EQ(canvas.At(0, 0), c.after);
    EXPECT_EQ(canvas.At(1, 0), c.after);
  }
}

TEST(AddPixelPackedClip, TakesTheDeltasFromTheColourChannels) {
  GuardedImage canvas(3, 1);
  PutPixel(canvas.image, 0, 0, Rgb565(3, 63, 31));
  PutPixel(canvas.image, 1, 0, Rgb565(31, 5, 5));
  PutPixel(canvas.image, 2, 0, Rgb565(7, 7, 7));
  // 0x0800 is a delta of red 1 alone. It lifts red 3 to 4 and leaves red 31 as it is, with no wrap
  // to 0.
  AddPixelPackedClip(canvas.image, 0, 0, 0x0800);
  AddPixelPackedClip(canvas.image, 1, 0, 0x0800);
  AddPixelPackedClip(canvas.image, 2, 0, 0xFFFF);
  EXPECT_EQ(canvas.At(0, 0), Rgb565(4, 63, 31));
  EXPECT_EQ(canvas.At(1, 0), Rgb565(31, 5, 5));
  EXPECT_EQ(canvas.At(2, 0), 0xFFFF);
}

// Screen-geometry members read the global geometry; each test sets its own and puts the
// previous one back.
class ScreenPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old size must be saved before SetScreenGeometry replaces it, or TearDown would restore
    // the test's own 4 by 3.
    savedWidth_ = screenWidth;
    savedHeight_ = screenHeight;
    SetScreenGeometry(4, 3);
  }
  void TearDown() override { SetScreenGeometry(savedWidth_, savedHeight_); }

 private:
  int32_t savedWidth_ = 0;
  int32_t savedHeight_ = 0;
};

TEST_F(ScreenPixels, PutScreenPixelClipUsesTheScreenGeometry) {
  std::vector<uint16_t> memory(12, 0);
  // Without the width check this would land on index 4, the start of row 1, which is still inside
  // the memory.
  PutScreenPixelClip(memory.data(), 4, 0, 1);  // screenWidth: outside
  PutScreenPixelClip(memory.data(), 0, 3, 1);
  PutScreenPixelClip(memory.data(), -1, 0, 1);
  PutScreenPixelClip(memory.data(), 0, -1, 1);
  EXPECT_EQ(memory, std::vector<uint16_t>(12, 0));
  PutScreenPixelClip(memory.data(), 0, 1, 0x5555);  // byte offset screenWidth * 2
  PutScreenPixelClip(memory.data(), 3, 2, 0x6666);
  // Row 1 starts at index 1 * 4 = 4, and the last pixel is 2 * 4 + 3 = 11.
  EXPECT_EQ(memory[4], 0x5555);
  EXPECT_EQ(memory[11], 0x6666);
}

TEST_F(ScreenPixels, AddScreenPixelClampsAtBothEnds) {
  std::vector<uint16_t> memory(12, Rgb565(5, 60, 31));
  // The deltas are signed here: red 5 - 10 stops at 0, while green 60 - 10 and blue 31 - 10 give
  // 50 and 21.
  AddScreenPixel(memory.data(), 1, 1, -10, -10, -10);
  EXPECT_EQ(memory[5], Rgb565(0, 50, 21));
  // Red 5 + 30, green 60 + 10 and blue 31 + 1 all pass their maximum and stop there.
  AddScreenPixel(memory.data(), 3, 2, 30, 10, 1);
  EXPECT_EQ(memory[11], Rgb565(31, 63, 31));
  EXPECT_EQ(memory[0], Rgb565(5, 60, 31));
}

}  // namespace
}  // namespace zolt
