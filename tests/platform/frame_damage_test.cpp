#include "platform/frame_damage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/frame_scaler.h"
#include "support/cpu_path_printer.h"
#include "tests/platform/frame_changes.h"

namespace zolt::platform {

// For gtest's messages.
std::ostream& operator<<(std::ostream& out, const FrameRect& rect) {
  return out << "{" << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height << "}";
}

namespace {

// Pixels changed in a black frame of 64 x 48, and the rectangles that say so: spans less than
// kDamageGap apart are one, a band's rectangle spans its changed rows alone, and a rectangle
// right below one of the same columns grows it.
TEST(FindChangedRects, JoinsNearSpansAndGrowsColumnsDown) {
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> changedPixels;  // x, y
    std::vector<FrameRect> rects;
  };
  const Case cases[] = {
      {"nothing", {}, {}},
      {"one pixel in a corner", {{63, 47}}, {{63, 47, 1, 1}}},
      {"two near pixels of a row", {{3, 5}, {19, 5}}, {{3, 5, 17, 1}}},
      {"two far pixels of a row", {{3, 5}, {20, 5}}, {{3, 5, 1, 1}, {20, 5, 1, 1}}},
      {"rows of a band", {{8, 2}, {9, 9}}, {{8, 2, 2, 8}}},
      {"a column down three bands",
       {{7, 0}, {7, 15}, {7, 16}, {7, 31}, {7, 32}, {7, 40}},
       {{7, 0, 1, 41}}},
      {"a column broken by a band's untouched row",
       {{7, 0}, {7, 15}, {7, 17}, {7, 20}},
       {{7, 0, 1, 16}, {7, 17, 1, 4}}},
  };
  for (const Case& c : cases) {
    KeptFrame kept;
    std::vector<uint16_t> frame(64 * 48, 0);
    KeepWholeFrame(kept, frame.data(), 64, 48, 64 * 2);
    for (const auto& [x, y] : c.changedPixels) frame[y * 64 + x] = 0x1234;
    std::vector<FrameRect> changed;
    FindChangedRects(kept, frame.data(), 64 * 2, changed);
    EXPECT_EQ(changed, c.rects) << c.name;
  }
}

// What a presentation sends: the whole frame first, where the window no longer shows the frame
// kept, and after a frame of which most changed (then for kWholeFramesAfterBusy frames more,
// without comparing); else only what changed, or nothing.
TEST(FrameChanges, SendsWholeFramesWhereComparingCannotPay) {
  FrameDamage damage;
  std::vector<uint16_t> frame(64 * 48, 0);
  const auto send = [&](bool stillShown) {
    return FrameChanges(damage, frame.data(), 64, 48, 64 * 2, stillShown);
  };
  const std::vector<FrameRect> whole = {{0, 0, 64, 48}};
  EXPECT_EQ(send(true), whole) << "the first frame";
  frame[5 * 64 + 7] = 1;
  EXPECT_EQ(send(true), (std::vector<FrameRect>{{7, 5, 1, 1}}));
  frame[5 * 64 + 8] = 1;
  EXPECT_EQ(send(false), whole) << "a window that no longer shows the frame";
  EXPECT_TRUE(send(true).empty()) << "nothing changed";
  std::fill(frame.begin(), frame.end(), uint16_t{2});
  EXPECT_EQ(send(true), whole) << "all changed";
  for (int n = 0; n < kWholeFramesAfterBusy; ++n) {
    frame[0] = static_cast<uint16_t>(10 + n);
    EXPECT_EQ(send(true), whole) << "frame " << n << " after";
  }
  frame[0] = 99;
  EXPECT_EQ(send(true), (std::vector<FrameRect>{{0, 0, 1, 1}})) << "compared again";
}

// Worked by hand: 2 source pixels to 5 sample at -0.3 (held at 0), 0.1, 0.5, 0.9 and 1.3 (held
// at 1) bilinear, the last four weighing the right pixel 12, 64, 115 and 0; nearest takes the
// pixel under centres 0.2, 0.6, 1.0, 1.4 and 1.8.
TEST(AxisReach, TakesTheNextPixelOnlyWhereItWeighs) {
  struct Case {
    ScaleFilter filter;
    int32_t sourceFirst, sourceEnd, first, end;
  };
  const Case cases[] = {
      {ScaleFilter::kLinear, 0, 1, 0, 4},  {ScaleFilter::kLinear, 1, 2, 1, 5},
      {ScaleFilter::kLinear, 0, 2, 0, 5},  {ScaleFilter::kLinear, 1, 1, 0, 0},
      {ScaleFilter::kNearest, 0, 1, 0, 2}, {ScaleFilter::kNearest, 1, 2, 2, 5},
  };
  for (const Case& c : cases) {
    int32_t first = -1, end = -1;
    AxisReach(2, 5, c.filter, c.sourceFirst, c.sourceEnd, first, end);
    EXPECT_EQ(first, c.first) << c.sourceFirst << ".." << c.sourceEnd;
    EXPECT_EQ(end - first, c.end - c.first) << c.sourceFirst << ".." << c.sourceEnd;
  }
}

// Frames sent as the presentations send them (the whole first, then each changed rectangle's
// reach scaled into the destination that holds the frame before) give the destination of each
// frame scaled whole, for both filters, ratios up and down, whole ratios with loops of their
// own, the same size, two- and four-byte pixels, on every processor path.
TEST(ScaleFrameRegion, ChangedRectanglesGiveTheWholeFramesPixels) {
  struct Case {
    int32_t sourceWidth, sourceHeight, width, height;
    PixelLayout layout;
  };
  const Case cases[] = {{64, 48, 80, 60, {}},
                        {40, 30, 80, 60, {}},
                        {40, 30, 120, 90, {}},
                        {64, 48, 144, 108, {}},
                        {64, 48, 64, 48, {}},
                        {64, 48, 37, 29, {}},
                        {33, 17, 100, 51, {2, 11, 5, 0, 0}}};
  for (const CpuPath path : {CpuPath::kPlain, CpuPath::kSse2, CpuPath::kAvx2}) {
    const ScopedCpuPath scope(path);
    for (const ScaleFilter filter : {ScaleFilter::kLinear, ScaleFilter::kNearest}) {
      for (const Case& c : cases) {
        std::mt19937 random(static_cast<uint32_t>(c.width * 7 + c.height));
        FrameScale scale, wholeScale;
        ASSERT_TRUE(PlanFrameScale(scale, c.sourceWidth, c.sourceHeight, c.width, c.height,
                                   c.layout, filter));
        wholeScale = scale;
        const std::ptrdiff_t sourcePitch = std::ptrdiff_t{c.sourceWidth} * 2;
        const std::ptrdiff_t pitch = std::ptrdiff_t{c.width} * c.layout.bytesPerPixel;
        std::vector<uint16_t> frame(static_cast<std::size_t>(c.sourceWidth) * c.sourceHeight);
        ChangeFrame(random, frame, c.sourceWidth, c.sourceHeight, 1);
        std::vector<uint8_t> shown(static_cast<std::size_t>(pitch) * c.height);
        std::vector<uint8_t> whole(shown.size());
        ScaleFrame(scale, frame.data(), sourcePitch, shown.data(), pitch);
        KeptFrame kept;
        KeepWholeFrame(kept, frame.data(), c.sourceWidth, c.sourceHeight, sourcePitch);
        std::vector<FrameRect> changed;
        for (int step = 0; step < 40; ++step) {
          ChangeFrame(random, frame, c.sourceWidth, c.sourceHeight, step);
          FindChangedRects(kept, frame.data(), sourcePitch, changed);
          for (const FrameRect& rect : changed) {
            const FrameRect reach = DestinationReach(scale, rect);
            ScaleFrameRegion(scale, frame.data(), sourcePitch,
                             shown.data() + reach.y * pitch + reach.x * c.layout.bytesPerPixel,
                             pitch, reach);
          }
          KeepChangedRects(kept, frame.data(), sourcePitch, changed);
          ScaleFrame(wholeScale, frame.data(), sourcePitch, whole.data(), pitch);
          ASSERT_EQ(shown, whole) << CpuPathName(path) << " "
                                  << (filter == ScaleFilter::kLinear ? "bilinear " : "nearest ")
                                  << c.sourceWidth << "x" << c.sourceHeight << " -> " << c.width
                                  << "x" << c.height << " at step " << step;
        }
      }
    }
  }
}

}  // namespace
}  // namespace zolt::platform
