// Images over memory the blit, colour and scaling tests own, random pixels, and the channel
// arithmetic the slow references are written in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "core/image.h"

namespace zolt::test {

// An Image of width x height pixels with guard words on both sides: a write outside the
// image shows up in the guards, and a read outside it in the sanitizer build.
class GuardedImage {
 public:
  static constexpr std::size_t kGuardWords = 24;
  static constexpr uint16_t kGuardWord = 0xA5C3;

  GuardedImage(int32_t width, int32_t height)
      : memory_(
            static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 2 * kGuardWords,
            kGuardWord) {
    InitImageGeometry(image, width, height);
    image.pixels = memory_.data() + kGuardWords;
  }
  GuardedImage(const GuardedImage&) = delete;
  GuardedImage& operator=(const GuardedImage&) = delete;

  uint16_t& At(int32_t x, int32_t y) {
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
  }
  std::vector<uint16_t> Pixels() const {
    return {image.pixels, image.pixels + static_cast<std::size_t>(image.width) * image.height};
  }
  void Fill(uint16_t colour) {
    std::fill_n(image.pixels, static_cast<std::size_t>(image.width) * image.height, colour);
  }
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
  std::vector<uint16_t> memory_;
};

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

struct Rgb {
  int r, g, b;
};

constexpr Rgb ToRgb(uint16_t p) {
  return {p >> 11, (p >> 5) & 63, p & 31};
}
constexpr uint16_t FromRgb(Rgb c) {
  return static_cast<uint16_t>(c.r * 2048 + c.g * 32 + c.b);
}

}  // namespace zolt::test
