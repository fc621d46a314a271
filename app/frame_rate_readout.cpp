/*
 * Measures the frame rate over intervals of at least a second and paints it over the finished
 * frame. Count updates the rate that the caller passes to DrawFrameRate.
 */
#include "app/frame_rate_readout.h"

#include <algorithm>
#include <cmath>

#include "zolt.h"

namespace drizel {

constexpr uint32_t kMeasuredMilliseconds = 1000;
constexpr int32_t kFaceWidth = 8;
constexpr int32_t kFaceHeight = 16;

void FrameRateMeter::Count(uint32_t milliseconds) {
  // The first frame only opens the interval and is not counted.
  if (!started_) {
    started_ = true;
    since_ = milliseconds;
    return;
  }
  ++frames_;
  // Unsigned subtraction stays right when the millisecond counter wraps.
  const uint32_t elapsed = milliseconds - since_;
  if (elapsed < kMeasuredMilliseconds) return;
  // 26 frames in 1040 ms give 25.
  rate_ = static_cast<int32_t>(std::lround(frames_ * 1000.0 / elapsed));
  frames_ = 0;
  since_ = milliseconds;
}

std::string FrameRateText(int32_t rate) {
  return std::to_string(rate) + " fps";
}

void DrawFrameRate(const zolt::Image& frame, int32_t rate, uint32_t rgb) {
  if (rate < 0) return;
  const std::string text = FrameRateText(rate);
  const int32_t scale = std::max<int32_t>(zolt::textScale, 1);
  // At scale 1, "25 fps" needs 4 + 6 * 8 = 52 pixels.
  const int32_t right = std::min<int32_t>(
      frame.width, kReadoutMargin * 2 + static_cast<int32_t>(text.size()) * kFaceWidth * scale);
  const int32_t bottom = std::min<int32_t>(frame.height, kReadoutMargin * 2 + kFaceHeight * scale);
  for (int32_t y = 0; y < bottom; ++y) {
    std::fill_n(frame.pixels + int64_t{y} * frame.width, right, uint16_t{0});
  }
  zolt::DrawText8x16(frame, kReadoutMargin, kReadoutMargin, (rgb >> 16 & 0xFF) >> 3,
                     (rgb >> 8 & 0xFF) >> 2, (rgb & 0xFF) >> 3, text);
}

}  // namespace drizel
