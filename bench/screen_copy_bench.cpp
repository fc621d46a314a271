// The whole-screen copy beside memcpy of the same frame; linked into every benchmark program
// whose run must show the two side by side.
#include <cstring>

#include "bench/screen_buffers.h"
#include "core/image.h"

namespace {

using zolt::bench::CountScreenBytes;
using zolt::bench::ScreenBuffers;

void BM_CopyScreenBuffer(benchmark::State& state) {
  ScreenBuffers s(state);
  for (auto _ : state) {
    zolt::CopyScreenBuffer(s.source.data(), s.destination.data());
    benchmark::ClobberMemory();
  }
  CountScreenBytes(state);
}

void BM_Memcpy(benchmark::State& state) {
  ScreenBuffers s(state);
  for (auto _ : state) {
    std::memcpy(s.destination.data(), s.source.data(),
                static_cast<std::size_t>(zolt::screenByteSize));
    benchmark::ClobberMemory();
  }
  CountScreenBytes(state);
}

BENCHMARK(BM_CopyScreenBuffer)->ZOLT_SCREEN_SIZES;
BENCHMARK(BM_Memcpy)->ZOLT_SCREEN_SIZES;

}  // namespace
