// Frames shown in an X11 window through the program's own shared memory, in a real X server:
// run by tests/e2e/test_x11_present.py, not by ctest, which has no display. Each frame of a
// sequence with random changes goes as the presentation sends it (once the window shows the
// frame before, only what changed), and the window's pixels must then be those of the same
// frame shown again whole as an expose shows it, and every few frames those of the frame sent
// whole from nothing kept: the server's scaling and the program's, both filters, on every
// processor path.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "platform/processor.h"
#include "platform/sdl/sdl_library.h"
#include "platform/x11/x11_server_scale.h"
#include "support/cpu_path_printer.h"
#include "tests/platform/frame_changes.h"

namespace zolt::platform::x11 {
namespace {

constexpr int kWindowWidth = 640;
constexpr int kWindowHeight = 480;
constexpr uint32_t kBackground = 0x123456;

class X11Present : public ::testing::Test {
 protected:
  void SetUp() override {
    // The back end calls SDL through the library it loads; the test calls it directly.
    ASSERT_TRUE(sdl::SdlLoaded()) << sdl::SdlLoadError();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ =
        SDL_CreateWindow("x11 present test", 0, 0, kWindowWidth, kWindowHeight, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    // Drawn only once the window is on the screen, where what is drawn stays.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool exposed = false;
    while (!exposed && std::chrono::steady_clock::now() < deadline) {
      SDL_Event event;
      if (SDL_WaitEventTimeout(&event, 100) == 0) continue;
      exposed = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED;
    }
    ASSERT_TRUE(exposed) << "the window never came on the screen";
    ASSERT_TRUE(OpenServerScaling(XWindowOf(window_)));
  }
  void TearDown() override {
    CloseServerScaling();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  static std::vector<uint8_t> WindowPixels() {
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(ReadWindowPixels(pixels));
    return pixels;
  }

  SDL_Window* window_ = nullptr;
};

struct Way {
  const char* name;
  bool byServer;
  ScaleFilter filter;
  int sourceWidth, sourceHeight;
  SDL_Rect destination;
};

TEST_F(X11Present, ChangedPartsGiveTheWholeFramesPixels) {
  const Way ways[] = {
      {"server, bilinear", true, ScaleFilter::kLinear, 160, 120, {7, 5, 400, 300}},
      {"server, nearest at 3", true, ScaleFilter::kNearest, 160, 120, {7, 5, 480, 360}},
      {"server, the same size", true, ScaleFilter::kNearest, 160, 120, {7, 5, 160, 120}},
      {"program, bilinear", false, ScaleFilter::kLinear, 160, 120, {7, 5, 401, 299}},
      {"program, bilinear at 2", false, ScaleFilter::kLinear, 160, 120, {3, 2, 320, 240}},
      {"program, nearest", false, ScaleFilter::kNearest, 160, 120, {7, 5, 250, 190}},
  };
  if (!ProgramScales()) GTEST_SKIP() << "the program cannot scale into this screen's pixels";
  for (const CpuPath path : {CpuPath::kPlain, CpuPath::kSse2, CpuPath::kAvx2}) {
    const ScopedCpuPath scope(path);
    for (const Way& way : ways) {
      if (way.byServer && path != CpuPath::kPlain) continue;  // the server's loops alone
      std::mt19937 random(7);
      std::vector<uint16_t> frame(static_cast<std::size_t>(way.sourceWidth) * way.sourceHeight);
      const std::ptrdiff_t pitch = std::ptrdiff_t{way.sourceWidth} * 2;
      const auto show = [&] {
        return way.byServer ? ShowScaledByServer(frame.data(), way.sourceWidth, way.sourceHeight,
                                                 pitch, way.destination, kWindowWidth,
                                                 kWindowHeight, kBackground, way.filter)
                            : ShowScaledByProgram(frame.data(), way.sourceWidth, way.sourceHeight,
                                                  pitch, way.destination, kWindowWidth,
                                                  kWindowHeight, kBackground, way.filter);
      };
      const uint64_t sentInParts = FramesSentInParts();
      for (int step = 0; step < 24; ++step) {
        // The whole frame first, then the corners, small rectangles or nothing, which go in
        // parts (a frame changed whole would send the next ones whole).
        const int kinds[] = {0, 2, 3};
        ChangeFrame(random, frame, way.sourceWidth, way.sourceHeight,
                    step == 0 ? 1 : kinds[step % 3], 24);
        ASSERT_TRUE(show()) << way.name;
        const std::vector<uint8_t> sent = WindowPixels();
        ASSERT_TRUE(ShowFrameAgain(way.sourceWidth, way.sourceHeight, way.destination, kWindowWidth,
                                   kWindowHeight, kBackground));
        ASSERT_EQ(sent, WindowPixels())
            << way.name << " on " << CpuPathName(path) << ", shown again, at step " << step;
        if (step % 8 != 7) continue;
        DropServerScaling();
        DropProgramScaling();
        ASSERT_TRUE(show());
        ASSERT_EQ(sent, WindowPixels())
            << way.name << " on " << CpuPathName(path) << ", sent whole, at step " << step;
      }
      EXPECT_GE(FramesSentInParts() - sentInParts, 16u) << way.name;
      DropServerScaling();
      DropProgramScaling();
    }
  }
}

}  // namespace
}  // namespace zolt::platform::x11
