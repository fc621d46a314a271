// A rectangle of a frame or of a destination, in its pixels.
#pragma once

#include <cstdint>

namespace zolt::platform {

struct FrameRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const FrameRect&) const = default;
};

}  // namespace zolt::platform
