// The display on the SDL back end in a real X server, driven from outside as a user would:
// xdotool for keys, wmctrl for the close request, a screenshot for what is shown. Run by
// tests/e2e/test_display.py under Xvfb with a window manager; not a unit test.
//
//   display_e2e [--windowed]   the tests, full screen (as the rain runs) or in a window
//   display_e2e --open-only    opens the display and ends with 0 (for the failure runs)
//   display_e2e --box-only     shows one box and prints its answer
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/x11/x11_server_scale.h"
#include "zolt.h"

namespace zolt {
namespace {

const std::string kTitle = "Display Test Window";
constexpr int32_t kFrameWidth = 640;
constexpr int32_t kFrameHeight = 480;
bool windowed = false;
std::string windowId;  // of the frame window, as xdotool finds it by its title

// Runs a shell command and gives its standard output.
std::string Shell(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, pipe) != nullptr) output += chunk;
    pclose(pipe);
  }
  return output;
}

// Pumps the window's messages until done() or the seconds are up; true when done.
bool PumpUntil(const std::function<bool()>& done, double seconds = 5.0) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    PumpMessages();
    if (done()) return true;
    PauseMs(5);
  }
  return false;
}

void PumpFor(double seconds) {
  PumpUntil([] { return false; }, seconds);
}

struct Colour {
  int r, g, b;
};

// The whole screen as the X server shows it, taken with ImageMagick's import.
class Screenshot {
 public:
  Screenshot() {
    const std::string file = "display_e2e_shot.ppm";
    std::system(("import -window root -depth 8 ppm:" + file).c_str());
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> width_ >> height_ >> maximum;
    in.get();
    pixels_.assign(std::istreambuf_iterator<char>(in), {});
    std::remove(file.c_str());
    if (magic != "P6" || maximum != 255 || pixels_.size() < std::size_t(width_) * height_ * 3) {
      width_ = height_ = 0;
    }
  }
  bool valid() const { return width_ > 0; }
  // x and y from the top left corner of the screen.
  Colour At(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width_ + x) * 3;
    return {uint8_t(pixels_[i]), uint8_t(pixels_[i + 1]), uint8_t(pixels_[i + 2])};
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::string pixels_;
};

