// Throughput of the drawing primitives in pixels per second: a line of 8x8 text, a filled
// circle of radius 100 and 1000 random clipped lines, each on a 640 x 480 image.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "zolt.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

struct Frame {
  Frame() : pixels(static_cast<std::size_t>(kWidth) * kHeight, 0) {
    zolt::InitImageGeometry(image, kWidth, kHeight);
    image.pixels = pixels.data();
  }
  int64_t Painted() const {
    return std::count_if(pixels.begin(), pixels.end(), [](uint16_t p) { return p != 0; });
  }
  std::vector<uint16_t> pixels;
  zolt::Image image;
};

void CountPixels(benchmark::State& state, int64_t perIteration) {
  state.counters["pixels_per_second"] = benchmark::Counter(
      static_cast<double>(perIteration) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

// Glyphs with about half of their bits set, the same on every run.
void FillFontTable() {
  std::mt19937 random(1);
  for (uint8_t& row : zolt::fontTable) row = static_cast<uint8_t>(random());
}

// 80 characters at scale 1: 80 cells of 8 x 8 pixels, each ink pixel a clipped write.
void BM_DrawText8x8(benchmark::State& state) {
  FillFontTable();
  std::string line;
  for (int i = 0; i < 80; ++i) line += static_cast<char>(' ' + i % 95);
  Frame frame;
  zolt::DrawText8x8(frame.image, 0, 100, 31, 63, 31, line);
  const int64_t ink = frame.Painted();
  for (auto _ : state) {
    zolt::DrawText8x8(frame.image, 0, 100, 31, 63, 31, line);
    benchmark::ClobberMemory();
  }
  CountPixels(state, ink);
  state.counters["cell_pixels_per_second"] = benchmark::Counter(
      80.0 * 64.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FillCircle(benchmark::State& state) {
  Frame frame;
  zolt::FillCircle(frame.image, 320, 240, 100, 0x07E0);
  const int64_t filled = frame.Painted();
  for (auto _ : state) {
    zolt::FillCircle(frame.image, 320, 240, 100, 0x07E0);
    benchmark::ClobberMemory();
  }
  CountPixels(state, filled);
}

// Ends anywhere within a margin of a tenth of the image around it, so that part of the
// lines is clipped; the count is of pixels visited, inside or not.
void BM_DrawLineClip(benchmark::State& state) {
  std::mt19937 random(2);
  std::uniform_int_distribution<int32_t> x(-kWidth / 10, kWidth + kWidth / 10 - 1);
  std::uniform_int_distribution<int32_t> y(-kHeight / 10, kHeight + kHeight / 10 - 1);
  struct Line {
    int32_t x1, y1, x2, y2;
  };
  std::vector<Line> lines(1000);
  int64_t visited = 0;
  for (Line& l : lines) {
    l = {x(random), y(random), x(random), y(random)};
    visited += 1 + std::max(std::abs(l.x1 - l.x2), std::abs(l.y1 - l.y2));
  }
  Frame frame;
  for (auto _ : state) {
    for (const Line& l : lines) zolt::DrawLineClip(frame.image, l.x1, l.y1, l.x2, l.y2, 0xFFFF);
    benchmark::ClobberMemory();
  }
  CountPixels(state, visited);
}

BENCHMARK(BM_DrawText8x8);
BENCHMARK(BM_FillCircle);
BENCHMARK(BM_DrawLineClip);

}  // namespace
