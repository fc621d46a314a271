// Rectangle outlines, circles (outlined, filled, traced with a real step) and filled
// triangles.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zolt {

// Outlines the rectangle with opposite corners (x1, y1) and (x2, y2), given in any order.
void DrawRectRGBClip(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t r,
                     uint16_t g, uint16_t b);
// Outlines the circle of the radius around (cx, cy); a negative radius draws nothing.
void DrawCircleRGBClip(const Image& image, int32_t cx, int32_t cy, int32_t radius, uint16_t r,
                       uint16_t g, uint16_t b);
// Fills the disc of the radius around (cx, cy) with horizontal spans. Unchecked: the caller
// keeps the whole disc inside the image. Radius 1 fills one row of 3; radius 0 nothing.
void FillCircle(const Image& image, int32_t cx, int32_t cy, int32_t radius, uint16_t colour);
// Traces the circle column by column, t running from the radius down by step while above 0,
// four points per value of t. A step that is not above 0 draws nothing.
void DrawCircleStepRGBClip(const Image& image, int16_t cx, int16_t cy, int16_t radius, uint16_t r,
                           uint16_t g, uint16_t b, double step);
// Fills the triangle row by row with PutPixelClip; three vertices on one row draw nothing.
void FillTriangleClip(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      int32_t x3, int32_t y3, uint16_t colour);

}  // namespace zolt
