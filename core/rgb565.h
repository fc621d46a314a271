// Taking RGB565 pixels apart into their channels and putting them together again, for
// everything that works on channels: blits, colour operations, pixels, lines, text and the
// picture files.
#pragma once

#include <algorithm>
#include <cstdint>

namespace zolt {

// r * 2048 + g * 32 + b in 16 bits: the terms are added, so an oversized channel carries
// into the field above it (green 64 becomes red 1).
constexpr uint16_t PackRGB(uint16_t r, uint16_t g, uint16_t b) {
  return static_cast<uint16_t>((uint32_t{r} << 11) + (uint32_t{g} << 5) + b);
}

}  // namespace zolt

namespace zolt::rgb565 {

// Largest value of each channel.
constexpr int32_t kRedMax = 31;
constexpr int32_t kGreenMax = 63;
constexpr int32_t kBlueMax = 31;

// The red channel of a pixel, 0-31.
constexpr int32_t Red(uint16_t pixel) {
  return pixel >> 11;
}
// The green channel, 0-63.
constexpr int32_t Green(uint16_t pixel) {
  return (pixel >> 5) & 63;
}
// The blue channel, 0-31.
constexpr int32_t Blue(uint16_t pixel) {
  return pixel & 31;
}

// red * 2048 + green * 32 + blue. Each channel is masked to its own field first, so a value
// outside its range (only ever produced by amounts outside their stated range) wraps
// inside its channel and never spills into a neighbour.
constexpr uint16_t Compose(int32_t red, int32_t green, int32_t blue) {
  return static_cast<uint16_t>(((red & 31) << 11) | ((green & 63) << 5) | (blue & 31));
}

// A 5- or 6-bit channel widened to 8 bits by repeating its top bits below it, so that 0 stays
// 0 and the maximum becomes 255.
constexpr uint8_t Widen5(int32_t value) {
  return static_cast<uint8_t>((value << 3) | (value >> 2));
}
// Widen5 for a 6-bit channel (green).
constexpr uint8_t Widen6(int32_t value) {
  return static_cast<uint8_t>((value << 2) | (value >> 4));
}

// The value, or the channel's maximum when it lies above it.
constexpr int32_t CapAt(int32_t value, int32_t maximum) {
  return value > maximum ? maximum : value;
}
// The value, or 0 when it is negative.
constexpr int32_t NotBelowZero(int32_t value) {
  return value < 0 ? 0 : value;
}
// The value held to 0 and the channel's maximum.
constexpr int32_t ClampTo(int32_t value, int32_t maximum) {
  return std::clamp(value, 0, maximum);
}

// Adds non-negative deltas channel by channel, each sum capped at its channel's maximum.
constexpr uint16_t AddCapped(uint16_t pixel, int32_t dr, int32_t dg, int32_t db) {
  return Compose(CapAt(Red(pixel) + dr, kRedMax), CapAt(Green(pixel) + dg, kGreenMax),
                 CapAt(Blue(pixel) + db, kBlueMax));
}

// Adds signed deltas channel by channel, each sum clamped to 0 and its channel's maximum.
constexpr uint16_t AddClamped(uint16_t pixel, int32_t dr, int32_t dg, int32_t db) {
  return Compose(ClampTo(Red(pixel) + dr, kRedMax), ClampTo(Green(pixel) + dg, kGreenMax),
                 ClampTo(Blue(pixel) + db, kBlueMax));
}

}  // namespace zolt::rgb565
