// The text form in which the assets' glyphs and pictures are drawn: each glyph is a header
// line "@ NUMBER" (blanks or tabs around the number; an optional note may follow it, and may
// begin with one character in brackets, "@ 7 [7] digit", that the glyph stands for), then
// exactly as many rows as the glyph is high, each exactly as wide as the glyph, '#' for ink and
// '.' for none. Lines that begin with ';' are comments; comments and blank lines may stand
// between glyphs. A UTF-8 byte-order mark at the start of the text is passed over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zolt {

// One glyph as drawn: ink[y * width + x] is true where the row has '#'.
struct GlyphBitmap {
  int32_t number = 0;      // the number the source gives the glyph
  int32_t width = 0;       // in pixels
  int32_t height = 0;      // in pixels
  std::vector<bool> ink;   // width * height, row by row from the top
  char32_t character = 0;  // the character in brackets of its header, or 0 for none

  // Whether (x, y) is inked; false outside the glyph.
  bool InkAt(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < width && y < height && ink[y * width + x];
  }
};

// What the glyphs of one source must be: their size and the numbers they may carry.
struct GlyphShape {
  int32_t width = 0;        // every glyph's width in pixels
  int32_t height = 0;       // every glyph's height in pixels
  int32_t firstNumber = 0;  // the lowest number a glyph may carry
  int32_t lastNumber = 0;   // the highest
};

// Reads every glyph of `text` in the order written. On a fault (a row of the wrong width or
// with another character, a glyph cut short, a number out of range or given twice, a line
// that belongs to no glyph) returns false and says where in `error`, naming `sourceName`.
bool ParseGlyphSource(const std::string& text, const std::string& sourceName,
                      const GlyphShape& shape, std::vector<GlyphBitmap>& glyphs,
                      std::string& error);

// The glyph numbered `number`, or null.
const GlyphBitmap* FindGlyph(const std::vector<GlyphBitmap>& glyphs, int32_t number);

// True when every number from first to last has a glyph; otherwise names the first one
// missing in `error`.
bool HasEveryGlyph(const std::vector<GlyphBitmap>& glyphs, int32_t first, int32_t last,
                   const std::string& sourceName, std::string& error);

}  // namespace zolt
