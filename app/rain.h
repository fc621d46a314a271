// The rain: columns of glyph cells that slide down the frame, each at its own speed.
#pragma once

#include <cstdint>
#include <vector>

#include "app/glyph_colour.h"
#include "app/rain_layout.h"
#include "core/image.h"

namespace drizel {

// One glyph position of a column.
struct RainCell {
  int16_t glyphColumn;  // first index into glyphs
  int16_t glyphRow;     // second index into glyphs
  int8_t shade;         // 35 darkest, -10 brightest; drawn with TintOfShade
};

constexpr int kFirstCell = -1;  // just above the frame's top edge
// A shade darker than any glyph: a cell of it or darker is not drawn. The runs never give it.
constexpr int8_t kUnlitShade = 64;
// The lowest cell of the twenty-row layout.
constexpr int kLastCell = kTwentyRows;

struct RainColumn {
  std::vector<RainCell> cells;  // cells[i + 1] is cell i, for i from -1 to the layout's last
  double speed = 0.0;           // pixels per frame, constant for the column's life
  double offset = 0.0;          // pixels slid since the last shift
  double rowsPerSecond = 0.0;   // with a speed in rows per second: it, in place of `speed`
  bool shown = true;            // false: the column moves on but is not drawn

  RainCell& Cell(int index) { return cells[index - kFirstCell]; }
  const RainCell& Cell(int index) const { return cells[index - kFirstCell]; }
  int LastCell() const { return static_cast<int>(cells.size()) - 1 + kFirstCell; }
};

// The layout in force and its columns, one per column of the layout. Every cell is zero
// when the layout is set: a cell that is never set shows glyph (0, 0) with shade 0.
extern RainLayout rainLayout;
extern std::vector<RainColumn> columns;

// From now on every cell's shade is taken off every channel alike, as for the sheet's own
// colours (the state at start).
void ShadeAlike();
// From now on every cell's shade is taken off each channel in proportion to that channel of
// 0xRRGGBB, for glyphs re-tinted to that colour.
void ShadeInColour(uint32_t rgb);
// The blit's factors for a cell of `shade`.
ShadeTint TintOfShade(int8_t shade);

// Puts the layout in force, with new columns for it.
void UseRainLayout(const RainLayout& layout);
// UseRainLayout of the twenty-row layout of `count` columns.
void SetRainSpacing(int32_t width, int32_t height, int16_t count);
// Left edge of column c in the layout in force.
int16_t ColumnX(int c);
// Gives the cell a random glyph of the atlas.
void PickGlyph(RainCell& cell);
// Draws every cell of the column lighter than kUnlitShade into the frame, at x.
void DrawColumn(const zolt::Image& frame, const RainColumn& column, int16_t x);
// Gives cells 0 to the last of every column random glyphs, and each column a random speed.
void InitRain();
// Moves every column on by one frame and draws its cells into the frame.
void StepRain(const zolt::Image& frame);
// The same for columns with a speed in rows per second: each slides on by its rows per
// second times `seconds`, with a shift for every whole row, and is then drawn.
void StepRainFor(const zolt::Image& frame, double seconds);
// Moves every cell of the column down one place; the lowest is lost and the top one (cell -1)
// keeps what it held, for the caller to give it a new cell.
void ShiftCells(RainColumn& column);

}  // namespace drizel
