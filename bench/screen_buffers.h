// Two screen-sized pixel memories for the frame size a benchmark is given as its two
// arguments, with the screen geometry set to match.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "core/image.h"

namespace zolt::bench {

struct ScreenBuffers {
  explicit ScreenBuffers(const benchmark::State& state) {
    SetScreenGeometry(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
    source.assign(static_cast<std::size_t>(screenByteSize) / 2, 0x07E0);
    destination.assign(source.size(), 0);
  }
  std::vector<uint16_t> source;
  std::vector<uint16_t> destination;
};

// Reports throughput as one screen's bytes per iteration.
inline void CountScreenBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * screenByteSize);
}

}  // namespace zolt::bench

// The frame sizes every screen benchmark runs at.
#define ZOLT_SCREEN_SIZES Args({640, 480})->Args({1920, 1080})