::testing::AssertionResult Near(const Colour& seen, const Colour& wanted) {
  const int tolerance = 24;  // screen colours come back a little off
  if (std::abs(seen.r - wanted.r) <= tolerance && std::abs(seen.g - wanted.g) <= tolerance &&
      std::abs(seen.b - wanted.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "saw (" << seen.r << ", " << seen.g << ", " << seen.b << "), wanted (" << wanted.r
         << ", " << wanted.g << ", " << wanted.b << ")";
}

// A frame in four quadrants: red, green / blue, white.
std::vector<uint16_t> QuadrantFrame(int32_t width, int32_t height) {
  std::vector<uint16_t> frame(std::size_t(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const bool right = x >= width / 2, lower = y >= height / 2;
      uint16_t colour = 0xFFFF;
      if (!right && !lower) colour = 31 << 11;
      if (right && !lower) colour = 63 << 5;
      if (!right && lower) colour = 31;
      frame[std::size_t(y) * width + x] = colour;
    }
  }
  return frame;
}

// The area of the screen that shows the overlay, from the top left corner of the screen.
struct ScreenArea {
  int left, top, width, height;
};
ScreenArea OverlayArea() {
  const platform::Rect d = overlaySetup.destination;
  const int screenHeight = platform::QueryScreenSize().height;
  return {d.left, screenHeight - 1 - d.top, d.right - d.left + 1, d.top - d.bottom + 1};
}

// The quadrants of the presented frame appear scaled over the whole area: the frame is
// presented until a screenshot shows them, for up to 5 s, and the last screenshot is judged.
void ExpectQuadrantsOver(const ScreenArea& area, int32_t width = kFrameWidth,
                         int32_t height = kFrameHeight) {
  const std::vector<uint16_t> frame = QuadrantFrame(width, height);
  struct Point {
    double fx, fy;
    Colour wanted;
  };
  const Point points[] = {
      {0.25, 0.25, {255, 0, 0}},
      {0.75, 0.25, {0, 255, 0}},
      {0.25, 0.75, {0, 0, 255}},
      {0.75, 0.75, {255, 255, 255}},
      // Just inside each corner of the area, and on both sides of the scaled centre lines.
      {0.01, 0.01, {255, 0, 0}},
      {0.99, 0.99, {255, 255, 255}},
      {0.48, 0.48, {255, 0, 0}},
      {0.52, 0.52, {255, 255, 255}},
  };
  auto at = [&](const Screenshot& shot, const Point& point) {
    return shot.At(area.left + int(point.fx * area.width), area.top + int(point.fy * area.height));
  };
  auto shown = [&](const Screenshot& shot) {
    if (!shot.valid()) return false;
    for (const Point& point : points) {
      if (!Near(at(shot, point), point.wanted)) return false;
    }
    return true;
  };
  std::unique_ptr<Screenshot> shot;
  PumpUntil([&] {
    PresentFrame(frame.data());
    shot = std::make_unique<Screenshot>();
    return shown(*shot);
  });
  ASSERT_TRUE(shot->valid());
  for (const Point& point : points) {
    EXPECT_TRUE(Near(at(*shot, point), point.wanted)) << point.fx << ", " << point.fy;
  }
}

TEST(DisplayE2E, WindowAppearsWithItsTitle) {
  PumpUntil([] {
    windowId = Shell("xdotool search --name '^" + kTitle + "$' 2>/dev/null | head -n 1");
    while (!windowId.empty() && windowId.back() == '\n') windowId.pop_back();
    return !windowId.empty();
  });
  ASSERT_FALSE(windowId.empty()) << "no window titled " << kTitle;
  EXPECT_EQ(overlayResult, platform::HWVIDEO_DONE);
  EXPECT_TRUE(running);
}

TEST(DisplayE2E, PresentedFrameIsShownScaledToTheOverlayArea) {
  const ScreenArea area = OverlayArea();
  const platform::ScreenSize screen = platform::QueryScreenSize();
  if (windowed) {
    // The frame's lower left corner at (10, 10), y counted upwards; the borders lie between.
    EXPECT_GE(area.left, 10);
    EXPECT_LE(area.left, 20);
    const int below = screen.height - (area.top + area.height);
    EXPECT_GE(below, 10);
    EXPECT_LE(below, 30);
  } else {
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.width, screen.width);
    EXPECT_EQ(area.height, screen.height);
  }
  ExpectQuadrantsOver(area);
}

TEST(DisplayE2E, ADeclaredPitchOtherThanTheTexturesIsHonoured) {
  // 500 pixels: the texture's rows are 1000 bytes apart, the set-up declares 1008.
  overlayCaps.scanLineAlignment = 15;
  SetScreenGeometry(500, 400);
  SetupOverlay(500, 400);
  ASSERT_EQ(overlayResult, platform::HWVIDEO_DONE);
  ASSERT_EQ(overlaySetup.sourcePitch, 1008u);
  ExpectQuadrantsOver(OverlayArea(), 500, 400);

  overlayCaps.scanLineAlignment = 3;
  SetScreenGeometry(kFrameWidth, kFrameHeight);
  SetupOverlay(kFrameWidth, kFrameHeight);
  PumpFor(0.5);
}

TEST(DisplayE2E, MovesAndSizesKeepTheFrameOnTheClientArea) {
  if (!windowed) GTEST_SKIP() << "a full-screen window is not moved";
  ASSERT_FALSE(windowId.empty());
  Shell("xdotool windowsize " + windowId + " 800 600");
  ASSERT_TRUE(PumpUntil([] { return OverlayArea().width == 800 && OverlayArea().height == 600; }))
      << "the overlay did not follow the new size";
  ExpectQuadrantsOver(OverlayArea());

  const ScreenArea before = OverlayArea();
  Shell("xdotool windowmove " + windowId + " 150 90");
  ASSERT_TRUE(PumpUntil([&] { return OverlayArea().left != before.left; }))
      << "the overlay did not follow the move";
  ExpectQuadrantsOver(OverlayArea());
}

// The frame is read only while PresentFrame runs: memory that is gone right after it (here
// unmapped, so that a read would fault) is not touched by the redraws of a resize and a move.
TEST(DisplayE2E, APresentedFrameIsNotReadAfterThePresentation) {
  if (!windowed) GTEST_SKIP() << "a full-screen window is not resized";
  ASSERT_FALSE(windowId.empty());
  const std::size_t bytes = std::size_t(kFrameWidth) * kFrameHeight * 2;
  void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  const std::vector<uint16_t> quadrants = QuadrantFrame(kFrameWidth, kFrameHeight);
  std::memcpy(memory, quadrants.data(), bytes);
  PresentFrame(static_cast<const uint16_t*>(memory));
  munmap(memory, bytes);
  Shell("xdotool windowsize " + windowId + " 700 500");
  ASSERT_TRUE(PumpUntil([] { return OverlayArea().width == 700 && OverlayArea().height == 500; }))
      << "the overlay did not follow the new size";
  Shell("xdotool windowmove " + windowId + " 60 40");
  PumpFor(0.3);
  ExpectQuadrantsOver(OverlayArea());
}

TEST(DisplayE2E, KeysSentToTheWindowReachTheKeyTable) {
  ASSERT_FALSE(windowId.empty());
  ClearKeyTable();
  const std::string to = " --window " + windowId + " ";
  Shell("xdotool keydown" + to + "q");
  EXPECT_TRUE(PumpUntil([] { return KeyTable[81] == 1; })) << "Q";
  Shell("xdotool keydown" + to + "w");
  EXPECT_TRUE(PumpUntil([] { return KeyTable[87] == 1; })) << "W";
  Shell("xdotool keyup" + to + "q");  // clears the entry of Q, the key released
  EXPECT_TRUE(PumpUntil([] { return KeyTable[81] == 0; })) << "release of Q";
  EXPECT_EQ(KeyTable[87], 1) << "W is still held";
  Shell("xdotool keyup" + to + "w");
  EXPECT_TRUE(PumpUntil([] { return KeyTable[87] == 0; })) << "release of W";
  Shell("xdotool keydown" + to + "e keydown" + to + "Escape");
  EXPECT_TRUE(PumpUntil([] { return KeyTable[69] == 1 && KeyTable[27] == 1; })) << "E, Escape";
  EXPECT_EQ(lastKeyCode, 27);
  Shell("xdotool keyup" + to + "Escape keyup" + to + "e");
  EXPECT_TRUE(PumpUntil([] { return KeyTable[69] == 0 && KeyTable[27] == 0; })) << "releases";
  EXPECT_TRUE(AnyKeyDown()) << "stays true until the table is cleared";
}

TEST(DisplayE2E, AHeldKeyRepeats) {
  ASSERT_FALSE(windowId.empty());
  const std::string to = " --window " + windowId + " ";
  Shell("xdotool keydown" + to + "q");
  ASSERT_TRUE(PumpUntil([] { return KeyTable[81] == 1; }));
  KeyTable[81] = 0;  // acted on, as the main loop does
  EXPECT_TRUE(PumpUntil([] { return KeyTable[81] == 1; }, 3.0)) << "no repeat arrived";
  Shell("xdotool keyup" + to + "q");
  PumpFor(0.2);
}

// Sends a key to the box with this caption once it is up (boxes are not found by xdotool's
// name search; their titles are listed by xwininfo).
void PressInBoxWhenShown(const std::string& caption, const std::string& key) {
  const std::string find =
      "xwininfo -root -tree | grep -F '\"" + caption + "\": ' | awk '{print $1}' | head -n 1";
  std::system(("( for i in $(seq 100); do w=$(" + find +
               "); if [ -n \"$w\" ]; then sleep 0.3; xdotool key --window \"$w\" " + key +
               "; exit; fi; sleep 0.1; done ) &")
                  .c_str());
}

TEST(DisplayE2E, MessageBoxIsAnsweredWithReturnAndEscape) {
  PressInBoxWhenShown("Box Test", "Return");
  EXPECT_EQ(ShowMessageBox(0, "line one\rline two", "Box Test", platform::MB_OKCANCEL),
            platform::MBID_OK);
  PressInBoxWhenShown("Box Test Two", "Escape");
  EXPECT_EQ(ShowMessageBox(0, "Escape picks Cancel", "Box Test Two", platform::MB_OKCANCEL),
            platform::MBID_CANCEL);
  EXPECT_TRUE(running);
}

// The 48 kHz samples that the disk audio device has written to the file so far.
std::vector<int16_t> SamplesIn(const char* file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  std::vector<int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// Sets first and last to the first and the last sample of a tone that has ended: 10 ms of
// silence are written after it. False while there is no tone or it has not ended.
bool ToneEnded(const std::vector<int16_t>& samples, std::size_t& first, std::size_t& last) {
  first = samples.size();
  last = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] != 0) {
      first = std::min(first, i);
      last = i;
    }
  }
  return first < samples.size() && samples.size() - last > 480;
}

