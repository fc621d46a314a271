#include "tools/make_assets/pointer_picture.h"

namespace zolt::assets {

// True when the picture pixel (x, y) or one of its eight neighbours lies on the shape, which
// sits one pixel in from the picture's top-left corner.
static bool TouchesShape(const GlyphBitmap& shape, int32_t x, int32_t y) {
  for (int32_t dy = -1; dy <= 1; ++dy) {
    for (int32_t dx = -1; dx <= 1; ++dx) {
      if (shape.InkAt(x + dx - 1, y + dy - 1)) return true;
    }
  }
  return false;
}

std::vector<uint16_t> BuildPointer(const GlyphBitmap& shape) {
  std::vector<uint16_t> picture(kPointerWidth * kPointerHeight, 0);
  for (int32_t y = 0; y < kPointerHeight; ++y) {
    for (int32_t x = 0; x < kPointerWidth; ++x) {
      uint16_t& pixel = picture[y * kPointerWidth + x];
      if (shape.InkAt(x - 1, y - 1)) {
        pixel = kPointerFill;
      } else if (TouchesShape(shape, x, y)) {
        pixel = kPointerOutline;
      }
    }
  }
  return picture;
}

}  // namespace zolt::assets
