// The whole-screen copy and fill beside memcpy and memset of the same frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "zolt.h"

namespace {

struct Frame {
  explicit Frame(int32_t width, int32_t height) {
    zolt::SetScreenGeometry(width, height);
    source.assign(static_cast<std::size_t>(zolt::screenByteSize) / 2, 0x07E0);
    destination.assign(source.size(), 0);
  }
  std::vector<uint16_t> source;
  std::vector<uint16_t> destination;
};

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * zolt::screenByteSize);
}

void BM_CopyScreenBuffer(benchmark::State& state) {
  Frame frame(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    zolt::CopyScreenBuffer(frame.source.data(), frame.destination.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

void BM_Memcpy(benchmark::State& state) {
  Frame frame(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    std::memcpy(frame.destination.data(), frame.source.data(), zolt::screenByteSize);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

void BM_FillScreenBuffer(benchmark::State& state) {
  Frame frame(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    zolt::FillScreenBuffer(frame.destination.data(), 0);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

// A colour whose two bytes differ, which no byte fill can make.
void BM_FillScreenBufferGreen(benchmark::State& state) {
  Frame frame(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    zolt::FillScreenBuffer(frame.destination.data(), 0x07E0);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

void BM_Memset(benchmark::State& state) {
  Frame frame(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    std::memset(frame.destination.data(), 0, zolt::screenByteSize);
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

#define FRAME_SIZES Args({640, 480})->Args({1920, 1080})
BENCHMARK(BM_CopyScreenBuffer)->FRAME_SIZES;
BENCHMARK(BM_Memcpy)->FRAME_SIZES;
BENCHMARK(BM_FillScreenBuffer)->FRAME_SIZES;
BENCHMARK(BM_FillScreenBufferGreen)->FRAME_SIZES;
BENCHMARK(BM_Memset)->FRAME_SIZES;

}  // namespace

int main(int argc, char** argv) {
  zolt::StartLibrary();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
