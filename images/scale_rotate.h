// Geometric transforms of whole pictures: nearest-neighbour scaling, the half turn, and the
// drawing of a picture as a square turned by whole degrees about a centre; and the point
// counts of the integer line walk those drawings use.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zolt {

// Resizes the source into the whole destination by nearest-neighbour sampling. Each sample
// step is split into a whole part and a 16-bit fraction (scaled by 65535) whose overflow
// advances one more pixel, so the first pixel of every row is the source row's first one.
// Nothing is drawn when either image has no pixels.
void ScaleImage(const Image& source, const Image& destination);
// Destination pixel (x, y) := source pixel (maxX - x, maxY - y) over the source's size. A
// destination narrower or lower than the source is left alone.
void RotateImage180(const Image& source, const Image& destination);
// Draws the texture as a square of about size x size pixels centred on (cx, cy), turned
// counter-clockwise by angle degrees. Rows of texels follow one edge of the square and are
// laid at every point of the other edge, so the square has no holes. Only the part inside
// the destination is drawn; a square whose edge needs more than 1024 points draws nothing.
void DrawRotated(const Image& texture, const Image& destination, int32_t cx, int32_t cy,
                 int32_t size, int32_t angle);
// As DrawRotated; texels equal to the key colour are not drawn.
void DrawRotatedKey(const Image& texture, const Image& destination, int32_t cx, int32_t cy,
                    int32_t size, int32_t angle, uint16_t key);
// The number of points of the 8-connected line: max(|x2 - x1|, |y2 - y1|) + 1.
int32_t LinePointCount8(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The number of points of the 4-connected line: |x2 - x1| + |y2 - y1| + 1.
int32_t LinePointCount4(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

}  // namespace zolt
