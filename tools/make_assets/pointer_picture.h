// The pointer picture: a white shape drawn on a 10 x 17 grid, framed by a dark outline that
// the generator lays round it, on black (the pointer's transparent colour). The tip is the
// picture's top-left corner, which is where the pointer points.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rgb565.h"
#include "images/glyph_source.h"

namespace zolt::assets {

constexpr GlyphShape kPointerShape{10, 17, 0, 0};
// One pixel of outline on every side of the shape.
constexpr int32_t kPointerWidth = kPointerShape.width + 2;
constexpr int32_t kPointerHeight = kPointerShape.height + 2;
constexpr uint16_t kPointerFill = 0xFFFF;
// Dark grey, distinct from black so that the outline is not transparent.
constexpr uint16_t kPointerOutline = rgb565::Compose(4, 8, 4);

// The picture's RGB565 pixels, kPointerWidth x kPointerHeight, rows from the top: the shape
// in white, every other pixel that touches it (also corner to corner) dark grey, the rest
// black.
std::vector<uint16_t> BuildPointer(const GlyphBitmap& shape);

}  // namespace zolt::assets
