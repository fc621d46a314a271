// Frames through the SDL back end (run it in an X server: scripts/bench-display.sh):
// PresentFrame beside SDL's own way on the same window (with ZOLT_PRESENT=texture a texture
// upload on the same renderer, with ZOLT_PRESENT=surface SDL_BlitScaled onto the window
// surface), and the rate that each pacing method achieves at 25 frames per second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "zolt.h"

namespace {

constexpr int32_t kWidth = 640;
constexpr int32_t kHeight = 480;

std::vector<uint16_t> TestFrame() {
  std::vector<uint16_t> frame(std::size_t(kWidth) * kHeight);
  for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint16_t>(i * 2654435761u);
  return frame;
}

void BM_PresentFrame(benchmark::State& state) {
  const std::vector<uint16_t> frame = TestFrame();
  for (auto _ : state) {
    zolt::PresentFrame(frame.data());
    zolt::PumpMessages();
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("frames/s = items_per_second");
}

// The same frame the plain SDL way: upload into a streaming texture, copy it scaled, present.
void BM_SdlUpdateTexturePeer(benchmark::State& state) {
  const std::vector<uint16_t> frame = TestFrame();
  SDL_Window* window = SDL_GetWindowFromID(1);
  SDL_Renderer* renderer = window != nullptr ? SDL_GetRenderer(window) : nullptr;
  if (renderer == nullptr) {
    state.SkipWithError("no renderer: frames go to the window surface (ZOLT_PRESENT=texture)");
    return;
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB565,
                                           SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight);
  for (auto _ : state) {
    SDL_UpdateTexture(texture, nullptr, frame.data(), kWidth * 2);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    zolt::PumpMessages();
  }
  SDL_DestroyTexture(texture);
  state.SetItemsProcessed(state.iterations());
}

// The same frame the plain SDL way on the window surface: SDL's scaled blit, which converts
// the pixels too, then the update.
void BM_SdlBlitScaledSurfacePeer(benchmark::State& state) {
  std::vector<uint16_t> frame = TestFrame();
  SDL_Window* window = SDL_GetWindowFromID(1);
  if (window == nullptr || SDL_GetRenderer(window) != nullptr) {
    state.SkipWithError("frames go through a renderer (ZOLT_PRESENT=surface)");
    return;
  }
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(frame.data(), kWidth, kHeight, 16,
                                                           kWidth * 2, SDL_PIXELFORMAT_RGB565);
  for (auto _ : state) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    SDL_BlitScaled(source, nullptr, surface, nullptr);
    SDL_UpdateWindowSurface(window);
    zolt::PumpMessages();
  }
  SDL_FreeSurface(source);
  state.SetItemsProcessed(state.iterations());
}

// The main loop's turn (present, pump, wait) at the rate of the second argument; fps is frames
// over the wall-clock time and off_percent its distance from that rate.
void BM_Paced(benchmark::State& state) {
  const std::vector<uint16_t> frame = TestFrame();
  const auto rate = static_cast<int32_t>(state.range(1));
  zolt::useSystemTimer = state.range(0) == 1;
  zolt::SetFrameRate(rate);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    zolt::PresentFrame(frame.data());
    zolt::PumpMessages();
    zolt::WaitFrame();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  zolt::SetFrameRate(0);
  const double fps = static_cast<double>(state.iterations()) / seconds;
  state.counters["fps"] = fps;
  state.counters["off_percent"] = (fps - rate) / rate * 100.0;
  state.SetLabel(state.range(0) == 1 ? "system timer" : "polling");
}

BENCHMARK(BM_SdlUpdateTexturePeer)->UseRealTime();
BENCHMARK(BM_SdlBlitScaledSurfacePeer)->UseRealTime();
BENCHMARK(BM_PresentFrame)->UseRealTime();
// Ten seconds of frames at each rate, by each method (1: the system timer, 0: polling).
BENCHMARK(BM_Paced)->Args({1, 25})->Args({0, 25})->Iterations(250)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Paced)->Args({1, 60})->Args({0, 60})->Iterations(600)->UseRealTime()->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_Paced)->Args({1, 144})->Args({0, 144})->Iterations(1440)->UseRealTime()->Unit(
    benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  zolt::StartLibrary();
  zolt::fullScreenOverlay = true;
  zolt::windowTitle = "display_bench";
  zolt::OpenDisplay(kWidth, kHeight);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  zolt::CloseDisplay();
  return 0;
}
