#include "app/glyph_looks.h"

#include <gtest/gtest.h>

#include "core/rgb565.h"
#include "zolt.h"

namespace drizel {
namespace {

using zolt::rgb565::Compose;

// An atlas of 18 x 22 glyphs, each a square of `size` pixels in `colour` at (x, y), black
// elsewhere.
class GlyphLooksTest : public ::testing::Test {
 protected:
  void UseSquares(int32_t x, int32_t y, int32_t size, uint16_t colour) {
    for (auto& column : atlas_) {
      for (zolt::Image& glyph : column) {
        zolt::CreateImage(glyph, 18, 22, true);
        for (int32_t dy = 0; dy < size; ++dy) {
          for (int32_t dx = 0; dx < size; ++dx) zolt::PutPixel(glyph, x + dx, y + dy, colour);
        }
      }
    }
  }
  void TearDown() override {
    FreeGlyphPictures(atlas_);
    FreeGlyphPictures(made_);
    EXPECT_EQ(zolt::allocatedMemory, 0);
  }
  GlyphPictures atlas_;
  GlyphPictures made_;
};

TEST_F(GlyphLooksTest, HalvedGlyphsKeepSquaresWholeAtEitherPhase) {
  // A square at an odd row and column: blocks from there keep it one full pixel.
  UseSquares(5, 7, 2, Compose(20, 40, 10));
  HalveGlyphs(atlas_, made_);
  const zolt::Image& half = made_[3][8];
  ASSERT_EQ(half.width, 9);
  ASSERT_EQ(half.height, 11);
  int lit = 0;
  for (int32_t y = 0; y < half.height; ++y) {
    for (int32_t x = 0; x < half.width; ++x) lit += zolt::GetPixel(half, x, y) != 0;
  }
  EXPECT_EQ(lit, 1);
  EXPECT_EQ(zolt::GetPixel(half, 2, 3), Compose(20, 40, 10));
}

TEST_F(GlyphLooksTest, AHaloSurroundsTheGlyphInItsColourAndLeavesItsStrokes) {
  UseSquares(6, 8, 6, Compose(31, 0, 0));  // red
  MakeHalos(atlas_, made_);
  const zolt::Image& halo = made_[0][0];
  ASSERT_EQ(halo.width, 18 + 2 * kHaloMargin);
  ASSERT_EQ(halo.height, 22 + 2 * kHaloMargin);
  const int32_t x = 6 + kHaloMargin, y = 10 + kHaloMargin;  // the square's left edge
  EXPECT_EQ(zolt::GetPixel(halo, x, y), 0);                 // the stroke is the glyph's
  int32_t previous = 32;
  for (int32_t d = 1; d < kHaloMargin + 1; ++d) {  // dimmer away from the stroke, then black
    const uint16_t pixel = zolt::GetPixel(halo, x - d, y);
    EXPECT_EQ(zolt::rgb565::Green(pixel) + zolt::rgb565::Blue(pixel), 0) << d;
    EXPECT_LE(zolt::rgb565::Red(pixel), previous) << d;
    previous = zolt::rgb565::Red(pixel);
  }
  EXPECT_GT(zolt::rgb565::Red(zolt::GetPixel(halo, x - 1, y)), 3);
  EXPECT_EQ(zolt::GetPixel(halo, x - kHaloMargin, y), 0);
  EXPECT_EQ(zolt::GetPixel(halo, 0, 0), 0);
}

}  // namespace
}  // namespace drizel
