// One whole frame of the rain (background copy, every column stepped and drawn, the frame
// presented to the headless back end) beside the same frame on the plain path (per-pixel
// blits, plain screen copy), the frame presented as the SDL back end's window-surface path does it
// (converted straight from the frame into a four-byte surface of the frame's size, and scaled
// bilinear from 640 x 480 to 800 x 600), and beside two copies of the frame: the floor that no
// frame of the headless presentation can go below. The surface frame's three parts are also
// measured each on its own (the background copy, the rain's step, the frame's conversion into
// the surface), to show where its time goes. The trails style's frame stands beside the runs'
// frame, and the runs' frame with the --fps readout beside the readout drawn alone.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/frame_rate_readout.h"
#include "app/glyph_atlas.h"
#include "app/options.h"
#include "app/rain.h"
#include "app/rain_pixels.h"
#include "app/random.h"
#include "app/trails.h"
#include "images/blit_kernels.h"
#include "platform/frame_scaler.h"
#include "zolt.h"

namespace {

// The program's state for a frame of width x height, set up as start-up does.
class Rain {
 public:
  Rain(int32_t width, int32_t height) {
    drizel::ReadCommandLine({std::to_string(width), std::to_string(height)}, settings_);
    zolt::OpenDisplay(width, height);
    drizel::SetRainSpacing(rain_, width, height, settings_.columnCount);
    drizel::LoadGlyphAtlas(ZOLT_SOURCE_DIR "/assets/letters4.pcx");
    drizel::SeedRandom(1);
    drizel::InitRain(rain_, settings_.minScrollSpeed, settings_.scrollSpeedRange);
    zolt::CreateImage(frame_, width, height, true);
    zolt::CreateImage(background_, width, height, true);
  }
  ~Rain() {
    zolt::FreeImage(frame_);
    zolt::FreeImage(background_);
    drizel::FreeGlyphAtlas();
  }
  void Frame() {
    DrawFrame();
    zolt::PresentFrame(frame_.pixels);
  }
  // The frame drawn, then scaled and converted into a window surface of the given size as
  // the surface path does: straight from the frame, with no copy of it.
  void PlanSurface(int32_t width, int32_t height) {
    zolt::platform::PlanFrameScale(scale_, frame_.width, frame_.height, width, height,
                                   zolt::platform::PixelLayout{},
                                   zolt::platform::ScaleFilter::kLinear);
    surface_.assign(static_cast<std::size_t>(width) * height, 0);
  }
  void SurfaceFrame() {
    DrawFrame();
    ConvertIntoSurface();
  }
  void CopyBackground() { zolt::CopyScreenBuffer(background_.pixels, frame_.pixels); }
  void StepRain() {
    if (trails_) {
      drizel::StepTrails(rain_, kFrameSeconds);
    } else {
      drizel::StepRain(rain_);
    }
    drizel::DrawRain(frame_, rain_, tints_);
    if (readout_) DrawReadout();
  }
  // The trails style at its default density in place of the runs, from now on.
  void UseTrails() {
    drizel::InitTrails(rain_, drizel::kDefaultTrailsDensity);
    trails_ = true;
  }
  // The --fps readout over the rain, from now on.
  void ShowReadout() {
    zolt::LoadFont(ZOLT_SOURCE_DIR "/assets/Fonts.fnt");
    readout_ = true;
  }
  void DrawReadout() { drizel::DrawFrameRate(frame_, 25, drizel::kSheetGreen); }
  void ConvertIntoSurface() {
    zolt::platform::ScaleFrame(scale_, frame_.pixels, frame_.pitch, surface_.data(),
                               std::ptrdiff_t{scale_.width} * 4);
  }

 private:
  void DrawFrame() {
    CopyBackground();
    StepRain();
  }
  static constexpr double kFrameSeconds = 1.0 / 25;
  drizel::FrameSettings settings_;
  drizel::Rain rain_;
  drizel::ShadeTints tints_;
  bool trails_ = false;
  bool readout_ = false;
  zolt::Image frame_;
  zolt::Image background_;
  zolt::platform::FrameScale scale_;
  std::vector<uint32_t> surface_;
};

void RunFrames(benchmark::State& state, zolt::platform::CpuPath path) {
  const zolt::platform::ScopedCpuPath scope(path);
  Rain rain(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  for (auto _ : state) {
    rain.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame(benchmark::State& state) {
  RunFrames(state, zolt::platform::CpuPathLimit());
}

// The whole frame of a tuned rain: the trails style, or the runs with the --fps readout.
void RunTunedFrames(benchmark::State& state, void (Rain::*tune)()) {
  Rain rain(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  (rain.*tune)();
  for (auto _ : state) {
    rain.Frame();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameTrails(benchmark::State& state) {
  RunTunedFrames(state, &Rain::UseTrails);
}

void BM_FrameWithReadout(benchmark::State& state) {
  RunTunedFrames(state, &Rain::ShowReadout);
}

void BM_FramePlainPath(benchmark::State& state) {
  RunFrames(state, zolt::platform::CpuPath::kPlain);
}

// Arguments: the frame's size, then the surface's.
void BM_FrameSurfacePath(benchmark::State& state) {
  Rain rain(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  rain.PlanSurface(static_cast<int32_t>(state.range(2)), static_cast<int32_t>(state.range(3)));
  for (auto _ : state) {
    rain.SurfaceFrame();
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// One part of the surface frame, repeated; the surface is the frame's size.
void RunFramePart(benchmark::State& state, void (Rain::*part)()) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  Rain rain(width, height);
  rain.PlanSurface(width, height);
  for (auto _ : state) {
    (rain.*part)();
    benchmark::ClobberMemory();
  }
}

void BM_FramePartBackgroundCopy(benchmark::State& state) {
  RunFramePart(state, &Rain::CopyBackground);
}

void BM_FramePartRain(benchmark::State& state) {
  RunFramePart(state, &Rain::StepRain);
}

void BM_FramePartSurfaceConversion(benchmark::State& state) {
  RunFramePart(state, &Rain::ConvertIntoSurface);
}

void BM_FramePartReadout(benchmark::State& state) {
  Rain rain(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  rain.ShowReadout();
  for (auto _ : state) {
    rain.DrawReadout();
    benchmark::ClobberMemory();
  }
}

void BM_TwoFrameCopies(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0) * state.range(1) * 2);
  std::vector<uint8_t> background(bytes, 0), frame(bytes, 0), overlay(bytes, 0);
  for (auto _ : state) {
    std::memcpy(frame.data(), background.data(), bytes);
    std::memcpy(overlay.data(), frame.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

#define FRAME_SIZES Args({640, 480})->Args({1920, 1080})
BENCHMARK(BM_Frame)->FRAME_SIZES;
BENCHMARK(BM_FramePlainPath)->FRAME_SIZES;
BENCHMARK(BM_FrameTrails)->FRAME_SIZES;
BENCHMARK(BM_FrameWithReadout)->FRAME_SIZES;
BENCHMARK(BM_FrameSurfacePath)
    ->Args({640, 480, 640, 480})
    ->Args({1920, 1080, 1920, 1080})
    ->Args({640, 480, 800, 600});
BENCHMARK(BM_FramePartBackgroundCopy)->FRAME_SIZES;
BENCHMARK(BM_FramePartRain)->FRAME_SIZES;
BENCHMARK(BM_FramePartSurfaceConversion)->FRAME_SIZES;
BENCHMARK(BM_FramePartReadout)->FRAME_SIZES;
BENCHMARK(BM_TwoFrameCopies)->FRAME_SIZES;

}  // namespace
