// The whole-screen fill beside memset of the same frame (the copy beside memcpy comes from
// screen_copy_bench.cpp).
#include <cstring>

#include "bench/screen_buffers.h"
#include "core/image.h"

namespace {

using zolt::bench::CountScreenBytes;
using zolt::bench::ScreenBuffers;

void BM_FillScreenBuffer(benchmark::State& state) {
  ScreenBuffers s(state);
  for (auto _ : state) {
    zolt::FillScreenBuffer(s.destination.data(), 0);
    benchmark::ClobberMemory();
  }
  CountScreenBytes(state);
}

// A colour whose two bytes differ, which no byte fill can make.
void BM_FillScreenBufferGreen(benchmark::State& state) {
  ScreenBuffers s(state);
  for (auto _ : state) {
    zolt::FillScreenBuffer(s.destination.data(), 0x07E0);
    benchmark::ClobberMemory();
  }
  CountScreenBytes(state);
}

void BM_Memset(benchmark::State& state) {
  ScreenBuffers s(state);
  for (auto _ : state) {
    std::memset(s.destination.data(), 0, static_cast<std::size_t>(zolt::screenByteSize));
    benchmark::ClobberMemory();
  }
  CountScreenBytes(state);
}

BENCHMARK(BM_FillScreenBuffer)->ZOLT_SCREEN_SIZES;
BENCHMARK(BM_FillScreenBufferGreen)->ZOLT_SCREEN_SIZES;
BENCHMARK(BM_Memset)->ZOLT_SCREEN_SIZES;

}  // namespace
