// The 100 glyph images of the rain, cut from a 10 x 10 sheet picture.
#pragma once

#include <cstdint>
#include <string>

#include "core/image.h"

namespace drizel {

constexpr int kAtlasCells = 10;  // cells per row and per column of the sheet
// The pixels of a cell at its right and at its bottom that are no part of its glyph.
constexpr int32_t kGlyphMargin = 2;

// Indexed by the cell's column in the sheet, then by its row.
extern zolt::Image glyphs[kAtlasCells][kAtlasCells];

// Loads the sheet from disk and cuts every cell (less its two right columns and two bottom
// rows of margin) into its own image; the sheet is released again.
void LoadGlyphAtlas(const std::string& fileName);
// Cuts every cell of the sheet (less its margin) into its own glyph image.
void CutGlyphAtlas(const zolt::Image& sheet);
// Width and height of a cell of the sheet the glyphs were cut from: a glyph and its margin.
int32_t GlyphCellWidth();
int32_t GlyphCellHeight();
// Releases all 100 glyphs, column by column.
void FreeGlyphAtlas();
// Draws every glyph with a black key at (x + 20 * column, y + 20 * row).
void DrawGlyphGrid(const zolt::Image& target, int16_t x, int16_t y);

}  // namespace drizel
