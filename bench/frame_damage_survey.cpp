// How much of the rain's frame changes from one frame to the next, in each look, on the
// headless back end at 25 frames a second (a virtual clock, so that the steps fall as they
// do on a screen): the share of the frame's rows and of its 16 x 16 tiles that changed, and
// the rectangles that the presentations send (platform/frame_damage.h): their count and their
// share of the frame. The frames are those of the runs that scripts/bench-drizel-cpu.sh
// measures: 640 x 480 scaled to the screen, and --root at the zoom of height / 540.
//
//   frame_damage_survey [FRAMES]    (300 unless given)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/drizel.h"
#include "platform/frame_damage.h"
#include "platform/headless/script.h"
#include "zolt.h"

namespace {

using zolt::platform::FrameRect;
using zolt::platform::KeptFrame;

constexpr int32_t kTile = 16;

struct Survey {
  double rows = 0;
  double tiles = 0;
  double rects = 0;
  double rectArea = 0;
  int frames = 0;
};

// The share of rows and tiles of the frame that differ from the kept one.
void CountChanges(const KeptFrame& kept, const uint16_t* pixels, Survey& survey) {
  const int32_t width = kept.width, height = kept.height;
  const int32_t tilesAcross = (width + kTile - 1) / kTile, tilesDown = (height + kTile - 1) / kTile;
  std::vector<bool> tiles(static_cast<std::size_t>(tilesAcross) * tilesDown, false);
  int rows = 0;
  for (int32_t y = 0; y < height; ++y) {
    bool rowChanged = false;
    for (int32_t x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (kept.pixels[at] == pixels[at]) continue;
      rowChanged = true;
      tiles[static_cast<std::size_t>(y / kTile) * tilesAcross + x / kTile] = true;
    }
    rows += rowChanged ? 1 : 0;
  }
  int changedTiles = 0;
  for (const bool tile : tiles) changedTiles += tile ? 1 : 0;
  survey.rows += static_cast<double>(rows) / height;
  survey.tiles += static_cast<double>(changedTiles) / static_cast<double>(tiles.size());
}

Survey SurveyRun(const std::vector<std::string>& arguments, int32_t screenWidth,
                 int32_t screenHeight, int frames) {
  zolt::headless::ResetScript();
  zolt::headless::UseVirtualClock(true);
  zolt::headless::SetScreenSize(screenWidth, screenHeight);
  drizel::Program program;
  drizel::StartUp(program, arguments);
  for (int frame = 0; frame < 50; ++frame) drizel::RunFrame(program);  // the rain under way
  KeptFrame kept;
  std::vector<FrameRect> changed;
  Survey survey;
  for (int frame = 0; frame < frames; ++frame) {
    drizel::RunFrame(program);
    const zolt::platform::OverlaySetup& setup = zolt::headless::SetupRequests().back();
    const auto width = static_cast<int32_t>(setup.sourceWidth);
    const auto height = static_cast<int32_t>(setup.sourceHeight);
    const auto pitch = static_cast<std::ptrdiff_t>(setup.sourcePitch);
    const std::vector<uint8_t>& bytes = zolt::headless::LastPresentedFrame();
    std::vector<uint16_t> pixels(static_cast<std::size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y) {
      std::memcpy(&pixels[static_cast<std::size_t>(y) * width], &bytes[y * pitch],
                  static_cast<std::size_t>(width) * 2);
    }
    if (kept.valid && kept.width == width && kept.height == height) {
      CountChanges(kept, pixels.data(), survey);
      zolt::platform::FindChangedRects(kept, pixels.data(), std::ptrdiff_t{width} * 2, changed);
      double area = 0;
      for (const FrameRect& rect : changed) area += static_cast<double>(rect.width) * rect.height;
      survey.rects += static_cast<double>(changed.size());
      survey.rectArea += area / (static_cast<double>(width) * height);
      ++survey.frames;
    }
    zolt::platform::KeepWholeFrame(kept, pixels.data(), width, height, std::ptrdiff_t{width} * 2);
  }
  drizel::ShutDown(program);
  return survey;
}

}  // namespace

int main(int argc, char** argv) {
  zolt::StartLibrary();
  const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
  setenv("DRIZEL_DATA_DIR", ZOLT_SOURCE_DIR "/assets", 1);
  const std::vector<std::pair<std::string, std::vector<std::string>>> looks = {
      {"runs (no option)", {}},
      {"--style trails", {"--style", "trails"}},
      {"--style grid", {"--style", "grid"}},
      {"--depth", {"--depth"}},
      {"--glow", {"--glow"}},
      {"--root", {"--root"}},
  };
  std::printf("%-18s %-10s %-9s %8s %8s %8s %8s\n", "look", "screen", "frame", "rows %", "tiles %",
              "rects", "area %");
  for (const auto& [width, height] : {std::pair{800, 600}, std::pair{1920, 1080}}) {
    for (const auto& [name, look] : looks) {
      std::vector<std::string> arguments = look;
      const bool root = name == "--root";
      if (root) {
        const int zoom = std::max(1, (height + 270) / 540);
        arguments.insert(arguments.end(), {"--zoom", std::to_string(zoom)});
      }
      arguments.insert(arguments.end(), {"--no-welcome", "640", "480", "25"});
      const Survey survey = SurveyRun(arguments, width, height, frames);
      const zolt::platform::OverlaySetup& setup = zolt::headless::SetupRequests().back();
      const std::string frame =
          std::to_string(setup.sourceWidth) + "x" + std::to_string(setup.sourceHeight);
      const double n = survey.frames > 0 ? survey.frames : 1;
      std::printf("%-18s %-10s %-9s %8.1f %8.1f %8.1f %8.1f\n", name.c_str(),
                  (std::to_string(width) + "x" + std::to_string(height)).c_str(), frame.c_str(),
                  100 * survey.rows / n, 100 * survey.tiles / n, survey.rects / n,
                  100 * survey.rectArea / n);
    }
  }
  return 0;
}
