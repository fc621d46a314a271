#include "app/glyph_colour.h"

#include <algorithm>

#include "core/rgb565.h"

namespace drizel {

namespace {

constexpr int32_t kFull = 255;  // brightness and 8-bit colour channels run from 0 to this

// A channel of `maximum` levels as a share of kFull, rounded down.
constexpr int32_t Share(int32_t level, int32_t maximum) {
  return level * kFull / maximum;
}

// The 8-bit colour channel at `brightness`, in `maximum` levels, rounded to the nearest.
constexpr int32_t Level(int32_t channel, int32_t brightness, int32_t maximum) {
  return (channel * brightness * maximum + kFull * kFull / 2) / (kFull * kFull);
}

}  // namespace

uint16_t RetintPixel(uint16_t pixel, uint32_t rgb) {
  using namespace zolt::rgb565;
  const int32_t brightness = std::max(
      {Share(Red(pixel), kRedMax), Share(Green(pixel), kGreenMax), Share(Blue(pixel), kBlueMax)});
  const auto red = static_cast<int32_t>((rgb >> 16) & 0xFF);
  const auto green = static_cast<int32_t>((rgb >> 8) & 0xFF);
  const auto blue = static_cast<int32_t>(rgb & 0xFF);
  return Compose(Level(red, brightness, kRedMax), Level(green, brightness, kGreenMax),
                 Level(blue, brightness, kBlueMax));
}

void RetintImage(const zolt::Image& image, uint32_t rgb) {
  if (image.pixels == nullptr) return;
  const int64_t count = int64_t{image.width} * image.height;
  for (int64_t i = 0; i < count; ++i) image.pixels[i] = RetintPixel(image.pixels[i], rgb);
}

}  // namespace drizel
