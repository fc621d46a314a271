// The --fps readout: the frames per second of the last second, counted by the program itself
// and drawn in the frame's top-left corner with the library's 8x16 face.
#pragma once

#include <cstdint>
#include <string>

#include "core/image.h"

namespace drizel {

// Counts frames and gives the frames per second of the last whole second.
class FrameRateMeter {
 public:
  // Counts a frame shown at `milliseconds`. Once a second or more has passed since the last
  // measurement (or the first frame), the rate becomes the frames counted since then per
  // second, rounded to the nearest.
  void Count(uint32_t milliseconds);
  // The rate of the last second measured, or -1 before the first second has passed.
  int32_t Rate() const { return rate_; }

 private:
  bool started_ = false;
  uint32_t since_ = 0;
  uint32_t frames_ = 0;
  int32_t rate_ = -1;
};

// The readout's text: "25 fps".
std::string FrameRateText(int32_t rate);
// Where the text starts and the black box behind it ends, from the frame's top-left corner.
constexpr int32_t kReadoutMargin = 2;
// Draws the text of `rate` at (kReadoutMargin, kReadoutMargin) in the colour 0xRRGGBB on a
// black box kReadoutMargin wider all round, clipped to the frame; nothing for a rate of -1.
void DrawFrameRate(const zolt::Image& frame, int32_t rate, uint32_t rgb);

}  // namespace drizel
