#include <gtest/gtest.h>

#include "app/display_mode.h"

namespace drizel {
namespace {

TEST(ZoomedFrameSize, DividesCommonScreensAndKeepsAtLeastOneColumnAndRow) {
  struct Case {
    int32_t width, height, zoom;
    FrameSize frame;
  };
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

}  // namespace
}  // namespace drizel
