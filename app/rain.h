// The rain: columns of glyph cells that slide down the frame, each at its own speed.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/image.h"

namespace drizel {

// One glyph position of a column.
struct RainCell {
  int16_t glyphColumn;  // first index into glyphs
  int16_t glyphRow;     // second index into glyphs
  int8_t shade;         // tint for all three channels: 35 darkest, -10 brightest
};

constexpr int kMaxColumns = 60;
constexpr int kFirstCell = -1;  // just above the frame's top edge
constexpr int kLastCell = 20;   // at or below the frame's bottom edge
constexpr int kCellsPerColumn = kLastCell - kFirstCell + 1;

struct RainColumn {
  RainCell cells[kCellsPerColumn];  // cells[i + 1] is cell i, for i from -1 to 20
  double speed;                     // pixels per frame, constant for the column's life
  double offset;                    // pixels slid since the last shift

  RainCell& Cell(int index) { return cells[index - kFirstCell]; }
  const RainCell& Cell(int index) const { return cells[index - kFirstCell]; }
};

// Zero at start: a cell that is never set shows glyph (0, 0) with shade 0.
extern RainColumn columns[kMaxColumns];

// Horizontal distance of the columns and vertical distance of the cells, in pixels.
extern double columnWidth;
extern double rowHeight;

// Horizontal distance of `count` columns across `width` pixels, divided in extended precision.
inline double ColumnSpacing(int32_t width, int16_t count) {
  return static_cast<double>(static_cast<long double>(width) / count);
}
// Rounds to the nearest integer, halves to even (the default rounding mode).
inline double RoundHalfEven(double value) {
  return std::nearbyint(value);
}

// Left edge of column c for columns `spacing` apart, rounded; not cut to 16 bits.
inline double ColumnPosition(int c, double spacing) {
  return RoundHalfEven(c * spacing);
}

// Works out columnWidth and rowHeight from the frame size, in extended precision.
void SetRainSpacing(int32_t width, int32_t height, int16_t count);
// Left edge of column c: ColumnPosition with columnWidth.
int16_t ColumnX(int c);
// Gives cells 0 to 20 of every used column random glyphs, and each column a random speed.
void InitRain();
// Moves every used column on by one frame and draws its cells into the frame.
void StepRain(const zolt::Image& frame);

}  // namespace drizel
