#include "app/trails.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/glyph_atlas.h"
#include "app/rain.h"
#include "app/rain_layout.h"
#include "app/rain_pixels.h"
#include "app/random.h"
#include "zolt.h"

namespace drizel {
namespace {

// The green level that every pixel of every glyph has in these tests, with red and blue 4:
// the tinted blit then gives each cell's shade back as a plain number.
constexpr int32_t kGlyphGreen = 40;

class TrailsTest : public ::testing::Test {
 protected:
  void SetUp() override { SeedRandom(2026); }
  void TearDown() override {
    FreeGlyphAtlas();
    zolt::FreeImage(frame_);
    EXPECT_EQ(zolt::allocatedMemory, 0);
  }
  // The rain's columns for a frame, laid out with twenty rows or at the sheet's pitch, with
  // glyphs of the sheet's size. The frame image is the frame's size only when the test looks
  // at its pixels; otherwise a single pixel, so that the blits are clipped away and thousands
  // of frames stay quick.
  void UseFrame(int32_t width, int32_t height, bool pitch = false, bool drawn = false) {
    UseRainLayout(rain_, pitch ? GlyphPitchLayout(width, height, 20, 24)
                               : TwentyRowLayout(width, height, std::min(width / 21, 60)));
    for (auto& column : glyphs) {
      for (zolt::Image& glyph : column) {
        zolt::CreateImage(glyph, 18, 22, false);
        zolt::FillImage(glyph, zolt::PackRGB(4, kGlyphGreen, 4));
      }
    }
    zolt::CreateImage(frame_, drawn ? width : 1, drawn ? height : 1, true);
    InitRain(rain_, 10.0, 10.0);
  }
  // One frame of 1/25 s: the rain moved on and drawn.
  void Frame() {
    StepTrails(rain_, 1.0 / 25);
    DrawRain(frame_, rain_, tints_);
  }
  zolt::Image frame_;
  Rain rain_;
  ShadeTints tints_;
  std::vector<RainColumn>& columns = rain_.columns;
};

// The first break of the stream rules in one column, from its bottom to its top, or "": a
// head in kHeadShade, then a tail whose cell k has TailShade(k, L) for a length L from 5 to
// 25, then black cells or the next head. The part below the lowest head may be the end of a
// tail whose head has dropped out. (Plain tests rather than assertions per cell keep
// thousands of frames quick.)
std::string StreamFault(const RainColumn& column) {
  std::vector<int8_t> tail;
  bool afterHead = false;  // the cells since the last head are a tail in the making
  bool afterGap = false;
  std::string fault;
  const auto endTail = [&](bool cutByTop) {
    if (!afterHead || !fault.empty()) return;
    const auto length = static_cast<int32_t>(tail.size());
    if (!cutByTop && (length < kShortestTail || length > kLongestTail)) {
      fault = "a tail of " + std::to_string(length) + " cells";
      return;
    }
    // A tail cut by the top is checked against every length it could still reach.
    bool fits = false;
    for (int32_t whole = std::max(length, kShortestTail); whole <= kLongestTail; ++whole) {
      bool all = true;
      for (int32_t k = 1; k <= length; ++k) all = all && tail[k - 1] == TailShade(k, whole);
      fits = fits || (all && (cutByTop || whole == length));
    }
    if (!fits) fault = "a tail of " + std::to_string(length) + " cells off its shades";
  };
  int8_t previous = kHeadShade;
  bool previousLit = false;  // the cell below is a head or a tail cell
  for (int i = column.LastCell(); i >= kFirstCell && fault.empty(); --i) {
    const int8_t shade = column.Cell(i).shade;
    if (shade == kHeadShade) {
      endTail(false);
      afterHead = true;
      afterGap = false;
      tail.clear();
    } else if (shade == kGapShade) {
      endTail(false);
      afterHead = false;
      afterGap = true;
    } else if (afterGap) {
      fault = "a tail cell right above a gap, cell " + std::to_string(i);
    } else if (shade <= kHeadShade || shade >= kGapShade) {
      fault = "shade " + std::to_string(shade) + " in cell " + std::to_string(i);
    } else if (previousLit && shade <= previous) {
      // Darker upwards, from the head or from the cut end of a tail at the bottom.
      fault = "a tail that does not darken upwards at cell " + std::to_string(i);
    } else if (afterHead) {
      tail.push_back(shade);
    }
    previousLit = shade != kGapShade;
    previous = shade;
  }
  endTail(true);
  return fault;
}

TEST(TailShade, FromTheGlyphsOwnBrightnessEvenlyToOneStepShortOfBlack) {
  for (int32_t tail = kShortestTail; tail <= kLongestTail; ++tail) {
    EXPECT_EQ(TailShade(1, tail), 0);
    for (int32_t k = 2; k <= tail; ++k) EXPECT_GT(TailShade(k, tail), TailShade(k - 1, tail));
    EXPECT_LT(TailShade(tail, tail), kGapShade);
    EXPECT_GE(TailShade(tail, tail), kGapShade - kGapShade / tail - 1);
  }
}

TEST_F(TrailsTest, StreamsKeepTheirRulesOverThousandsOfFramesAtEverySize) {
  struct Case {
    int32_t width, height;
    bool pitch;
    int32_t density;
  };
  const Case cases[] = {
      {640, 480, false, 60}, {320, 200, false, 30}, {1920, 1080, false, 90},
      {21, 100, false, 100}, {1024, 768, true, 60}, {400, 300, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.pitch ? " pitch" : "")
                                    << ", density " << c.density);
    UseFrame(c.width, c.height, c.pitch);
    InitTrails(rain_, c.density);
    std::string fault;
    for (int frame = 0; frame < 3000 && fault.empty(); ++frame) {
      Frame();
      for (std::size_t c = 0; c < columns.size() && fault.empty(); ++c) {
        fault = StreamFault(columns[c]);
        if (!fault.empty())
          fault = "frame " + std::to_string(frame) + ", column " + std::to_string(c) + ": " + fault;
      }
    }
    EXPECT_EQ(fault, "");
    FreeGlyphAtlas();
    zolt::FreeImage(frame_);
  }
}

TEST_F(TrailsTest, EachCellIsDrawnInItsShadeAndGapsStayBlack) {
  UseFrame(640, 480, false, true);  // rows 24 apart, glyphs 22 high: no two cells meet
  InitTrails(rain_, 50);
  for (int frame = 0; frame < 40; ++frame) {
    zolt::FillImage(frame_, 0);
    Frame();
  }
  int heads = 0, gaps = 0;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    const RainColumn& column = columns[c];
    for (int i = 0; i < 19; ++i) {
      const int8_t shade = column.Cell(i).shade;
      const uint16_t pixel = zolt::GetPixel(frame_, rain_.layout.ColumnX(c) + 9,
                                            rain_.layout.CellY(i, column.offset) + 11);
      const int32_t green = shade == kGapShade ? 0 : std::clamp(kGlyphGreen - shade, 0, 63);
      EXPECT_EQ(zolt::rgb565::Green(pixel), green) << "column " << c << ", cell " << i;
      heads += shade == kHeadShade;
      gaps += shade == kGapShade;
    }
  }
  EXPECT_GT(heads, 10);
  EXPECT_GT(gaps, 100);
}

