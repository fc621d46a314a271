// The character renderer of the rain: the model's lit cells as characters of a terminal grid,
// one rain row per line and a column every second character cell, each cell in the ink of its
// shade.
#pragma once

#include <array>
#include <cstdint>

#include "app/rain.h"
#include "app/rain_pixels.h"
#include "app/terminal_frame.h"
#include "app/terminal_glyphs.h"

namespace drizel {

// The character cells from one rain column to the next.
constexpr int32_t kTerminalColumnPitch = 2;
// The pixels that a terminal line stands for in the model: the window's row height at its
// default frame, so that a speed in pixels per frame moves as many rows a frame as there.
constexpr double kTerminalRowPixels = 24.0;

// The layout of a terminal of `columns` x `rows` cells: a column every kTerminalColumnPitch
// cells (ColumnX gives its cell), the rows one line each, from cell -1 above the top line to
// cell `rows` below the bottom one.
RainLayout TerminalLayout(int32_t columns, int32_t rows);

// Shades darker than the glyphs' own are drawn in steps of this many: a tail that fades
// smoothly changes the ink of a few of its cells as it moves, not of all of them.
constexpr int32_t kInkShadeStep = 21;

// The ink of every shade, indexed by the shade's byte: the colour that the shade, in steps of
// kInkShadeStep from the glyphs' own brightness down, gives a glyph's brightest pixel in the
// window, in the terminal's colours.
class ShadeInks {
 public:
  ShadeInks(const ShadeTints& tints, bool recolour, uint32_t colour, TerminalColours colours);
  const TerminalInk& Of(int8_t shade) const { return inks_[static_cast<uint8_t>(shade)]; }

 private:
  std::array<TerminalInk, 256> inks_{};
};

// The colour 0xRRGGBB of a glyph's brightest pixel at the tint: the sheet's green, or the
// colour it was re-tinted to, with the tint applied as the blit applies it.
uint32_t ShadeColour(const ShadeTint& tint, bool recolour, uint32_t colour);

// Writes every lit cell of the shown columns into the grid, which is first cleared; the cells
// that fall outside it are left out.
void DrawRainCharacters(const Rain& rain, const GlyphCharacters& characters, const ShadeInks& inks,
                        TerminalGrid& grid);
// Writes `text` into the grid's top line from its left edge, in `ink`.
void DrawTextCharacters(const std::string& text, const TerminalInk& ink, TerminalGrid& grid);

}  // namespace drizel
