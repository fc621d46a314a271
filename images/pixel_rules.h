// The pixel rules of the sprite blits: what one pixel read from one image does to the pixel
// it is written over. s is the pixel read, d the pixel under it; the result replaces d.
// These are the plain, portable forms; the vector paths compute the same values lane by lane.
#pragma once

#include <cstdint>

#include "core/rgb565.h"

namespace zolt::blit {

// The rules a blit can apply. Key is Copy with a key colour, so it has no rule of its own.
enum class BlitRule : uint8_t { kCopy, kTint, kHalf, kDim, kAdd };
constexpr int kBlitRuleCount = 5;

// Per-channel factors of Tint and Dim, in each channel's own units (1 is one of red's 32
// levels, one of green's 64).
struct BlitFactors {
  int8_t red = 0;
  int8_t green = 0;
  int8_t blue = 0;
};

struct CopyRule {
  static constexpr BlitRule kRule = BlitRule::kCopy;
  static constexpr uint16_t Apply(uint16_t s, uint16_t, BlitFactors) { return s; }
};

// cap(d + max(0, s - factor)): the sprite is darkened by the factor, then added. No upper
// bound before the add, so a negative factor can lift a channel past its maximum.
struct TintRule {
  static constexpr BlitRule kRule = BlitRule::kTint;
  static constexpr uint16_t Apply(uint16_t s, uint16_t d, BlitFactors f) {
    using namespace rgb565;
    return Compose(CapAt(Red(d) + NotBelowZero(Red(s) - f.red), kRedMax),
                   CapAt(Green(d) + NotBelowZero(Green(s) - f.green), kGreenMax),
                   CapAt(Blue(d) + NotBelowZero(Blue(s) - f.blue), kBlueMax));
  }
};

// (d + s) div 2 per channel, from s + d = 2 (s & d) + (s ^ d): the common bits count whole,
// the differing bits half. Masking the lowest bit of every channel (0xF7DE) before the shift
// keeps each channel's dropped half bit out of the channel below, and the sum never carries
// because it is at most the larger of the two channel values.
struct HalfRule {
  static constexpr BlitRule kRule = BlitRule::kHalf;
  static constexpr uint16_t Apply(uint16_t s, uint16_t d, BlitFactors) {
    return static_cast<uint16_t>((s & d) + (((s ^ d) & 0xF7DE) >> 1));
  }
};

// cap(max(0, d - factor) + s): the destination is lowered by the factor, then s is added.
struct DimRule {
  static constexpr BlitRule kRule = BlitRule::kDim;
  static constexpr uint16_t Apply(uint16_t s, uint16_t d, BlitFactors f) {
    using namespace rgb565;
    return Compose(CapAt(NotBelowZero(Red(d) - f.red) + Red(s), kRedMax),
                   CapAt(NotBelowZero(Green(d) - f.green) + Green(s), kGreenMax),
                   CapAt(NotBelowZero(Blue(d) - f.blue) + Blue(s), kBlueMax));
  }
};

// cap(d + s) per channel.
struct AddRule {
  static constexpr BlitRule kRule = BlitRule::kAdd;
  static constexpr uint16_t Apply(uint16_t s, uint16_t d, BlitFactors) {
    return rgb565::AddCapped(d, rgb565::Red(s), rgb565::Green(s), rgb565::Blue(s));
  }
};

}  // namespace zolt::blit
