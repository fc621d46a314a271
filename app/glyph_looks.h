// Pictures made from the glyph atlas for the rain's looks: the glyphs at half their size, for
// columns that lie further away, and a soft halo round each glyph, for the glow.
#pragma once

#include <cstdint>

#include "app/glyph_atlas.h"
#include "core/image.h"

namespace drizel {

// One picture per cell of the atlas, indexed like `glyphs`.
using GlyphPictures = zolt::Image[kAtlasCells][kAtlasCells];

// The halo reaches this many pixels beyond its glyph on every side: a halo is its glyph's
// width and height plus twice this, drawn that much up and left of the glyph.
constexpr int32_t kHaloMargin = 7;

// Each glyph at half its width and height, every pixel the mean of a 2 x 2 block. The blocks
// start at the even or odd row and column, the same for every glyph, whichever keeps the
// strokes sharpest (the program's own glyphs are drawn in squares of 2 x 2 pixels).
void HalveGlyphs(const GlyphPictures& from, GlyphPictures& to);
// Each glyph's halo: the glyph blurred over kHaloMargin pixels each way, in its own colours,
// at kHaloStrength percent of the blur (each channel at most its full value), black wherever
// the glyph itself is lit so that the strokes stay as they are.
constexpr int32_t kHaloStrength = 160;
void MakeHalos(const GlyphPictures& from, GlyphPictures& to);
// Releases every picture.
void FreeGlyphPictures(GlyphPictures& pictures);

}  // namespace drizel
