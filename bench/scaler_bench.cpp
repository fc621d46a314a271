// The frame scaler (an RGB565 frame scaled and converted into a four-byte XRGB8888 surface,
// as the window-surface presentation does) beside SDL2 and pixman on the same surfaces:
// SDL_BlitScaled (SDL's scaled blit, which converts and samples nearest), SDL_SoftStretchLinear
// (SDL's bilinear stretch, which cannot convert, so it is given the frame already in XRGB8888), and
// pixman_image_composite with a bilinear filter. The arguments are the source's width and height,
// then the destination's; rates are destination pixels per second.
//
// Ratios from medians of one run: --benchmark_repetitions=10
// --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

#include "platform/frame_scaler.h"

namespace {

using zolt::platform::ScaleFilter;

// The sizes a benchmark's arguments name.
struct Sizes {
  explicit Sizes(const benchmark::State& state)
      : sourceWidth(static_cast<int>(state.range(0))),
        sourceHeight(static_cast<int>(state.range(1))),
        width(static_cast<int>(state.range(2))),
        height(static_cast<int>(state.range(3))) {}
  int sourceWidth, sourceHeight, width, height;
};

// A frame of rain-like pixels: mostly black, with green runs.
std::vector<uint16_t> TestFrame(const Sizes& sizes) {
  std::mt19937 random(3);
  std::vector<uint16_t> frame(std::size_t(sizes.sourceWidth) * sizes.sourceHeight, 0);
  for (uint16_t& pixel : frame) {
    if (random() % 3 == 0) pixel = static_cast<uint16_t>((random() % 64) << 5 | (random() % 8));
  }
  return frame;
}

void CountPixels(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(2) * state.range(3));
}

// `general` keeps whole ratios in the general loop, which looks up every column's weights.
void ScaleWithZolt(benchmark::State& state, ScaleFilter filter, zolt::platform::CpuPath path,
                   bool general = false) {
  const zolt::platform::ScopedCpuPath scope(path);
  const Sizes sizes(state);
  const std::vector<uint16_t> frame = TestFrame(sizes);
  std::vector<uint32_t> surface(std::size_t(sizes.width) * sizes.height);
  zolt::platform::FrameScale scale;
  zolt::platform::PlanFrameScale(scale, sizes.sourceWidth, sizes.sourceHeight, sizes.width,
                                 sizes.height, zolt::platform::PixelLayout{}, filter);
  if (general) scale.acrossRatio = 0;
  for (auto _ : state) {
    zolt::platform::ScaleFrame(scale, frame.data(), sizes.sourceWidth * 2, surface.data(),
                               sizes.width * 4);
    benchmark::ClobberMemory();
  }
  CountPixels(state);
}

// The scale as the program's frame loop runs it: after a frame period of sleep (40 ms, 25
// frames per second), with the destination read in between as the X server reads the window
// surface it is written into (copied whole into a buffer of the server's frame size).
void BM_ScaleFrameLinearPaced(benchmark::State& state) {
  const Sizes sizes(state);
  const std::vector<uint16_t> frame = TestFrame(sizes);
  std::vector<uint32_t> surface(std::size_t(sizes.width) * sizes.height);
  std::vector<uint32_t> server(surface.size());
  zolt::platform::FrameScale scale;
  zolt::platform::PlanFrameScale(scale, sizes.sourceWidth, sizes.sourceHeight, sizes.width,
                                 sizes.height, zolt::platform::PixelLayout{}, ScaleFilter::kLinear);
  for (auto _ : state) {
    state.PauseTiming();
    std::memcpy(server.data(), surface.data(), surface.size() * 4);
    benchmark::ClobberMemory();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    state.ResumeTiming();
    zolt::platform::ScaleFrame(scale, frame.data(), sizes.sourceWidth * 2, surface.data(),
                               sizes.width * 4);
    benchmark::ClobberMemory();
  }
  CountPixels(state);
}

void BM_ScaleFrameLinear(benchmark::State& state) {
  ScaleWithZolt(state, ScaleFilter::kLinear, zolt::platform::CpuPathLimit());
}
void BM_ScaleFrameLinearGeneral(benchmark::State& state) {
  ScaleWithZolt(state, ScaleFilter::kLinear, zolt::platform::CpuPathLimit(), true);
}
void BM_ScaleFrameLinearPlain(benchmark::State& state) {
  ScaleWithZolt(state, ScaleFilter::kLinear, zolt::platform::CpuPath::kPlain);
}
void BM_ScaleFrameNearest(benchmark::State& state) {
  ScaleWithZolt(state, ScaleFilter::kNearest, zolt::platform::CpuPathLimit());
}

