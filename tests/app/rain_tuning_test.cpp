// The tuned rain run by the program on the headless back end with the virtual clock: speeds in
// rows per second, the share of runs columns shown, the --fps readout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/drizel.h"
#include "app/frame_rate_readout.h"
#include "app/glyph_atlas.h"
#include "app/glyph_looks.h"
#include "app/options.h"
#include "app/rain.h"
#include "app/rain_style.h"
#include "platform/headless/script.h"
#include "support/assets_dir.h"
#include "support/temp_dir.h"
#include "zolt.h"

namespace drizel {
namespace {

class TunedRain : public zolt::test::InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    zolt::test::CopyProgramFiles();
    zolt::headless::ResetScript();
    zolt::headless::UseVirtualClock(true);
    zolt::ClearKeyTable();
  }
  void TearDown() override {
    Stop();
    EXPECT_EQ(zolt::allocatedMemory, 0);
    zolt::headless::UseVirtualClock(false);
    InTempDir::TearDown();
  }
  // A run of the program on a fresh script and virtual clock, after the one before ended.
  void Start(const std::vector<std::string>& arguments) {
    Stop();
    zolt::headless::ResetScript();
    zolt::headless::UseVirtualClock(true);
    StartUp(program_, arguments);
    started_ = true;
  }
  void Stop() {
    if (started_) ShutDown(program_);
    started_ = false;
  }
  // The presented frame's pixel.
  uint16_t Shown(int32_t x, int32_t y) const {
    const std::vector<uint8_t>& frame = zolt::headless::LastPresentedFrame();
    const std::size_t at = (static_cast<std::size_t>(y) * program_.frame.width + x) * 2;
    return static_cast<uint16_t>(frame[at] | frame[at + 1] << 8);
  }

  Program program_;
  bool started_ = false;
};

constexpr int8_t kMarker = 99;  // a shade no rule gives

// Where the marked cell of column 0 is, in rows from cell 0, sub-row slide included.
double MarkedRows(const Rain& rain) {
  const RainColumn& column = rain.columns[0];
  for (int i = 0; i <= column.LastCell(); ++i) {
    if (column.Cell(i).shade == kMarker) return i + column.offset / rain.layout.rowHeight;
  }
  ADD_FAILURE() << "the marked cell is gone";
  return 0.0;
}

TEST_F(TunedRain, SixRowsPerSecondAtAnyFrameRate) {
  double jump25 = 0.0;
  for (int32_t rate : {25, 60, 144}) {
    SCOPED_TRACE(rate);
    Start({"--speed", "6:6", "--no-welcome", "640", "480", std::to_string(rate)});
    Rain& rain = program_.rain;
    for (const RainColumn& column : rain.columns) EXPECT_EQ(column.rowsPerSecond, 6.0);
    rain.columns[0].Cell(0).shade = kMarker;
    const uint64_t start = zolt::headless::ClockMicroseconds();
    RunFrame(program_);  // the first frame has no time before it: the rain stands
    EXPECT_EQ(MarkedRows(rain), 0.0);
    uint64_t last = start;
    int frames = 0;
    while (zolt::headless::ClockMicroseconds() - start < 3'000'000) {
      last = zolt::headless::ClockMicroseconds();
      RunFrame(program_);
      ++frames;
    }
    const double seconds = (last - start) / 1e6;
    EXPECT_NEAR(MarkedRows(rain) / seconds, 6.0, 0.06);
    // The mean jump per frame, in pixels: 24-pixel rows.
    const double jump = MarkedRows(rain) * 24.0 / frames;
    if (rate == 25) jump25 = jump;
    if (rate == 60) {
      EXPECT_LT(jump, jump25 / 2);
    }
    RecordProperty("jump_at_" + std::to_string(rate), std::to_string(jump));
  }
}

TEST_F(TunedRain, WithoutASpeedAColumnMovesItsPixelsPerFrameAtAnyRate) {
  for (int32_t rate : {25, 60}) {
    Start({"--no-welcome", "640", "480", std::to_string(rate)});
    const RainColumn& column = program_.rain.columns[3];
    const double speed = column.speed;
    RunFrame(program_);
    EXPECT_EQ(column.offset, speed);
    EXPECT_EQ(column.rowsPerSecond, 0.0);
  }
}

