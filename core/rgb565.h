// Taking RGB565 pixels apart into their channels and putting them together again, for
// everything that works on channels: blits, colour operations, pixels, lines and text.
#pragma once

#include <cstdint>

namespace zolt::rgb565 {

// Largest value of each channel.
constexpr int32_t kRedMax = 31;
constexpr int32_t kGreenMax = 63;
constexpr int32_t kBlueMax = 31;

constexpr int32_t Red(uint16_t pixel) {
  return pixel >> 11;
}
constexpr int32_t Green(uint16_t pixel) {
  return (pixel >> 5) & 63;
}
constexpr int32_t Blue(uint16_t pixel) {
  return pixel & 31;
}

// red * 2048 + green * 32 + blue. Each channel is masked to its own field first, so a value
// outside its range (only ever produced by amounts outside their stated range) wraps
// inside its channel and never spills into a neighbour.
constexpr uint16_t Compose(int32_t red, int32_t green, int32_t blue) {
  return static_cast<uint16_t>(((red & 31) << 11) | ((green & 63) << 5) | (blue & 31));
}

// The value, or the channel's maximum when it lies above it.
constexpr int32_t CapAt(int32_t value, int32_t maximum) {
  return value > maximum ? maximum : value;
}
// The value, or 0 when it is negative.
constexpr int32_t NotBelowZero(int32_t value) {
  return value < 0 ? 0 : value;
}

}  // namespace zolt::rgb565
