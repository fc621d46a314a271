// Images over memory a test owns, with guard words on both sides, random pixels, and the
// RGB565 packing the tests write their expected colours in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "core/image.h"

namespace zolt::test {

using Point = std::pair<int32_t, int32_t>;
using PointSet = std::set<Point>;

// An Image of width x height pixels, all `background`, with guard words on both sides: a
// write just outside the image fails the test when the image goes, one further out (and any
// read outside it) fails in the sanitizer build.
class GuardedImage {
 public:
  static constexpr std::size_t kGuardWords = 24;
  static constexpr uint16_t kGuardWord = 0xA5C3;

  GuardedImage(int32_t width, int32_t height, uint16_t background = 0)
      : background_(background),
        memory_(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 2 * kGuardWords,
            kGuardWord) {
    InitImageGeometry(image, width, height);
    image.pixels = memory_.data() + kGuardWords;
    Fill(background);
  }
  GuardedImage(const GuardedImage&) = delete;
  GuardedImage& operator=(const GuardedImage&) = delete;
  ~GuardedImage() { EXPECT_TRUE(GuardsIntact()) << "a write outside the image"; }

  uint16_t& At(int32_t x, int32_t y) { return image.pixels[Index(x, y)]; }
  uint16_t At(int32_t x, int32_t y) const { return image.pixels[Index(x, y)]; }
  std::vector<uint16_t> Pixels() const { return {image.pixels, image.pixels + PixelCount()}; }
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
  void Fill(uint16_t colour) { std::fill_n(image.pixels, PixelCount(), colour); }
  void SetPixels(const std::vector<uint16_t>& pixels) {
    std::copy(pixels.begin(), pixels.end(), image.pixels);
  }
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < kGuardWords; ++i) {
      if (memory_[i] != kGuardWord || memory_[memory_.size() - 1 - i] != kGuardWord) return false;
    }
    return true;
  }

  Image image;

 private:
  std::size_t Index(int32_t x, int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
           static_cast<std::size_t>(x);
  }
  std::size_t PixelCount() const {
    return static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  }

  uint16_t background_;
  std::vector<uint16_t> memory_;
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

// A drawing clipped to a width x height image is the whole drawing, made on an image with a
// margin all round, cut back to the image. drawWhole(image, margin) draws with every
// coordinate moved by the margin; drawClipped(image) draws the clipped form unmoved.
template <class DrawWhole, class DrawClipped>
void ExpectClippedIsTheWholeCut(int32_t width, int32_t height, int32_t margin, DrawWhole drawWhole,
                                DrawClipped drawClipped) {
  GuardedImage large(width + 2 * margin, height + 2 * margin);
  drawWhole(large.image, margin);
  GuardedImage clipped(width, height);
  drawClipped(clipped.image);
  EXPECT_EQ(clipped.Painted(), Crop(large.Painted(), margin, margin, width, height));
}

// The same where one operation draws both: it clips, and clips nothing on the larger image.
template <class Draw>
void ExpectClippedIsTheWholeCut(int32_t width, int32_t height, int32_t margin, Draw draw) {
  ExpectClippedIsTheWholeCut(width, height, margin, draw,
                             [&draw](const Image& image) { draw(image, 0); });
}

// Random pixels of which about a third are the key colour.
inline std::vector<uint16_t> RandomPixels(std::mt19937& random, std::size_t count, uint16_t key) {
  std::vector<uint16_t> pixels(count);
  for (uint16_t& p : pixels) {
    p = random() % 3 == 0 ? key : static_cast<uint16_t>(random());
  }
  return pixels;
}

inline void FillRandom(GuardedImage& image, std::mt19937& random, uint16_t key) {
  image.SetPixels(RandomPixels(random, image.Pixels().size(), key));
}

// A colour by its channels: red and blue 0..31, green 0..63.
struct Rgb {
  int r, g, b;
};

constexpr Rgb ToRgb(uint16_t p) {
  return {p >> 11, (p >> 5) & 63, p & 31};
}
// r * 2048 + g * 32 + b, written out here rather than taken from the library.
constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(r * 2048 + g * 32 + b);
}
constexpr uint16_t Rgb565(Rgb c) {
  return Rgb565(c.r, c.g, c.b);
}

}  // namespace zolt::test