TEST_F(TunedRain, RunsDensityShowsThatShareOfTheColumnsAndLeavesTheOthersBlack) {
  Start({"--density", "50", "--no-welcome", "640", "480", "0"});
  RunFrame(program_);
  RunFrame(program_);
  const Rain& rain = program_.rain;
  int shown = 0;
  for (int c = 0; c < rain.ColumnCount(); ++c) {
    shown += rain.Shown(c);
    bool lit = false;
    for (int32_t y = 0; y < program_.frame.height && !lit; ++y) {
      for (int32_t x = rain.ColumnX(c); x < rain.ColumnX(c) + 18; ++x)
        lit = lit || Shown(x, y) != 0;
    }
    EXPECT_EQ(lit, rain.Shown(c)) << "column " << c;
  }
  EXPECT_EQ(shown, 15);
}

// The pixel rows of the last frame shown that hold no lit pixel, and its pixels.
std::vector<bool> BlankRows(int32_t width, int32_t height) {
  const std::vector<uint8_t>& frame = zolt::headless::LastPresentedFrame();
  std::vector<bool> blank(static_cast<std::size_t>(height), true);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width && blank[y]; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 2;
      blank[y] = (frame[at] | frame[at + 1]) == 0;
    }
  }
  return blank;
}

TEST_F(TunedRain, TheGridStandsWhileItsGlyphsChange) {
  Start({"--style", "grid", "--zoom", "2", "--no-welcome", "640", "480", "25"});
  const int32_t width = program_.frame.width, height = program_.frame.height;
  for (int frame = 0; frame < 5; ++frame) RunFrame(program_);
  const std::vector<bool> before = BlankRows(width, height);
  const std::vector<uint8_t> first = zolt::headless::LastPresentedFrame();
  for (int frame = 0; frame < 25; ++frame) RunFrame(program_);  // a second on
  const std::vector<bool> after = BlankRows(width, height);
  // Each 24-pixel row ends in the glyph cells' two margin rows, black in both frames.
  for (int32_t y = 0; y < height; ++y) {
    if (y % 24 >= 22) {
      EXPECT_TRUE(before[y] && after[y]) << y;
    }
  }
  int lit = 0;
  for (int32_t y = 0; y < height; ++y) lit += !after[y];
  EXPECT_GT(lit, height / 2);
  EXPECT_NE(first, zolt::headless::LastPresentedFrame());
}

// The lit pixels of the last frame shown that are dimmer than a stroke (green below 48 of
// 63) and lie 2 to 4 pixels beside one (green 48 or more) in the same row: past the
// glyphs' own edge, one pixel wide.
int DimPixelsBesideStrokes(int32_t width, int32_t height) {
  const std::vector<uint8_t>& frame = zolt::headless::LastPresentedFrame();
  const auto green = [&](int32_t x, int32_t y) {
    if (x < 0 || x >= width) return 0;
    const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 2;
    return (static_cast<uint16_t>(frame[at] | frame[at + 1] << 8) >> 5) & 63;
  };
  const auto strokeWithin = [&](int32_t x, int32_t y, int32_t reach) {
    for (int32_t d = -reach; d <= reach; ++d) {
      if (green(x + d, y) >= 48) return true;
    }
    return false;
  };
  int dim = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int g = green(x, y);
      dim += g > 0 && g < 48 && strokeWithin(x, y, 4) && !strokeWithin(x, y, 1);
    }
  }
  return dim;
}

TEST_F(TunedRain, GlowAddsDimPixelsBesideTheStrokes) {
  int dim[2] = {};
  for (bool glow : {false, true}) {
    std::vector<std::string> arguments = {"--style", "grid", "--zoom", "2", "--no-welcome"};
    if (glow) arguments.push_back("--glow");
    Start(arguments);
    for (int frame = 0; frame < 50; ++frame) RunFrame(program_);
    for (int frame = 0; frame < 5; ++frame) {
      RunFrame(program_);
      dim[glow] += DimPixelsBesideStrokes(program_.frame.width, program_.frame.height);
    }
  }
  EXPECT_GT(dim[1], 3 * dim[0]);
  EXPECT_EQ(program_.halos[2][5].height, glyphs[2][5].height + 2 * kHaloMargin);
}