// SDL surfaces over the frame and a destination of the benchmark's size.
struct SdlSurfaces {
  explicit SdlSurfaces(const Sizes& sizes, Uint32 sourceFormat)
      : frame(TestFrame(sizes)),
        destination(SDL_CreateRGBSurfaceWithFormat(0, sizes.width, sizes.height, 32,
                                                   SDL_PIXELFORMAT_XRGB8888)) {
    SDL_Surface* rgb565 =
        SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), sizes.sourceWidth, sizes.sourceHeight, 16,
                                           sizes.sourceWidth * 2, SDL_PIXELFORMAT_RGB565);
    source = sourceFormat == SDL_PIXELFORMAT_RGB565
                 ? rgb565
                 : SDL_ConvertSurfaceFormat(rgb565, sourceFormat, 0);
    if (source != rgb565) SDL_FreeSurface(rgb565);
  }
  ~SdlSurfaces() {
    SDL_FreeSurface(source);
    SDL_FreeSurface(destination);
  }
  std::vector<uint16_t> frame;
  SDL_Surface* source = nullptr;
  SDL_Surface* destination;
};

void BM_SdlBlitScaled(benchmark::State& state) {
  SdlSurfaces surfaces(Sizes(state), SDL_PIXELFORMAT_RGB565);
  for (auto _ : state) {
    SDL_Rect whole = {0, 0, surfaces.destination->w, surfaces.destination->h};
    SDL_BlitScaled(surfaces.source, nullptr, surfaces.destination, &whole);
    benchmark::ClobberMemory();
  }
  CountPixels(state);
}

void BM_SdlSoftStretchLinearFromXrgb(benchmark::State& state) {
  SdlSurfaces surfaces(Sizes(state), SDL_PIXELFORMAT_XRGB8888);
  for (auto _ : state) {
    SDL_SoftStretchLinear(surfaces.source, nullptr, surfaces.destination, nullptr);
    benchmark::ClobberMemory();
  }
  CountPixels(state);
}

void BM_PixmanBilinear(benchmark::State& state) {
  const Sizes sizes(state);
  std::vector<uint16_t> frame = TestFrame(sizes);
  const int width = sizes.width, height = sizes.height;
  std::vector<uint32_t> surface(std::size_t(width) * height);
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_r5g6b5, sizes.sourceWidth, sizes.sourceHeight,
                               reinterpret_cast<uint32_t*>(frame.data()), sizes.sourceWidth * 2);
  pixman_image_t* destination =
      pixman_image_create_bits(PIXMAN_x8r8g8b8, width, height, surface.data(), width * 4);
  pixman_transform_t transform;
  pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(sizes.sourceWidth) / width),
                              pixman_double_to_fixed(double(sizes.sourceHeight) / height));
  pixman_image_set_transform(source, &transform);
  pixman_image_set_filter(source, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(source, PIXMAN_REPEAT_PAD);  // edges repeated, as ours
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, destination, 0, 0, 0, 0, 0, 0, width,
                             height);
    benchmark::ClobberMemory();
  }
  pixman_image_unref(source);
  pixman_image_unref(destination);
  CountPixels(state);
}

// 5:4 and other ratios, then whole ratios: twice and three times the size both ways.
#define SURFACE_SIZES                \
  Args({640, 480, 800, 600})         \
      ->Args({640, 480, 1920, 1080}) \
      ->Args({640, 480, 1280, 960})  \
      ->Args({640, 360, 1920, 1080}) \
      ->Args({640, 480, 1920, 1440})
BENCHMARK(BM_ScaleFrameLinear)->SURFACE_SIZES;
BENCHMARK(BM_ScaleFrameLinearPaced)
    ->Args({640, 480, 1920, 1080})
    ->Args({640, 480, 3840, 2160})
    ->Iterations(100)
    ->UseRealTime();
BENCHMARK(BM_ScaleFrameLinearGeneral)->SURFACE_SIZES;
BENCHMARK(BM_ScaleFrameLinearPlain)->SURFACE_SIZES;
BENCHMARK(BM_ScaleFrameNearest)->SURFACE_SIZES;
BENCHMARK(BM_SdlBlitScaled)->SURFACE_SIZES;
BENCHMARK(BM_SdlSoftStretchLinearFromXrgb)->SURFACE_SIZES;
BENCHMARK(BM_PixmanBilinear)->SURFACE_SIZES;

}  // namespace
