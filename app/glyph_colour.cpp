#include "app/glyph_colour.h"

#include <algorithm>

#include "core/rgb565.h"

namespace drizel {

namespace {

constexpr int32_t kFull = 255;  // brightness and 8-bit colour channels run from 0 to this
// The strength, in shade steps, of a re-tinted pixel of full brightness.
constexpr int32_t kSheetStrength = kShadeSteps + kBrightestShade;

// A channel of `maximum` levels as a share of kFull, rounded down.
constexpr int32_t Share(int32_t level, int32_t maximum) {
  return level * kFull / maximum;
}

// The 8-bit colour channel at `brightness` and `strength` shade steps of kShadeSteps, in
// `maximum` levels, rounded to the nearest.
constexpr int32_t Level(int32_t channel, int32_t brightness, int32_t strength, int32_t maximum) {
  constexpr int32_t kScale = kFull * kFull * kShadeSteps;
  return (channel * brightness * strength * maximum + kScale / 2) / kScale;
}

int32_t Channel(uint32_t rgb, int shift) {
  return static_cast<int32_t>((rgb >> shift) & 0xFF);
}

// What the shade takes off a channel of `maximum` levels: the re-tinted sheet's brightest
// level less the colour's level at the shade's strength.
int8_t FactorOf(int32_t channel, int32_t shade, int32_t maximum) {
  const int32_t strength = std::max(kSheetStrength - shade, 0);
  return static_cast<int8_t>(Level(channel, kFull, kSheetStrength, maximum) -
                             Level(channel, kFull, strength, maximum));
}

}  // namespace

uint16_t RetintPixel(uint16_t pixel, uint32_t rgb) {
  using namespace zolt::rgb565;
  const int32_t brightness = std::max(
      {Share(Red(pixel), kRedMax), Share(Green(pixel), kGreenMax), Share(Blue(pixel), kBlueMax)});
  return Compose(Level(Channel(rgb, 16), brightness, kSheetStrength, kRedMax),
                 Level(Channel(rgb, 8), brightness, kSheetStrength, kGreenMax),
                 Level(Channel(rgb, 0), brightness, kSheetStrength, kBlueMax));
}

void RetintImage(const zolt::Image& image, uint32_t rgb) {
  if (image.pixels == nullptr) return;
  const int64_t count = int64_t{image.width} * image.height;
  for (int64_t i = 0; i < count; ++i) image.pixels[i] = RetintPixel(image.pixels[i], rgb);
}

ShadeTint ShadeTintInColour(int32_t shade, uint32_t rgb) {
  using namespace zolt::rgb565;
  return {FactorOf(Channel(rgb, 16), shade, kRedMax), FactorOf(Channel(rgb, 8), shade, kGreenMax),
          FactorOf(Channel(rgb, 0), shade, kBlueMax)};
}

}  // namespace drizel
