// Horizontal and vertical runs of pixels, filled directly rather than pixel by pixel.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zolt {

// Fills (xa, y) to (xb, y), both ends included, in either order; equal ends draw nothing.
// Unchecked: the caller keeps the run inside the image.
void DrawHSpan(const Image& image, int32_t xa, int32_t xb, int32_t y, uint16_t colour);
// Fills (x, ya) to (x, yb) likewise, down the column; equal ends draw nothing. Unchecked.
void DrawVSpan(const Image& image, int32_t x, int32_t ya, int32_t yb, uint16_t colour);
// Adds (dr, dg, db) with saturation to count pixels from (x, y) rightwards; a count of 0 or
// less draws nothing. Unchecked.
void AddHSpan(const Image& image, int32_t x, int32_t y, int32_t count, uint8_t dr, uint16_t dg,
              uint8_t db);

}  // namespace zolt
