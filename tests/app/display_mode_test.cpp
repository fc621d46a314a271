/*
 * Checks the arithmetic that fits a frame to a screen: the size left after a zoom, and the zoom
 * chosen from a height.
 */
#include <gtest/gtest.h>

#include "app/display_mode.h"

namespace drizel {
namespace {

TEST(ZoomedFrameSize, DividesCommonScreensAndKeepsAtLeastOneColumnAndRow) {
  struct Case {
    int32_t width, height, zoom;
    FrameSize frame;
  };
  // Division drops the remainder: 2560 / 3 is 853. 100 x 10 at zoom 8 would be 12 x 1, so the
  // width rises to 21, one column.
  const Case cases[] = {
      {1920, 1080, 2, {960, 540}}, {1920, 1080, 1, {1920, 1080}}, {3840, 2160, 4, {960, 540}},
      {2560, 1440, 3, {853, 480}}, {1366, 768, 2, {683, 384}},    {1024, 768, 8, {128, 96}},
      {801, 601, 2, {400, 300}},   {100, 10, 8, {21, 1}},         {0, 0, 1, {21, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ZoomedFrameSize(c.width, c.height, c.zoom), c.frame)
        << c.width << " x " << c.height << " / " << c.zoom;
  }
}

TEST(AutoZoomFor, OnePerFiveHundredFortyLinesRoundedFromOneToEight) {
  struct Case {
    int32_t height, zoom;
  };
  // Halves round up: 810 / 540 is 1.5 and gives 2, while 4590 / 540 is 8.5 and is held to 8.
  const Case cases[] = {{0, 1},    {200, 1},  {768, 1},  {809, 1},  {810, 2},  {1080, 2},
                        {1200, 2}, {1349, 2}, {1350, 3}, {1440, 3}, {1600, 3}, {2160, 4},
                        {2880, 5}, {4320, 8}, {4590, 8}, {9000, 8}, {-100, 1}};
  for (const Case& c : cases) EXPECT_EQ(AutoZoomFor(c.height), c.zoom) << c.height;
}

}  // namespace
}  // namespace drizel
