// Strings drawn with the two faces of the font table, plain or outlined, at a position or at
// the face's cursor. Ink pixels go through the clipped pixel write, so text may overlap the
// image's edges; 0 bits leave the image alone.
#pragma once

#include <cstdint>
#include <string>

#include "core/image.h"

namespace zolt {

// Draws text (cut to 255 characters) with the 8x8 face, its first cell's top-left at (x, y),
// each character 8 * textScale to the right of the one before. Before drawing, leaves the
// 8x8 cursor at (x + length * 8 * textScale, y), modulo 65536.
void DrawText8x8(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b,
                 const std::string& text);
// DrawText8x8 at the 8x8 cursor, so that consecutive calls continue along the line.
void WriteText8x8(const Image& image, uint16_t r, uint16_t g, uint16_t b, const std::string& text);
// DrawText8x8 with the 8x16 face and the 8x16 cursor; cells are 16 * textScale high.
void DrawText8x16(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g, uint16_t b,
                  const std::string& text);
// DrawText8x16 at the 8x16 cursor.
void WriteText8x16(const Image& image, uint16_t r, uint16_t g, uint16_t b, const std::string& text);
// Draws four copies in the outline colour (r - 10, g - 20, b - 10, none below 0) one pixel
// left, up, right and down of (x, y), then the text in (r, g, b) at (x, y) over them.
void DrawOutlinedText8x8(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g,
                         uint16_t b, const std::string& text);
// The same around the 8x8 cursor, each copy placed by moving the cursor (so a cursor at 0
// puts the left copy at 65535).
void WriteOutlinedText8x8(const Image& image, uint16_t r, uint16_t g, uint16_t b,
                          const std::string& text);
// DrawOutlinedText8x8 with the 8x16 face.
void DrawOutlinedText8x16(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g,
                          uint16_t b, const std::string& text);
// WriteOutlinedText8x8 with the 8x16 face.
void WriteOutlinedText8x16(const Image& image, uint16_t r, uint16_t g, uint16_t b,
                           const std::string& text);

}  // namespace zolt
