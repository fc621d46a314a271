// The pixel renderer of the rain: every lit cell of the model blitted into the frame, its
// glyph tinted by the cell's shade.
#pragma once

#include <array>
#include <cstdint>

#include "app/glyph_colour.h"
#include "app/glyph_looks.h"
#include "app/rain.h"
#include "core/image.h"

namespace drizel {

// The blit's factors of every shade, indexed by the shade's byte.
class ShadeTints {
 public:
  // Every shade taken off every channel alike, as for the sheet's own colours.
  ShadeTints();
  // Every shade taken off each channel in proportion to that channel of 0xRRGGBB, for glyphs
  // re-tinted to that colour.
  explicit ShadeTints(uint32_t rgb);
  // The blit's factors for a cell of `shade`.
  ShadeTint Of(int8_t shade) const { return tints_[static_cast<uint8_t>(shade)]; }

 private:
  std::array<ShadeTint, 256> tints_{};
};

// What the cells of a rain are drawn with: the glyph pictures, their halos (or none), and the
// shade added to every cell's, for rain further away.
struct RainLook {
  const GlyphPictures* glyphs = &drizel::glyphs;
  const GlyphPictures* halos = nullptr;
  int8_t dim = 0;
};

// A halo is drawn round the cells up to this shade (the head's halo in the shade 0: in the
// glyphs' colour, not whitened like the head); the halo of a darker cell would be all but
// black, so it is left out.
constexpr int8_t kDarkestHaloShade = 24;

// Draws every lit cell of the column into the frame, at x: its halo when the look has halos
// and the cell is bright enough, then its glyph. Both blits add to what the frame holds.
void DrawColumn(const zolt::Image& frame, const RainLayout& layout, const RainColumn& column,
                int16_t x, const ShadeTints& tints, const RainLook& look = {});
// Draws every shown column of the rain into the frame.
void DrawRain(const zolt::Image& frame, const Rain& rain, const ShadeTints& tints,
              const RainLook& look = {});

}  // namespace drizel
