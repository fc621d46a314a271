/*
 * Packs the glyph bitmaps of two faces into one zero-filled table, where a glyph's place follows
 * from its number and not from its order in the source.
 */
#include "tools/make_assets/font_file.h"

#include "text/font.h"

namespace zolt::assets {

// Ink in columns 0 and 7 alone gives 0x80 | 0x01 = 0x81.
static uint8_t RowByte(const GlyphBitmap& glyph, int32_t row) {
  uint8_t byte = 0;
  for (int32_t column = 0; column < 8; ++column) {
    if (glyph.InkAt(column, row)) byte |= static_cast<uint8_t>(0x80 >> column);
  }
  return byte;
}

// Writes each glyph's rows at offset + (code - firstCode) * height.
static void PlaceFace(const std::vector<GlyphBitmap>& face, int32_t offset, int32_t firstCode,
                      std::vector<uint8_t>& file) {
  for (const GlyphBitmap& glyph : face) {
    // Number 65 in the 8x16 face starts (65 - 32) * 16 = 528 bytes past offset.
    const int32_t start = offset + (glyph.number - firstCode) * glyph.height;
    for (int32_t row = 0; row < glyph.height; ++row) file[start + row] = RowByte(glyph, row);
  }
}

std::vector<uint8_t> BuildFontFile(const std::vector<GlyphBitmap>& face8x8,
                                   const std::vector<GlyphBitmap>& face8x16) {
  std::vector<uint8_t> file(kFontTableSize, 0);
  PlaceFace(face8x8, 0, kFace8x8Shape.firstNumber, file);
  PlaceFace(face8x16, kFace8x16Offset, kFace8x16Shape.firstNumber, file);
  return file;
}

}  // namespace zolt::assets
