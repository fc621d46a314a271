#include "images/colour_ops.h"

#include <algorithm>
#include <cstring>

#include "core/rgb565.h"

namespace zolt {
namespace {

using rgb565::Blue;
using rgb565::CapAt;
using rgb565::Compose;
using rgb565::Green;
using rgb565::kBlueMax;
using rgb565::kGreenMax;
using rgb565::kRedMax;
using rgb565::NotBelowZero;
using rgb565::Red;

constexpr bool kKeyed = true;
constexpr bool kNoKey = false;

struct ChannelAmounts {
  int32_t red;
  int32_t green;
  int32_t blue;
};

// The pixels an operation walks: byteSize div 2, none without memory.
int32_t PixelCount(const Image& image) {
  return image.pixels != nullptr && image.byteSize > 0 ? image.byteSize / 2 : 0;
}

// Gives every pixel (but those equal to the key, when keyed) the channels
// rule(channel, amount, channel maximum).
template <bool Keyed, class ChannelRule>
void AdjustChannels(const Image& image, ChannelAmounts amounts, uint16_t key, ChannelRule rule) {
  uint16_t* pixels = image.pixels;
  const int32_t count = PixelCount(image);
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t p = pixels[i];
    if (Keyed && p == key) continue;
    pixels[i] =
        Compose(rule(Red(p), amounts.red, kRedMax), rule(Green(p), amounts.green, kGreenMax),
                rule(Blue(p), amounts.blue, kBlueMax));
  }
}

constexpr int32_t Shift(int32_t channel, int32_t amount, int32_t maximum) {
  return rgb565::ClampTo(channel + amount, maximum);
}
constexpr int32_t Raise(int32_t channel, int32_t amount, int32_t maximum) {
  return CapAt(channel + amount, maximum);
}
constexpr int32_t Lower(int32_t channel, int32_t amount, int32_t) {
  return NotBelowZero(channel + amount);
}
constexpr int32_t LowerBySubtracting(int32_t channel, int32_t amount, int32_t) {
  return NotBelowZero(channel - amount);
}

// One channel moved toward its target by the step, stopping at the target.
constexpr int32_t StepToward(int32_t channel, int32_t target, int32_t step) {
  if (channel < target) return std::min(channel + step, target);
  if (channel > target) return std::max(channel - step, target);
  return channel;
}

void StepPixelsToward(const Image& image, const Image& target, ChannelAmounts steps) {
  if (image.pixels == nullptr) return;
  uint16_t* pixels = image.pixels;
  const uint16_t* goal = target.pixels;
  const int32_t count = PixelCount(target);
  for (int32_t i = 0; i < count; ++i) {
    const uint16_t p = pixels[i];
    const uint16_t t = goal[i];
    pixels[i] =
        Compose(StepToward(Red(p), Red(t), steps.red), StepToward(Green(p), Green(t), steps.green),
                StepToward(Blue(p), Blue(t), steps.blue));
  }
}

}  // namespace

void StepImageToward(const Image& image, const Image& target) {
  // Green has twice the levels of red and blue, so it moves twice as far per call.
  StepPixelsToward(image, target, {1, 2, 1});
}

void StepImageTowardBy(const Image& image, const Image& target, int8_t red, int8_t green,
                       int8_t blue) {
  StepPixelsToward(image, target, {red, green, blue});
}

void ShiftImageColours(const Image& image, int8_t red, int8_t green, int8_t blue) {
  AdjustChannels<kNoKey>(image, {red, green, blue}, 0, Shift);
}

void ShiftImageColoursKey(const Image& image, int8_t red, int8_t green, int8_t blue, uint16_t key) {
  AdjustChannels<kKeyed>(image, {red, green, blue}, key, Shift);
}

void RaiseImageColours(const Image& image, int8_t red, int8_t green, int8_t blue) {
  AdjustChannels<kNoKey>(image, {red, green, blue}, 0, Raise);
}

void RaiseImageColoursKey(const Image& image, int8_t red, int8_t green, int8_t blue, uint16_t key) {
  AdjustChannels<kKeyed>(image, {red, green, blue}, key, Raise);
}

void LowerImageColours(const Image& image, int8_t red, int8_t green, int8_t blue) {
  AdjustChannels<kNoKey>(image, {red, green, blue}, 0, Lower);
}

void LowerImageColoursKey(const Image& image, int8_t red, int8_t green, int8_t blue, uint16_t key) {
  AdjustChannels<kKeyed>(image, {red, green, blue}, key, LowerBySubtracting);
}

void CopyImage(const Image& source, const Image& destination) {
  const int32_t bytes = source.byteSize;
  if (bytes <= 0 || source.pixels == nullptr || destination.pixels == nullptr) return;
  // The library copy moves the block with the widest moves the processor has (16 or 32
  // bytes) and finishes the last few bytes singly, which is the group-and-remainder copy;
  // memmove rather than memcpy, so that blocks sharing memory are copied as they were.
  std::memmove(destination.pixels, source.pixels, static_cast<std::size_t>(bytes));
}

}  // namespace zolt
