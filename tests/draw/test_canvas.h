// A small image over memory the test owns, with helpers to read back what was drawn.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "core/image.h"

namespace zolt::test {

using Point = std::pair<int32_t, int32_t>;
using PointSet = std::set<Point>;

// An Image of exactly width x height pixels, all `background`; the memory is sized exactly,
// so the sanitizer build catches any write past either end.
class Canvas {
 public:
  Canvas(int32_t width, int32_t height, uint16_t background = 0)
      : background_(background),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background) {
    InitImageGeometry(image, width, height);
    image.pixels = pixels_.data();
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  uint16_t At(int32_t x, int32_t y) const {
    return pixels_[static_cast<std::size_t>(y) * image.width + x];
  }
  // Every pixel that no longer holds the background colour.
  PointSet Painted() const {
    PointSet points;
    for (int32_t y = 0; y < image.height; ++y) {
      for (int32_t x = 0; x < image.width; ++x) {
        if (At(x, y) != background_) points.insert({x, y});
      }
    }
    return points;
  }
  const std::vector<uint16_t>& Pixels() const { return pixels_; }

  Image image;

 private:
  uint16_t background_;
  std::vector<uint16_t> pixels_;
};

// The points of `points` that fall inside a width x height area whose top-left lies at
// (left, top) of their coordinate system, moved so that (left, top) becomes (0, 0).
inline PointSet Crop(const PointSet& points, int32_t left, int32_t top, int32_t width,
                     int32_t height) {
  PointSet cropped;
  for (const auto& [x, y] : points) {
    const int32_t cx = x - left;
    const int32_t cy = y - top;
    if (cx >= 0 && cy >= 0 && cx < width && cy < height) cropped.insert({cx, cy});
  }
  return cropped;
}

}  // namespace zolt::test