TEST_F(TunedRain, DepthAddsAFarRainOfTwiceTheColumnsAtHalfTheSize) {
  Start({"--style", "grid", "--depth", "--no-welcome", "640", "480", "25"});
  EXPECT_EQ(program_.farRain.ColumnCount(), 2 * program_.rain.ColumnCount());
  EXPECT_EQ(program_.farRain.layout.rowHeight, program_.rain.layout.rowHeight / 2);
  EXPECT_EQ(program_.farGlyphs[2][5].width, glyphs[2][5].width / 2);
  for (int frame = 0; frame < 25; ++frame) RunFrame(program_);
  // Far columns move at half the near ones' speeds ...
  double near = 0.0, far = 0.0;
  for (const RainColumn& column : program_.rain.columns) near += column.rowsPerSecond;
  for (const RainColumn& column : program_.farRain.columns) far += column.rowsPerSecond;
  EXPECT_NEAR(far / program_.farRain.ColumnCount(), near / program_.rain.ColumnCount() / 2, 1.0);
  // ... and light half the near ones' share of their cells.
  const auto litShare = [](const Rain& rain) {
    double lit = 0.0, cells = 0.0;
    for (const RainColumn& column : rain.columns) {
      for (const RainCell& cell : column.cells) lit += cell.IsLit();
      cells += static_cast<double>(column.cells.size());
    }
    return lit / cells;
  };
  EXPECT_LT(litShare(program_.farRain), 0.75 * litShare(program_.rain));
}

// The readout's corner of the last frame shown, and the readout of `rate` drawn on black.
void ExpectReadout(const FrameSettings& frameSize, int32_t rate, uint32_t rgb) {
  const int32_t frameWidth = frameSize.width;
  zolt::Image expected;
  zolt::CreateImage(expected, frameWidth, frameSize.height, true);
  DrawFrameRate(expected, rate, rgb);
  const std::vector<uint8_t>& frame = zolt::headless::LastPresentedFrame();
  int differing = 0, lit = 0;
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 8 * 6 + 4; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * frameWidth + x) * 2;
      const auto shown = static_cast<uint16_t>(frame[at] | frame[at + 1] << 8);
      differing += shown != zolt::GetPixel(expected, x, y);
      lit += shown != 0;
    }
  }
  zolt::FreeImage(expected);
  EXPECT_EQ(differing, 0) << FrameRateText(rate);
  EXPECT_GT(lit, 40);
}

TEST_F(TunedRain, TheReadoutShowsTheVirtualClocksRateInBothStyles) {
  struct Case {
    std::vector<std::string> arguments;
    int32_t rate;
    uint32_t rgb;
  };
  const Case cases[] = {
      {{"--fps", "320", "240", "50"}, 50, 0x00FF00},
      {{"--fps", "--style", "trails", "320", "240", "20"}, 20, 0x00FF00},
      {{"--fps", "--colour", "amber", "--speed", "3:9", "320", "240", "25"}, 25, 0xFFB000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(FrameRateText(c.rate));
    std::vector<std::string> arguments = c.arguments;
    arguments.push_back("--no-welcome");
    Start(arguments);
    for (int frame = 0; frame < c.rate * 5 / 2; ++frame) RunFrame(program_);
    ExpectReadout(program_.frame, c.rate, c.rgb);
  }
}

TEST(FrameRateMeter, FramesOfTheLastWholeSecond) {
  FrameRateMeter meter;
  // The first call only starts the measurement and is not itself counted as a frame.
  meter.Count(5000);
  EXPECT_EQ(meter.Rate(), -1);
  // Counts 142 frames, the last at 5994, which is 994 ms after the start. The one at 6001 makes
  // 143.
  for (uint32_t t = 5000 + 7; t < 5000 + 1000; t += 7) meter.Count(t);
  EXPECT_EQ(meter.Rate(), -1);  // not a second yet
  meter.Count(6001);            // 143 frames in 1001 ms
  EXPECT_EQ(meter.Rate(), 143);
  meter.Count(6001 + 2500);  // one frame in 2.5 s
  EXPECT_EQ(meter.Rate(), 0);
  meter.Count(UINT32_MAX - 10);  // the counter wraps
  // From UINT32_MAX - 10 to 989 is exactly 1000 ms in unsigned arithmetic, so one frame gives a
  // rate of 1.
  meter.Count(989);
  EXPECT_EQ(meter.Rate(), 1);
}

TEST(FrameClock, NoTimeBeforeTheFirstFrameAndAtMostASecondAfterAPause) {
  FrameClock clock;
  EXPECT_EQ(clock.Tick(100), 0.0);
  EXPECT_EQ(clock.Tick(140), 0.04);
  // 8860 ms have passed, but the step is cut to the longest frame, so the rain does not leap after
  // a pause.
  EXPECT_EQ(clock.Tick(9000), FrameClock::kLongestFrame);
  EXPECT_EQ(clock.Tick(UINT32_MAX - 49), FrameClock::kLongestFrame);
  EXPECT_EQ(clock.Tick(50), 0.1);  // across the counter's wrap
}

}  // namespace
}  // namespace drizel
