// Whole frames of the rain program in each of its looks, on the headless back end, at frames
// of 1920 x 1080 and 3840 x 2160 pixels: the default runs, then the grid, the grid with
// --glow, with --depth, and with both, so that each look's price stands beside the default
// run's in one run of the benchmark. Each look runs twice: in the frame of the positional size
// (twenty rows of at most 60 columns, "drizel 1920 1080"), and with --zoom 1 on a screen of
// that size (rows and columns at the glyphs' own pitch, as many as the screen holds: 91 x 45
// cells at 1920 x 1080, the most blits a screen of that size asks for). Each frame is the
// program's own turn: the background copy, the rain's step and blits, the presentation and
// the pacing (off: rate 0).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/drizel.h"
#include "platform/headless/script.h"
#include "zolt.h"

namespace {

const std::vector<std::vector<std::string>> kLooks = {
    {},
    {"--style", "grid"},
    {"--style", "grid", "--glow"},
    {"--style", "grid", "--depth"},
    {"--style", "grid", "--depth", "--glow"},
};

// Arguments: the look's index in kLooks, the frame's width and height, and 1 for --zoom 1.
void BM_Look(benchmark::State& state) {
  const auto& look = kLooks[static_cast<std::size_t>(state.range(0))];
  const std::string width = std::to_string(state.range(1));
  const std::string height = std::to_string(state.range(2));
  const bool pitch = state.range(3) != 0;
  setenv("DRIZEL_DATA_DIR", ZOLT_SOURCE_DIR "/assets", 1);
  zolt::headless::ResetScript();
  zolt::headless::SetScreenSize(static_cast<int32_t>(state.range(1)),
                                static_cast<int32_t>(state.range(2)));
  std::vector<std::string> arguments = look;
  if (pitch) arguments.insert(arguments.end(), {"--zoom", "1"});
  arguments.insert(arguments.end(), {"--no-welcome", width, height, "0"});
  drizel::Program program;
  drizel::StartUp(program, arguments);
  for (int frame = 0; frame < 50; ++frame) drizel::RunFrame(program);  // the rain under way
  for (auto _ : state) {
    drizel::RunFrame(program);
    benchmark::ClobberMemory();
  }
  drizel::ShutDown(program);
  std::string label = pitch ? "--zoom 1" : "";
  for (const std::string& word : look) label += (label.empty() ? "" : " ") + word;
  state.SetLabel(label.empty() ? "runs (no option)" : label);
  state.counters["frames_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void LooksAndSizes(benchmark::internal::Benchmark* bench) {
  for (int pitch = 0; pitch < 2; ++pitch) {
    for (const auto& [width, height] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
      for (int look = 0; look < static_cast<int>(kLooks.size()); ++look) {
        bench->Args({look, width, height, pitch});
      }
    }
  }
}
BENCHMARK(BM_Look)->Apply(LooksAndSizes)->Unit(benchmark::kMillisecond);

}  // namespace
