#include "draw/spans.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "draw/pixels.h"

namespace zolt {

void DrawHSpan(const Image& image, int32_t xa, int32_t xb, int32_t y, uint16_t colour) {
  if (xa > xb) std::swap(xa, xb);
  if (xa == xb) return;
  const int64_t count = int64_t{xb} - xa + 1;
  // Two pixels per 32-bit store from the left end, then the odd pixel alone. The stores go
  // through memcpy because a run may start on any 16-bit boundary.
  const uint32_t pair = (uint32_t{colour} << 16) | colour;
  auto* destination = reinterpret_cast<unsigned char*>(PixelAddress(image, xa, y));
  for (int64_t pairs = count / 2; pairs > 0; --pairs) {
    std::memcpy(destination, &pair, sizeof pair);
    destination += sizeof pair;
  }
  if (count % 2 != 0) std::memcpy(destination, &colour, sizeof colour);
}

void DrawVSpan(const Image& image, int32_t x, int32_t ya, int32_t yb, uint16_t colour) {
  if (ya > yb) std::swap(ya, yb);
  if (ya == yb) return;
  uint16_t* pixel = PixelAddress(image, x, ya);
  for (int64_t rows = int64_t{yb} - ya + 1; rows > 0; --rows) {
    *pixel = colour;
    pixel += image.width;
  }
}

void AddHSpan(const Image& image, int32_t x, int32_t y, int32_t count, uint8_t dr, uint16_t dg,
              uint8_t db) {
  uint16_t* pixel = PixelAddress(image, x, y);
  for (; count > 0; --count, ++pixel) *pixel = rgb565::AddCapped(*pixel, dr, dg, db);
}

}  // namespace zolt
