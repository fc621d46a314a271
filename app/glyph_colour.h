// The glyphs in another colour: the sheet is re-tinted once at load, and each cell's shade is
// then taken off every channel in proportion to that channel of the colour, so that every
// shade keeps the colour's hue.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace drizel {

// A shade runs from the brightest, -10, to the darkest, 35, in steps of 1/63 of a glyph's full
// brightness (one of green's 63 levels).
constexpr int32_t kShadeSteps = 63;
constexpr int32_t kBrightestShade = -10;
constexpr int32_t kDarkestShade = 35;

// The factors of the tinted blit for one shade, in each channel's own units.
struct ShadeTint {
  int8_t red = 0;
  int8_t green = 0;
  int8_t blue = 0;
  bool operator==(const ShadeTint&) const = default;
};

// The pixel in the colour 0xRRGGBB at the pixel's own brightness (its brightest channel, each
// channel taken as a share of its full value), less the room that the brightest shade lifts
// it by: a pixel of full brightness gets the colour at 53/63 of its strength, so that a cell
// of the brightest shade shows the colour itself. Black stays black, and a brighter pixel
// never comes out darker than a dimmer one.
uint16_t RetintPixel(uint16_t pixel, uint32_t rgb);
// RetintPixel on every pixel of the image.
void RetintImage(const zolt::Image& image, uint32_t rgb);

// The factors that shade glyphs re-tinted to 0xRRGGBB: each channel loses its own share of
// the shade, so that the brightest pixel of a glyph comes out as the colour at (53 - shade)
// / 63 of its strength, rounded to the nearest level channel by channel.
ShadeTint ShadeTintInColour(int32_t shade, uint32_t rgb);

}  // namespace drizel