TEST(DisplayE2E, BeepPlaysA1440HzToneOf20MsWithoutWaiting) {
  const char* file = std::getenv("SDL_DISKAUDIOFILE");
  if (file == nullptr) GTEST_SKIP() << "SDL_DISKAUDIOFILE not set";
  const auto start = std::chrono::steady_clock::now();
  platform::Beep(1440, 20);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 0.5);  // opening the device included; the tone itself is not waited for
  std::vector<int16_t> samples;
  std::size_t first = 0, last = 0;
  ASSERT_TRUE(PumpUntil([&] { return ToneEnded(samples = SamplesIn(file), first, last); }))
      << "no whole tone in " << file << " (" << samples.size() << " samples)";
  std::size_t crossings = 0;
  for (std::size_t i = first + 1; i <= last; ++i) {
    if ((samples[i - 1] < 0) != (samples[i] < 0)) ++crossings;
  }
  const double toneSeconds = double(last - first + 1) / 48000;
  EXPECT_NEAR(toneSeconds, 0.020, 0.002);
  EXPECT_NEAR(crossings / 2.0 / toneSeconds, 1440, 60);
}

// A frame in every colour of a 16-bit pixel, in no order, so that any pixel out of place shows.
std::vector<uint16_t> ScatteredFrame(int32_t width, int32_t height) {
  std::vector<uint16_t> frame(std::size_t(width) * height);
  uint32_t value = 12345;
  for (uint16_t& pixel : frame) {
    value = value * 1103515245u + 12345u;
    pixel = static_cast<uint16_t>(value >> 16);
  }
  return frame;
}