TEST_F(TrailsTest, DrawsInsideFramesOfAnyShape) {
  struct Case {
    int32_t width, height;
    bool pitch;
  };
  for (const Case& c : {Case{21, 100, false}, Case{41, 23, true}, Case{1024, 768, true}}) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    UseFrame(c.width, c.height, c.pitch, true);
    InitTrails(rain_, kDefaultTrailsDensity);
    int lit = 0;
    for (int frame = 0; frame < 50; ++frame) {
      zolt::FillImage(frame_, 0);
      Frame();
      for (int32_t i = 0; i < c.width * c.height; ++i) lit += frame_.pixels[i] != 0;
    }
    EXPECT_GT(lit, 0);
    FreeGlyphAtlas();
    zolt::FreeImage(frame_);
  }
}

TEST_F(TrailsTest, TheShareOfCellsInStreamsIsTheDensityAskedFor) {
  for (int32_t density : {1, 10, 35, 60, 90, 100}) {
    SCOPED_TRACE(density);
    UseFrame(640, 480);
    InitTrails(rain_, density);
    int64_t lit = 0, cells = 0;
    for (int frame = 0; frame < 1000; ++frame) {
      Frame();
      for (const RainColumn& column : columns) {
        for (int i = 0; i < kTwentyRows; ++i) lit += column.Cell(i).shade != kGapShade;
        cells += kTwentyRows;
      }
    }
    EXPECT_NEAR(100.0 * lit / cells, density, 5.0);
    FreeGlyphAtlas();
    zolt::FreeImage(frame_);
  }
}

TEST_F(TrailsTest, AboutOneTailGlyphInThirtyChangesEverySecond) {
  UseFrame(640, 480);
  InitTrails(rain_, 100);
  for (RainColumn& column : columns) column.speed = 0.0;  // cells stay where they are
  int64_t changes = 0, tailCellSeconds = 0;
  std::vector<RainColumn> before = columns;
  const double seconds = 1.0 / 25;
  for (int frame = 0; frame < 2500; ++frame) {
    StepTrails(rain_, seconds);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      for (std::size_t i = 0; i < columns[c].cells.size(); ++i) {
        const RainCell& now = columns[c].cells[i];
        const RainCell& then = before[c].cells[i];
        EXPECT_EQ(now.shade, then.shade);
        if (now.shade == kHeadShade || now.shade == kGapShade) {
          EXPECT_EQ(now.glyphColumn * 10 + now.glyphRow, then.glyphColumn * 10 + then.glyphRow);
          continue;
        }
        ++tailCellSeconds;
        changes += now.glyphColumn != then.glyphColumn || now.glyphRow != then.glyphRow;
      }
    }
    before = columns;
  }
  // A change picks the same glyph again once in a hundred.
  const double expected = tailCellSeconds * seconds * kTailChangesPerSecond * 0.99;
  EXPECT_NEAR(changes, expected, expected * 0.1);
}

}  // namespace
}  // namespace drizel
