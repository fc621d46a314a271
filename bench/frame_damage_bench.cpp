// What finding the changes of a frame costs (platform/frame_damage.h), beside memcmp of the
// two frames, the least that any comparison reads; and a frame of which a share of its 16 x 16
// tiles changed, scaled part by part as the presentation sends it, beside the same frame scaled
// whole. Frames of 640 x 480, as the rain's default run makes them, scaled bilinear to
// 1440 x 1080 (its destination on a 1920 x 1080 screen).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/frame_damage.h"
#include "platform/frame_scaler.h"

namespace {

using zolt::platform::FrameRect;

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;
constexpr std::ptrdiff_t kPitch = kWidth * 2;

// Two frames: the kept one, and the next with the given share (in per cent) of its 16 x 16
// tiles changed.
struct FramePair {
  explicit FramePair(int changedShare) : next(std::size_t{kWidth} * kHeight) {
    std::mt19937 random(11);
    for (uint16_t& pixel : next) pixel = static_cast<uint16_t>(random() % 3 == 0 ? random() : 0);
    zolt::platform::KeepWholeFrame(damage.kept, next.data(), kWidth, kHeight, kPitch);
    for (int32_t y = 0; y < kHeight; y += 16) {
      for (int32_t x = 0; x < kWidth; x += 16) {
        if (static_cast<int>(random() % 100) >= changedShare) continue;
        for (int32_t row = y; row < y + 16; ++row) next[row * kWidth + x + random() % 16] ^= 0x1F;
      }
    }
  }
  zolt::platform::FrameDamage damage;
  std::vector<uint16_t> next;
};

void BM_FindChangedRects(benchmark::State& state) {
  FramePair frames(static_cast<int>(state.range(0)));
  std::vector<FrameRect> changed;
  for (auto _ : state) {
    zolt::platform::FindChangedRects(frames.damage.kept, frames.next.data(), kPitch, changed);
    benchmark::DoNotOptimize(changed.data());
  }
  state.counters["rects"] = static_cast<double>(changed.size());
}

void BM_MemcmpOfTheFrames(benchmark::State& state) {
  FramePair frames(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        std::memcmp(frames.damage.kept.pixels.data(), frames.next.data(), frames.next.size() * 2));
  }
}

// The destination of the frame's scale, planned.
struct Destination {
  Destination() : pixels(std::size_t{1440} * 1080) {
    zolt::platform::PlanFrameScale(scale, kWidth, kHeight, 1440, 1080,
                                   zolt::platform::PixelLayout{},
                                   zolt::platform::ScaleFilter::kLinear);
  }
  zolt::platform::FrameScale scale;
  std::vector<uint32_t> pixels;
};

void BM_ScaleChangedParts(benchmark::State& state) {
  FramePair frames(static_cast<int>(state.range(0)));
  Destination destination;
  std::vector<FrameRect> changed;
  zolt::platform::FindChangedRects(frames.damage.kept, frames.next.data(), kPitch, changed);
  for (auto _ : state) {
    for (const FrameRect& rect : changed) {
      const FrameRect reach = zolt::platform::DestinationReach(destination.scale, rect);
      zolt::platform::ScaleFrameRegion(destination.scale, frames.next.data(), kPitch,
                                       &destination.pixels[std::size_t(reach.y) * 1440 + reach.x],
                                       1440 * 4, reach);
    }
    benchmark::ClobberMemory();
  }
  double area = 0;
  for (const FrameRect& rect : changed) {
    const FrameRect reach = zolt::platform::DestinationReach(destination.scale, rect);
    area += static_cast<double>(reach.width) * reach.height;
  }
  state.counters["rects"] = static_cast<double>(changed.size());
  state.counters["area_share"] = area / (1440.0 * 1080.0);
}

void BM_ScaleWholeFrame(benchmark::State& state) {
  FramePair frames(0);
  Destination destination;
  for (auto _ : state) {
    zolt::platform::ScaleFrame(destination.scale, frames.next.data(), kPitch,
                               destination.pixels.data(), 1440 * 4);
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_FindChangedRects)->Arg(0)->Arg(10)->Arg(40)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcmpOfTheFrames)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleChangedParts)
    ->Arg(2)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Arg(100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScaleWholeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
