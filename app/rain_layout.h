// Where the rain's glyphs go in a frame: how many columns and rows it holds, where each of
// them lies and how far apart. Two layouts: twenty rows and at most 60 columns whatever the
// frame's size (the frame of fixed size), or rows and columns at the glyphs' own pitch, as
// many as the frame holds (the frame that follows a window).
#pragma once

#include <cmath>
#include <cstdint>

namespace drizel {

// The most columns of the twenty-row layout.
constexpr int kMaxColumns = 60;
// The rows of the twenty-row layout: cells 0 to 19 are visible, cell 20 lies at or below the
// frame's bottom edge.
constexpr int kTwentyRows = 20;
// Horizontal distance of `count` columns across `width` pixels, divided in extended precision.
inline double ColumnSpacing(int32_t width, int32_t count) {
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

struct RainLayout {
  int32_t columnCount = 0;   // columns across the frame
  double columnWidth = 0.0;  // horizontal distance of the columns, in pixels
  double rowHeight = 0.0;    // vertical distance of a column's cells, in pixels
  // The lowest cell of a column: the first whose top edge lies at or below the frame's bottom
  // edge while the column has not slid. A column has the cells -1 (above the top edge) to this.
  int32_t lastCell = 0;

  // Left edge of column c, rounded to the nearest pixel (halves to even).
  int16_t ColumnX(int c) const { return static_cast<int16_t>(ColumnPosition(c, columnWidth)); }
  // Top edge of cell i of a column that has slid `offset` pixels, rounded likewise.
  int32_t CellY(int i, double offset) const {
    return static_cast<int32_t>(RoundHalfEven(i * rowHeight + offset));
  }
  bool operator==(const RainLayout&) const = default;
};

// `count` columns spread over the width and twenty rows over the height, both divided in
// extended precision.
RainLayout TwentyRowLayout(int32_t width, int32_t height, int32_t count);

// Rows one glyph cell high apart and columns at least kColumnSpacing and one cell wide
// apart, spread evenly over the width; as many as the frame holds (at least one column), the
// last row cut by the frame's bottom edge where it does not fit whole. Glyphs of a cell less
// its margin never overlap, and two neighbours are never more than one glyph apart.
RainLayout GlyphPitchLayout(int32_t width, int32_t height, int32_t cellWidth, int32_t cellHeight);

// The layout of the rain further away behind `near`: twice the columns and the rows, half as
// far apart, over the same frame.
RainLayout FarLayout(const RainLayout& near);

}  // namespace drizel
