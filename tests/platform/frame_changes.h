// Random changes to an RGB565 frame, step by step, for the tests of what presentations send
// again: nothing, the whole frame, the corners and a single pixel, or a few rectangles
// anywhere (edges included) of sides up to largestSide, in turn by step % 5.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace zolt::platform {

inline void ChangeFrame(std::mt19937& random, std::vector<uint16_t>& frame, int32_t width,
                        int32_t height, int step, int32_t largestSide = INT32_MAX) {
  const auto below = [&](int32_t n) {
    return std::uniform_int_distribution<int32_t>(0, n - 1)(random);
  };
  const auto paint = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t row = y; row < y + h; ++row) {
      for (int32_t column = x; column < x + w; ++column) {
        frame[static_cast<std::size_t>(row) * width + column] = static_cast<uint16_t>(random());
      }
    }
  };
  switch (step % 5) {
    case 0:  // nothing
      return;
    case 1:
      paint(0, 0, width, height);
      return;
    case 2:  // the corners and a single pixel
      paint(0, 0, 1, 1);
      paint(width - 1, height - 1, 1, 1);
      paint(below(width), below(height), 1, 1);
      return;
    default:
      for (int n = 0; n < 1 + below(6); ++n) {
        const int32_t x = below(width), y = below(height);
        paint(x, y, 1 + below(std::min(width - x, largestSide)),
              1 + below(std::min(height - y, largestSide)));
      }
  }
}

}  // namespace zolt::platform
