// The font file: the 8x8 face for codes 0 to 255, then the 8x16 face for codes 32 to 122,
// one byte per glyph row with bit 7 as the leftmost column.
#pragma once

#include <cstdint>
#include <vector>

#include "images/glyph_source.h"

namespace zolt::assets {

// The shapes of the two faces' sources.
constexpr GlyphShape kFace8x8Shape{8, 8, 0, 255};
constexpr GlyphShape kFace8x16Shape{8, 16, 32, 122};
// Codes that each face must draw; codes without a glyph in the source stay blank.
constexpr int32_t kFirstRequiredCode = 32;
constexpr int32_t kLast8x8RequiredCode = 126;
constexpr int32_t kLast8x16RequiredCode = 122;

// The 3504 bytes of the font file made of both faces' glyphs.
std::vector<uint8_t> BuildFontFile(const std::vector<GlyphBitmap>& face8x8,
                                   const std::vector<GlyphBitmap>& face8x16);

}  // namespace zolt::assets
