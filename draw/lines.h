// Straight lines between two points, all drawn by one integer line walk: 8-connected (or
// 4-connected for DrawLineRGB4), plain, per-channel, clipped or additive.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zolt {

// Draws the line from (x1, y1) to (x2, y2) with PutPixelRGB; every pixel must be inside.
void DrawLineRGB(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t r,
                 uint16_t g, uint16_t b);
// The same line walked 4-connected: each diagonal move passes through an edge neighbour.
void DrawLineRGB4(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t r,
                  uint16_t g, uint16_t b);
// Draws the line with PutPixelClip: only the pixels that fall inside the image are written.
void DrawLineClip(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  uint16_t colour);
// Draws the line into a screen-geometry pixel memory, clipped to the screen geometry.
void DrawScreenLineClip(uint16_t* pixels, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                        uint16_t colour);
// Adds (dr, dg, db) with saturation to every pixel of the line; every pixel must be inside.
void AddLine(const Image& image, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t dr,
             uint16_t dg, uint8_t db);

}  // namespace zolt
