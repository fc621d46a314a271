/*
 * Turns the model's cells into blits: DrawRain passes on the shown columns, DrawColumn walks each
 * from the top cell down, and ShadeTints holds factors worked out once per shade, so that drawing
 * only looks them up. The rain is only read here, so one rain can be drawn with several looks.
 */
#include "app/rain_pixels.h"

#include <algorithm>

#include "app/glyph_atlas.h"
#include "zolt.h"

namespace drizel {

ShadeTints::ShadeTints() {
  // The counter is an int because an int8_t could never pass INT8_MAX and the loop would not end.
  // Negative shades land in the upper half of the table: -10 is at index 246.
  for (int shade = INT8_MIN; shade <= INT8_MAX; ++shade) {
    const auto factor = static_cast<int8_t>(shade);
    tints_[static_cast<uint8_t>(factor)] = {factor, factor, factor};
  }
}

ShadeTints::ShadeTints(uint32_t rgb) {
  for (int shade = INT8_MIN; shade <= INT8_MAX; ++shade) {
    tints_[static_cast<uint8_t>(static_cast<int8_t>(shade))] = ShadeTintInColour(shade, rgb);
  }
}

void DrawColumn(const zolt::Image& frame, const RainLayout& layout, const RainColumn& column,
                int16_t x, const ShadeTints& tints, const RainLook& look) {
  const GlyphPictures& pictures = *look.glyphs;
  for (int i = kFirstCell; i <= column.LastCell(); ++i) {
    const RainCell& cell = column.Cell(i);
    if (!cell.IsLit()) continue;
    const int32_t y = layout.CellY(i, column.offset);
    const int shade = cell.shade + look.dim;
    // Tested again because the look's dim can push a lit cell out of range: 35 with a dim of 30
    // gives 65, which is not drawn.
    if (shade >= kUnlitShade) continue;
    if (look.halos != nullptr && shade <= kDarkestHaloShade) {
      const ShadeTint glow = tints.Of(static_cast<int8_t>(std::max(shade, 0)));
      zolt::PutSpriteTintKeyClip(frame, (*look.halos)[cell.glyphColumn][cell.glyphRow],
                                 x - kHaloMargin, y - kHaloMargin, glow.red, glow.green, glow.blue,
                                 0);
    }
    const ShadeTint tint = tints.Of(static_cast<int8_t>(shade));
    zolt::PutSpriteTintKeyClip(frame, pictures[cell.glyphColumn][cell.glyphRow], x, y, tint.red,
                               tint.green, tint.blue, 0);
  }
}

void DrawRain(const zolt::Image& frame, const Rain& rain, const ShadeTints& tints,
              const RainLook& look) {
  for (int c = 0; c < rain.ColumnCount(); ++c) {
    if (rain.Shown(c)) {
      DrawColumn(frame, rain.layout, rain.columns[c], rain.ColumnX(c), tints, look);
    }
  }
}

}  // namespace drizel
