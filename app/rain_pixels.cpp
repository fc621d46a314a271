#include "app/rain_pixels.h"

#include "app/glyph_atlas.h"
#include "zolt.h"

namespace drizel {

ShadeTints::ShadeTints() {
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
                int16_t x, const ShadeTints& tints) {
  for (int i = kFirstCell; i <= column.LastCell(); ++i) {
    const RainCell& cell = column.Cell(i);
    if (!cell.IsLit()) continue;
    const int32_t y = layout.CellY(i, column.offset);
    const ShadeTint tint = tints.Of(cell.shade);
    zolt::PutSpriteTintKeyClip(frame, glyphs[cell.glyphColumn][cell.glyphRow], x, y, tint.red,
                               tint.green, tint.blue, 0);
  }
}

void DrawRain(const zolt::Image& frame, const Rain& rain, const ShadeTints& tints) {
  for (int c = 0; c < rain.ColumnCount(); ++c) {
    if (rain.Shown(c)) DrawColumn(frame, rain.layout, rain.columns[c], rain.ColumnX(c), tints);
  }
}

}  // namespace drizel
