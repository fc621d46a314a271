/*
 * Tests which overlay set-ups ShowableSource accepts, and the conversion between desktop
 * rectangles and top-down ones. Each acceptance case alters one valid set-up and expects either a
 * source size or a refusal. The rectangle cases go through TopDown and back through DesktopRect
 * with the same screen height, so the two must be exact inverses.
 */
#include "platform/back_end.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zolt::platform {
namespace {

// A 640 x 480 source, rows 1280 bytes apart.
OverlaySetup ValidSetup() {
  // Source edges are exclusive and bottom is the larger row number: 640 - 0 columns and 480 - 0
  // rows. At two bytes a pixel, 1280 is the smallest pitch that holds a row.
  OverlaySetup setup;
  setup.length = sizeof(OverlaySetup);
  setup.sourceFormat = FOURCC_R565;
  setup.sourcePitch = 1280;
  setup.source = {0, 480, 640, 0};
  return setup;
}

TEST(ShowableSource, TakesOnlyASetUpThatABackEndCanShow) {
  struct Case {
    const char* what;
    void (*change)(OverlaySetup&);
    ScreenSize largest;
    int64_t width, height;  // 0 x 0: refused
  };
  const ScreenSize any = {INT32_MAX, INT32_MAX};
  const Case cases[] = {
      {"as it is", [](OverlaySetup&) {}, any, 640, 480},
      {"a source away from the origin",
       [](OverlaySetup& s) {
         // Size comes from differences, not from the far edges: 740 - 100 = 640 and 50 - 2 = 48.
         s.source = {100, 50, 740, 2};
       },
       any, 640, 48},
      {"the largest source", [](OverlaySetup&) {}, {640, 480}, 640, 480},
      {"the pitch of one row", [](OverlaySetup& s) { s.sourcePitch = 1280; }, any, 640, 480},
      {"one column too wide", [](OverlaySetup&) {}, {639, 480}, 0, 0},
      {"one row too high", [](OverlaySetup&) {}, {640, 479}, 0, 0},
      {"a pitch a byte short", [](OverlaySetup& s) { s.sourcePitch = 1279; }, any, 0, 0},
      {"the wrong length", [](OverlaySetup& s) { s.length = 52; }, any, 0, 0},
      {"another format", [](OverlaySetup& s) { s.sourceFormat = FOURCC_LUT8; }, any, 0, 0},
      {"no columns", [](OverlaySetup& s) { s.source.right = 0; }, any, 0, 0},
      {"no rows", [](OverlaySetup& s) { s.source.bottom = 0; }, any, 0, 0},
      {"rows the wrong way round",
       [](OverlaySetup& s) {
         // Here bottom is 0 and top 480, so the height would be -480.
         s.source = {0, 0, 640, 480};
       },
       any, 0, 0},
      // Fields whose difference does not fit in 32 bits.
      {"a source wider than 32 bits",
       [](OverlaySetup& s) {
         // The width is 4294967295, which would wrap to -1 in 32-bit arithmetic; the difference
         // has to be taken in a wider type before it is compared.
         s.source = {INT32_MIN, 1, INT32_MAX, 0};
         s.sourcePitch = UINT32_MAX;
       },
       any, 0, 0},
  };
  for (const Case& c : cases) {
    // A fresh set-up for each case keeps one change from leaking into the next.
    OverlaySetup setup = ValidSetup();
    c.change(setup);
    const std::optional<SourceSize> source = ShowableSource(setup, c.largest);
    // Must be fatal: the checks below dereference the result, and only a refusal that was expected
    // may skip them.
    ASSERT_EQ(source.has_value(), c.width != 0) << c.what;
    if (!source) continue;
    EXPECT_EQ(source->width, c.width) << c.what;
    EXPECT_EQ(source->height, c.height) << c.what;
  }
}

TEST(TopDown, TurnsDesktopRectanglesOverAndBack) {
  struct Case {
    Rect desktop;
    int32_t screenHeight;
    TopDownRect topDown;
  };
  // Desktop rows count upwards and both edges are inclusive, so sizes gain one and y is
  // screenHeight - 1 - top. For the window: 650 - 10 + 1 = 641, 490 - 10 + 1 = 481 and 768 - 1 -
  // 490 = 277. Nothing is clipped; negative positions remain.
  const Case cases[] = {
      {{0, 0, 1023, 767}, 768, {0, 0, 1024, 768}},     // the whole screen
      {{10, 10, 650, 490}, 768, {10, 277, 641, 481}},  // a window above the bottom edge
      {{0, 767, 0, 767}, 768, {0, 0, 1, 1}},           // the top left pixel
      {{-34, 1, 133, 8}, 10, {-34, 1, 168, 8}},        // hanging over the left edge
      {{0, 0, 99, 99}, 50, {0, -50, 100, 100}},        // higher than the screen
  };
  for (const Case& c : cases) {
    const TopDownRect t = TopDown(c.desktop, c.screenHeight);
    EXPECT_EQ(t.x, c.topDown.x);
    EXPECT_EQ(t.y, c.topDown.y) << c.desktop.top;
    EXPECT_EQ(t.width, c.topDown.width);
    EXPECT_EQ(t.height, c.topDown.height);
    // Going back, the window's top is 768 - 1 - 277 = 490 and its bottom 490 - 481 + 1 = 10.
    const Rect back = DesktopRect(t, c.screenHeight);
    EXPECT_EQ(back.left, c.desktop.left);
    EXPECT_EQ(back.bottom, c.desktop.bottom);
    EXPECT_EQ(back.right, c.desktop.right);
    EXPECT_EQ(back.top, c.desktop.top);
  }
}

}  // namespace
}  // namespace zolt::platform
