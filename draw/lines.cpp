/*
 * Each function hands WalkLine a small callback that stores one point, so the path is decided
 * there and only the pixel operation and its bounds test differ here.
 */
#include "draw/lines.h"

#include "draw/line_walk.h"
#include "draw/pixels.h"

namespace zolt {

void DrawLineRGB(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t r,
                 uint16_t g, uint16_t b) {
  WalkLine<false>(x1, y1, x2, y2, [&](int32_t x, int32_t y) { PutPixelRGB(image, x, y, r, g, b); });
}

void DrawLineRGB4(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t r,
                  uint16_t g, uint16_t b) {
  // From (0, 0) to (2, 2) this writes five pixels, (0,0) (0,1) (1,1) (1,2) (2,2), where the
  // 8-connected walk writes three.
  WalkLine<true>(x1, y1, x2, y2, [&](int32_t x, int32_t y) { PutPixelRGB(image, x, y, r, g, b); });
}

void DrawLineClip(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint16_t colour) {
  // The test is made per point and the walk is not shortened, so distant end points still cost
  // their full length.
  WalkLine<false>(x1, y1, x2, y2, [&](int32_t x, int32_t y) { PutPixelClip(image, x, y, colour); });
}

void DrawScreenLineClip(uint16_t* pixels, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        uint16_t colour) {
  WalkLine<false>(x1, y1, x2, y2,
                  [&](int32_t x, int32_t y) { PutScreenPixelClip(pixels, x, y, colour); });
}

void AddLine(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t dr,
             uint16_t dg, uint8_t db) {
  // The walk visits no point twice, so each pixel gets the deltas once; two lines sharing an end
  // point add there twice.
  WalkLine<false>(x1, y1, x2, y2, [&](int32_t x, int32_t y) { AddPixel(image, x, y, dr, dg, db); });
}

}  // namespace zolt
