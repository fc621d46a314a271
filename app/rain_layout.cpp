/*
 * Works out a frame's columns, rows and distances by plain arithmetic: from a fixed row count,
 * from the size of a glyph cell, or by halving another layout's distances.
 */
#include "app/rain_layout.h"

#include <algorithm>

#include "app/command_line.h"

namespace drizel {

RainLayout TwentyRowLayout(int32_t width, int32_t height, int32_t count) {
  RainLayout layout;
  layout.columnCount = count;
  layout.columnWidth = ColumnSpacing(width, count);
  layout.rowHeight = static_cast<double>(static_cast<long double>(height) / kTwentyRows);
  layout.lastCell = kTwentyRows;
  return layout;
}

RainLayout FarLayout(const RainLayout& near) {
  RainLayout far;
  far.columnCount = near.columnCount * 2;
  far.columnWidth = near.columnWidth / 2;
  far.rowHeight = near.rowHeight / 2;
  far.lastCell = near.lastCell * 2;
  return far;
}

RainLayout GlyphPitchLayout(int32_t width, int32_t height, int32_t cellWidth, int32_t cellHeight) {
  const int32_t step = std::max(kColumnSpacing, cellWidth);
  const int32_t pitch = std::max(cellHeight, 1);
  RainLayout layout;
  layout.columnCount = std::max(width / step, 1);
  layout.columnWidth = ColumnSpacing(width, layout.columnCount);
  layout.rowHeight = pitch;
  // Rounds up, so a partly visible row counts: height 100 at pitch 16 gives 115 / 16 = 7, whose
  // top edge, 112, is the first past the bottom. The sum is 64-bit so that it cannot overflow.
  layout.lastCell = static_cast<int32_t>((int64_t{height} + pitch - 1) / pitch);
  return layout;
}

}  // namespace drizel