// Whole ratios with repeated pixels (as --zoom shows frames): on the window surface the X
// server scales them itself unless the surface is named, and either way the screen shows the
// very pixels that the program's own scaler writes, at 2, 3 and 4 times.
TEST(DisplayE2E, WholeRatiosShowTheScalersOwnPixels) {
  const char* present = std::getenv("ZOLT_PRESENT");
  const std::string named = present != nullptr ? present : "";
  if (named == "texture") GTEST_SKIP() << "the renderer's scaling is its own";
  if (windowed) GTEST_SKIP() << "shown full screen";
  const platform::ScreenSize screen = platform::QueryScreenSize();
  frameFit = FrameFit::kWholeFactor;
  for (const int32_t zoom : {2, 3, 4}) {
    frameZoom = zoom;
    const int32_t width = screen.width / zoom, height = screen.height / zoom;
    SetScreenGeometry(width, height);
    SetupOverlay(width, height);
    ASSERT_EQ(overlayResult, platform::HWVIDEO_DONE);
    const std::vector<uint16_t> frame = ScatteredFrame(width, height);
    const uint64_t before = platform::x11::ServerScaledFrames();
    PresentFrame(frame.data());
    PumpFor(0.3);
    EXPECT_EQ(platform::x11::ServerScaledFrames() > before, named != "surface") << zoom;
    const Screenshot shot;
    ASSERT_TRUE(shot.valid());
    platform::FrameScale scale;
    const platform::PixelLayout rgb;  // 8-bit channels, as the screenshot has them
    ASSERT_TRUE(platform::PlanFrameScale(scale, width, height, width * zoom, height * zoom, rgb,
                                         platform::ScaleFilter::kNearest));
    std::vector<uint32_t> expected(std::size_t(width) * zoom * height * zoom);
    platform::ScaleFrame(scale, frame.data(), width * 2, expected.data(), width * zoom * 4);
    // A 16-bit screen holds 5, 6 and 5 bits of each channel, as the frame does.
    const bool sixteenBits = overlayCaps.screenColourFormat == platform::FOURCC_R565;
    const int redShift = sixteenBits ? 3 : 0, greenShift = sixteenBits ? 2 : 0;
    const ScreenArea area = OverlayArea();
    ASSERT_EQ(area.width, width * zoom);
    ASSERT_EQ(area.height, height * zoom);
    int64_t wrong = 0;
    for (int y = 0; y < area.height; ++y) {
      for (int x = 0; x < area.width; ++x) {
        const uint32_t want = expected[std::size_t(y) * area.width + x];
        const Colour seen = shot.At(area.left + x, area.top + y);
        const bool same = seen.r >> redShift == int(want >> 16 & 0xFF) >> redShift &&
                          seen.g >> greenShift == int(want >> 8 & 0xFF) >> greenShift &&
                          seen.b >> redShift == int(want & 0xFF) >> redShift;
        wrong += same ? 0 : 1;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike the scaler's at " << zoom << " times";
  }
  frameFit = FrameFit::kStretch;
  frameZoom = 1;
  SetScreenGeometry(kFrameWidth, kFrameHeight);
  SetupOverlay(kFrameWidth, kFrameHeight);
  PumpFor(0.3);
}

TEST(DisplayE2E, CloseRequestClearsRunning) {
  ASSERT_TRUE(running);
  Shell("wmctrl -c '" + kTitle + "'");
  EXPECT_TRUE(PumpUntil([] { return !running; })) << "the close request did not arrive";
  CloseDisplay();
  EXPECT_TRUE(Shell("xdotool search --name '^" + kTitle + "$' 2>/dev/null").empty());
}

TEST(DisplayE2E, BoxesStillShowAfterCloseDisplay) {
  PressInBoxWhenShown("Box After Close", "Return");
  EXPECT_EQ(ShowMessageBox(0, "after", "Box After Close", platform::MB_OK), platform::MBID_OK);
}

void OpenTestDisplay() {
  windowTitle = kTitle;
  fullScreenOverlay = !windowed;
  OpenDisplay(kFrameWidth, kFrameHeight);
}

}  // namespace
}  // namespace zolt

int main(int argc, char** argv) {
  zolt::StartLibrary();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--open-only") {
    zolt::OpenTestDisplay();
    return 0;
  }
  if (mode == "--box-only") {
    std::printf("answer %u\n", static_cast<unsigned>(zolt::ShowMessageBox(
                                   0, "line one\rline two", "Box Test", zolt::platform::MB_OK)));
    return 0;
  }
  zolt::windowed = mode == "--windowed";
  ::testing::InitGoogleTest(&argc, argv);
  zolt::OpenTestDisplay();
  return RUN_ALL_TESTS();
}
