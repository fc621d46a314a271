#include "app/glyph_colour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/options.h"
#include "core/rgb565.h"
#include "images/pixel_rules.h"

namespace drizel {
namespace {

using namespace zolt::rgb565;

// A channel as a share of its full value, 0 to 1.
double ShareOf(int32_t level, int32_t maximum) {
  return static_cast<double>(level) / maximum;
}

// The share of the colour's strength that a re-tinted pixel of full brightness gets.
constexpr double kSheetStrength = 53.0 / 63.0;

TEST(RetintPixel, AGreyRampTakesTheHueAndKeepsItsBrightnessOrder) {
  for (const char* name : {"green", "amber", "blue", "red", "white", "cyan"}) {
    uint32_t rgb = 0;
    ASSERT_TRUE(ReadColour(name, rgb));
    const double wanted[3] = {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                              (rgb & 0xFF) / 255.0};
    double last = -1;
    for (int32_t step = 0; step <= kRedMax; ++step) {
      const uint16_t grey = Compose(step, step * 2 + (step > 0 ? 1 : 0), step);
      const uint16_t tinted = RetintPixel(grey, rgb);
      const double brightness = ShareOf(step, kRedMax) * kSheetStrength;
      const double got[3] = {ShareOf(Red(tinted), kRedMax), ShareOf(Green(tinted), kGreenMax),
                             ShareOf(Blue(tinted), kBlueMax)};
      SCOPED_TRACE(::testing::Message() << name << " step " << step);
      // Each channel is the colour's at the grey's brightness, to within one level.
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_NEAR(got[channel], wanted[channel] * brightness, 1.0 / kRedMax);
      }
      const double shown = std::max({got[0], got[1], got[2]});
      EXPECT_GE(shown, last);
      last = shown;
    }
    EXPECT_EQ(RetintPixel(0, rgb), 0) << name << ": black stays the key colour";
  }
}

TEST(RetintPixel, TheBrightestChannelSetsTheBrightness) {
  // The sheet's stroke (pale green) and its glow (dimmer pure green) keep their order in red.
  const uint16_t stroke = Compose(5, 63, 8);
  const uint16_t glow = Compose(0, 24, 0);
  EXPECT_EQ(RetintPixel(stroke, 0xFF0000), Compose(26, 0, 0));
  EXPECT_EQ(RetintPixel(glow, 0xFF0000), Compose(10, 0, 0));
  EXPECT_EQ(RetintPixel(Compose(31, 0, 0), 0x00FFFF), Compose(0, 53, 26));
}

// The hue of a screen pixel in degrees, from its channels widened to 8 bits.
double HueOf(uint16_t pixel) {
  const double r = Widen5(Red(pixel)), g = Widen6(Green(pixel)), b = Widen5(Blue(pixel));
  const double top = std::max({r, g, b}), range = top - std::min({r, g, b});
  if (range == 0) return 0;
  double hue = top == r ? (g - b) / range : top == g ? 2 + (b - r) / range : 4 + (r - g) / range;
  return std::fmod(hue * 60 + 360, 360);
}

double HueOf(uint32_t rgb) {
  return HueOf(Compose(static_cast<int32_t>(rgb >> 19), (rgb >> 10) & 63, (rgb >> 3) & 31));
}

double HueDistance(double a, double b) {
  const double d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// A glyph pixel drawn onto black, as the rain's blit draws it.
uint16_t Shaded(uint16_t pixel, const ShadeTint& tint) {
  return zolt::blit::TintRule::Apply(pixel, 0, {tint.red, tint.green, tint.blue});
}

// The shades that the rain gives its cells.
constexpr int32_t kRainShades[] = {35, 25, 15, 5, 0, -5, -10};

// Every sheet pixel (stroke, its inner edge, the glow) re-tinted.
constexpr uint16_t kSheetPixels[] = {Compose(5, 63, 8), Compose(3, 39, 5), Compose(0, 24, 0)};

TEST(ShadeTintInColour, EveryShadeOfAColourKeepsItsHue) {
  for (const uint32_t rgb : {0xFF2020u, 0xFF8000u, 0xFF0000u}) {
    const uint16_t stroke = RetintPixel(kSheetPixels[0], rgb);
    double lastShare = -1.0;
    for (const int32_t shade : kRainShades) {
      const uint16_t shown = Shaded(stroke, ShadeTintInColour(shade, rgb));
      SCOPED_TRACE(::testing::Message() << std::hex << rgb << std::dec << " shade " << shade);
      EXPECT_LE(HueDistance(HueOf(shown), HueOf(rgb)), 2.0);
      // Brighter with every step, and the brightest shade shows the colour itself.
      const double share = ShareOf(Red(shown), kRedMax);
      EXPECT_GT(share, lastShare);
      lastShare = share;
    }
    const auto level = [rgb](int shift, int32_t maximum) {
      return static_cast<int32_t>(std::lround(((rgb >> shift) & 0xFF) * maximum / 255.0));
    };
    EXPECT_EQ(Shaded(stroke, ShadeTintInColour(-10, rgb)),
              Compose(level(16, kRedMax), level(8, kGreenMax), level(0, kBlueMax)));
  }
}

TEST(ShadeTintInColour, WhiteStaysGreyAndPureRedStaysRedOverEveryShadeAndPixel) {
  for (const uint16_t pixel : kSheetPixels) {
    for (int32_t shade = kBrightestShade; shade <= kDarkestShade; ++shade) {
      const uint16_t grey =
          Shaded(RetintPixel(pixel, 0xFFFFFF), ShadeTintInColour(shade, 0xFFFFFF));
      const int r = Widen5(Red(grey)), g = Widen6(Green(grey)), b = Widen5(Blue(grey));
      EXPECT_LE(std::max({r, g, b}) - std::min({r, g, b}), 8) << pixel << " shade " << shade;
      const uint16_t red = Shaded(RetintPixel(pixel, 0xFF0000), ShadeTintInColour(shade, 0xFF0000));
      EXPECT_EQ(Green(red) | Blue(red), 0) << pixel << " shade " << shade;
    }
  }
  // The old shade that the colour's channels shared lifted white's middle cells to lilac.
  EXPECT_EQ(ShadeTintInColour(-10, 0xFFFFFF), (ShadeTint{-5, -10, -5}));
  EXPECT_EQ(ShadeTintInColour(25, 0xFFFFFF), (ShadeTint{12, 25, 12}));
}

}  // namespace
}  // namespace drizel
