#include <gtest/gtest.h>

#include <algorithm>

#include "app/glyph_colour.h"
#include "app/options.h"
#include "core/rgb565.h"

namespace drizel {
namespace {

using namespace zolt::rgb565;

// A channel as a share of its full value, 0 to 1.
double ShareOf(int32_t level, int32_t maximum) {
  return static_cast<double>(level) / maximum;
}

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
      const double brightness = ShareOf(step, kRedMax);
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
  EXPECT_EQ(RetintPixel(stroke, 0xFF0000), Compose(31, 0, 0));
  EXPECT_EQ(RetintPixel(glow, 0xFF0000), Compose(12, 0, 0));
  EXPECT_EQ(RetintPixel(Compose(31, 0, 0), 0x00FFFF), Compose(0, 63, 31));
}

}  // namespace
}  // namespace drizel
