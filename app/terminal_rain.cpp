/*
 * Draws the rain and a line of text into a grid of terminal cells. TerminalLayout fits the rain's
 * columns to the terminal, ShadeInks works out an ink for each possible shade beforehand, and
 * DrawRainCharacters then needs just a look-up per lit cell. It clears the grid first, so text
 * must be drawn after it.
 */
#include "app/terminal_rain.h"

#include <algorithm>

#include "app/glyph_atlas.h"
#include "app/glyph_colour.h"
#include "core/rgb565.h"
#include "images/pixel_rules.h"

namespace drizel {

namespace {

// The brightest pixel of the sheet's glyphs: full green.
constexpr uint16_t kSheetStroke = 0x07E0;

}  // namespace

RainLayout TerminalLayout(int32_t columns, int32_t rows) {
  RainLayout layout;
  // Rounds up, so a part of a pitch left at the right still gets a column.
  layout.columnCount = (columns + kTerminalColumnPitch - 1) / kTerminalColumnPitch;
  layout.columnWidth = kTerminalColumnPitch;
  layout.rowHeight = kTerminalRowPixels;
  layout.lastCell = rows;
  return layout;
}

uint32_t ShadeColour(const ShadeTint& tint, bool recolour, uint32_t colour) {
  using namespace zolt::rgb565;
  // The colour is worked out on one full-strength pixel in 16 bits, then widened to 8 bits a
  // channel.
  const uint16_t stroke = recolour ? RetintPixel(kSheetStroke, colour) : kSheetStroke;
  const uint16_t pixel = zolt::blit::TintRule::Apply(stroke, 0, {tint.red, tint.green, tint.blue});
  return static_cast<uint32_t>(Widen5(Red(pixel)) << 16 | Widen6(Green(pixel)) << 8 |
                               Widen5(Blue(pixel)));
}

ShadeInks::ShadeInks(const ShadeTints& tints, bool recolour, uint32_t colour,
                     TerminalColours colours) {
  // The counter is an int because an int8_t could not pass INT8_MAX to end the loop.
  for (int shade = INT8_MIN; shade <= INT8_MAX; ++shade) {
    // Shades above 0 go to the nearest multiple of kInkShadeStep, so neighbouring shades share an
    // ink and cost fewer colour changes. Rounding up may pass 127, hence the limit below.
    const int32_t step =
        shade <= 0 ? shade : (shade + kInkShadeStep / 2) / kInkShadeStep * kInkShadeStep;
    const auto stepped = static_cast<int8_t>(std::min<int32_t>(step, INT8_MAX));
    // Negative shades index the upper half of the table: -1 is entry 255.
    inks_[static_cast<uint8_t>(static_cast<int8_t>(shade))] =
        InkOf(ShadeColour(tints.Of(stepped), recolour, colour), colours, colour);
  }
}

void DrawRainCharacters(const Rain& rain, const GlyphCharacters& characters, const ShadeInks& inks,
                        TerminalGrid& grid) {
  grid.Clear();
  // With no rows this is -1, and the loop over cells does not run.
  const int32_t lastRow = std::min(rain.LastCell(), grid.rows) - 1;
  for (int c = 0; c < rain.ColumnCount(); ++c) {
    const int32_t x = rain.ColumnX(c);
    if (!rain.Shown(c) || x < 0 || x >= grid.columns) continue;
    for (int32_t i = 0; i <= lastRow; ++i) {
      const RainCell& cell = rain.Cell(c, i);
      if (!cell.IsLit()) continue;
      grid.At(x, i) = {
          characters[static_cast<std::size_t>(cell.glyphRow * kAtlasCells + cell.glyphColumn)],
          inks.Of(cell.shade)};
    }
  }
}

void DrawTextCharacters(const std::string& text, const TerminalInk& ink, TerminalGrid& grid) {
  if (grid.rows == 0) return;
  for (std::size_t i = 0; i < text.size() && static_cast<int32_t>(i) < grid.columns; ++i) {
    // Going through unsigned char keeps a byte of 0x80 or more from turning into a huge code
    // point.
    const char32_t character = static_cast<unsigned char>(text[i]);
    // A space becomes a default cell, keeping the rule that blanks have the default ink.
    grid.At(static_cast<int32_t>(i), 0) =
        character == U' ' ? TerminalCell{} : TerminalCell{character, ink};
  }
}

}  // namespace drizel
