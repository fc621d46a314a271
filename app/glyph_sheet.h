// The rain's glyph sheet: 10 x 10 cells of 20 x 24 pixels. Each glyph is drawn on a 7 x 10
// grid whose squares become 2 x 2 pixels, so strokes are 2 pixels wide; the 14 x 20 strokes
// sit in the middle of the cell's 18 x 22 glyph area, and the 2-pixel margin on the right and
// at the bottom of every cell stays black. The generator lays a dimmer green glow one pixel
// wide round the strokes and fills the notches of diagonal strokes at part light, so that the
// rain's tinted blit, which darkens every pixel by the same amount, fades the edges first.
#pragma once

#include <cstdint>
#include <vector>

#include "images/glyph_source.h"

namespace drizel {

using zolt::GlyphBitmap;
using zolt::GlyphShape;

constexpr int32_t kSheetColumns = 10;
constexpr int32_t kSheetRows = 10;
constexpr int32_t kCellWidth = 20;
constexpr int32_t kCellHeight = 24;
// Pixels on the right and at the bottom of a cell that the atlas does not copy.
constexpr int32_t kCellMargin = 2;
constexpr int32_t kGlyphWidth = kCellWidth - kCellMargin;
constexpr int32_t kGlyphHeight = kCellHeight - kCellMargin;
constexpr int32_t kSheetWidth = kSheetColumns * kCellWidth;
constexpr int32_t kSheetHeight = kSheetRows * kCellHeight;
// Pixels per grid square, each way.
constexpr int32_t kStrokeScale = 2;
// Glyph n of the source sits in column n mod 10 and row n div 10 of the sheet.
constexpr GlyphShape kRainGlyphShape{7, 10, 0, kSheetColumns* kSheetRows - 1};

// Full light of a stroke pixel; glow pixels get less, background pixels 0.
constexpr int32_t kFullLight = 256;

// The light of every pixel of one glyph area (kGlyphWidth x kGlyphHeight, rows from the top):
// kFullLight on the strokes, less on the notches of diagonals and less again beside strokes,
// 0 elsewhere.
std::vector<int32_t> GlyphLight(const GlyphBitmap& design);
// The sheet's RGB565 pixels (kSheetWidth x kSheetHeight, rows from the top): green strokes and
// glow on black.
std::vector<uint16_t> BuildGlyphSheet(const std::vector<GlyphBitmap>& glyphs);

}  // namespace drizel
