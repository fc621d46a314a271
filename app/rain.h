// The rain as a model: its columns of glyph cells, their shades and heads, and how they move
// from one frame to the next. Every style moves the model; renderers only read it: the pixel
// renderer (app/rain_pixels.h) blits it into the frame, a character renderer writes it as
// characters. No renderer holds column logic of its own.
//
// What a renderer reads after each step, for every column c from 0 to ColumnCount() - 1:
// - Shown(c): false for a column that moves on but is not drawn;
// - Cell(c, i) for the rows i from kFirstCell to LastCell(): the glyph (glyphColumn and
//   glyphRow, both 0 to 9, an index into the glyph atlas), the shade (kBrightestShade to
//   kDarkestShade, darker for larger values; a head brighter still, see IsHead; at or above
//   kUnlitShade the cell is not drawn) and IsHead() for the brightest cell of a stream;
// - Offset(c): the pixels the column has slid below its rows (0 for standing cells), which a
//   character renderer, one row per character cell, leaves out.
// Row i lies at layout.CellY(i, Offset(c)) in the pixel renderer and at line i of a character
// grid. What changed since the last frame is what differs (RainCell's ==) from the cell that
// the renderer drew at the same place last.
#pragma once

#include <cstdint>
#include <vector>

#include "app/glyph_colour.h"
#include "app/rain_layout.h"

namespace drizel {

constexpr int kFirstCell = -1;  // just above the frame's top edge
// A shade darker than any glyph: a cell of it or darker is not drawn. The runs never give it.
constexpr int8_t kUnlitShade = 64;
// The head's shade: the tinted blit adds 24 levels to every channel, so that the head comes
// out near white in the glyphs' colour.
constexpr int8_t kHeadShade = -24;
// The lowest cell of the twenty-row layout.
constexpr int kLastCell = kTwentyRows;

// One glyph position of a column.
struct RainCell {
  int16_t glyphColumn;  // first index into glyphs
  int16_t glyphRow;     // second index into glyphs
  int8_t shade;         // 35 darkest, -10 brightest, kHeadShade for a head; see TintOfShade

  bool IsHead() const { return shade == kHeadShade; }
  bool IsLit() const { return shade < kUnlitShade; }
  bool operator==(const RainCell&) const = default;
};

// Where a trails column's next new cell comes from: the stream it is in, or the gap before
// the next.
struct TrailStream {
  int32_t next = -1;    // the next cell of the stream (0 the head, 1 to tail), or -1 in a gap
  int32_t tail = 0;     // the tail length of the stream
  int32_t gapLeft = 0;  // black cells still to come before the next stream
};

// A head of the grid style: where it is, in rows (cell floor(row) holds it), the length of
// its tail and the black cells between its tail and the next head.
struct GridHead {
  double row = 0.0;
  int32_t tail = 0;
  int32_t gap = 0;
};

struct RainColumn {
  std::vector<RainCell> cells;  // cells[i + 1] is cell i, for i from -1 to the layout's last
  double speed = 0.0;           // pixels per frame, constant for the column's life
  double offset = 0.0;          // pixels slid since the last shift
  double rowsPerSecond = 0.0;   // with a speed in rows per second: it, in place of `speed`
  bool shown = true;            // false: the column moves on but is not drawn
  // Pixels per frame: the column has slid past a row while it was drawn, and is shifted at
  // the start of the next step.
  bool shiftDue = false;
  TrailStream stream;           // the trails style's state
  std::vector<GridHead> heads;  // the grid style's heads, the lowest first

  RainCell& Cell(int index) { return cells[index - kFirstCell]; }
  const RainCell& Cell(int index) const { return cells[index - kFirstCell]; }
  int LastCell() const { return static_cast<int>(cells.size()) - 1 + kFirstCell; }
};

// The layout in force and its columns, one per column of the layout. Every cell is zero
// when the layout is set: a cell that is never set shows glyph (0, 0) with shade 0.
struct Rain {
  RainLayout layout;
  std::vector<RainColumn> columns;
  // The trails and grid styles: the mean gap between streams, and the share of the lit cells
  // that take another glyph in a second.
  double meanGap = 0.0;
  double changesPerSecond = 0.0;

  int ColumnCount() const { return static_cast<int>(columns.size()); }
  int LastCell() const { return layout.lastCell; }
  bool Shown(int c) const { return columns[c].shown; }
  const RainCell& Cell(int c, int i) const { return columns[c].Cell(i); }
  double Offset(int c) const { return columns[c].offset; }
  // Left edge of column c in the layout in force.
  int16_t ColumnX(int c) const { return layout.ColumnX(c); }
};

// Puts the layout in force, with new columns for it.
void UseRainLayout(Rain& rain, const RainLayout& layout);
// UseRainLayout of the twenty-row layout of `count` columns.
void SetRainSpacing(Rain& rain, int32_t width, int32_t height, int16_t count);
// Gives the cell a random glyph of the atlas.
void PickGlyph(RainCell& cell);
// Gives cells 0 to the last of every column random glyphs, and each column a random speed in
// [minSpeed, minSpeed + speedRange) pixels per frame.
void InitRain(Rain& rain, double minSpeed, double speedRange);
// Moves every column on by its pixels per frame. A column that slides past a row is shifted
// at the start of the next step, so that each frame shows it before its shift.
void StepRain(Rain& rain);
// The same for columns with a speed in rows per second: each slides on by its rows per
// second times `seconds`, with a shift for every whole row.
void StepRainFor(Rain& rain, double seconds);
// Moves every cell of the column down one place; the lowest is lost and the top one (cell -1)
// keeps what it held, for the caller to give it a new cell.
void ShiftCells(RainColumn& column);

}  // namespace drizel
