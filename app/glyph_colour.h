// The glyphs in another colour: the sheet is re-tinted once at load, so that the rain's shade
// rules then work on it unchanged.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace drizel {

// The pixel in the colour 0xRRGGBB at the pixel's own brightness (its brightest channel, each
// channel taken as a share of its full value): black stays black, full brightness gives the
// colour itself, and a brighter pixel never comes out darker than a dimmer one.
uint16_t RetintPixel(uint16_t pixel, uint32_t rgb);
// RetintPixel on every pixel of the image.
void RetintImage(const zolt::Image& image, uint32_t rgb);

}  // namespace drizel
