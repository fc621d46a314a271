// The integer line walk that every line is drawn with, and that other modules may use to
// visit the points of a line.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace zolt {

namespace line_walk_detail {

// Moves the major coordinate one step at a time to its end and the minor one whenever the
// error term rises strictly above 0; the strict test is why a line and its reverse can
// choose different pixels. The error term is 64-bit: the distance between two 32-bit
// coordinates needs 33 bits.
template <bool kFourConnected, typename Plot>
void WalkAxis(int32_t& major, int32_t majorEnd, int32_t& minor, int32_t minorStep,
              int64_t majorDistance, int64_t minorDistance, Plot& plot) {
  const int32_t majorStep = major < majorEnd ? 1 : -1;
  int64_t error = -(majorDistance / 2);
  while (major != majorEnd) {
    error += minorDistance;
    major += majorStep;
    if (error > 0) {
      // The 4-connected walk also visits the point between the two moves, which shares an
      // edge with both of its neighbours.
      if constexpr (kFourConnected) plot();
      minor += minorStep;
      error -= majorDistance;
    }
    plot();
  }
}

}  // namespace line_walk_detail

// Calls visit(x, y) for (x1, y1) and then for one point per step of the longer axis, up to
// and including (x2, y2): 1 + max(dx, dy) points, each diagonal to or beside the one before.
// Equal distances walk along y. The 4-connected walk adds the corner point of every
// diagonal move, 1 + max(dx, dy) + min(dx, dy) points in all.
template <bool kFourConnected, typename Visit>
void WalkLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Visit visit) {
  const int64_t dx = std::llabs(int64_t{x1} - x2);
  const int64_t dy = std::llabs(int64_t{y1} - y2);
  const int32_t sx = x1 < x2 ? 1 : -1;
  const int32_t sy = y1 < y2 ? 1 : -1;
  int32_t x = x1;
  int32_t y = y1;
  auto plot = [&] { visit(x, y); };
  plot();
  if (dx > dy) {
    line_walk_detail::WalkAxis<kFourConnected>(x, x2, y, sy, dx, dy, plot);
  } else {
    line_walk_detail::WalkAxis<kFourConnected>(y, y2, x, sx, dy, dx, plot);
  }
}

}  // namespace zolt
