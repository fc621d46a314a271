// The grid style of the rain: the cells stand still in rows; in every column one or more
// heads move down at the column's speed, each writing a new glyph into every cell it enters.
// The head is the brightest cell, near white in the glyphs' colour; the cells behind it fade
// to black over its tail's length, and lit glyphs change in place now and then.
#pragma once

#include <cstdint>

#include "app/rain.h"

namespace drizel {

// The glyph changes per lit cell per minute when none are asked for.
constexpr int32_t kGridChanges = 30;
// The column speeds, in rows per second, when none are asked for.
constexpr double kGridSlowestRows = 4.0;
constexpr double kGridFastestRows = 12.0;

// The shade of a cell `behind` rows above a head that is between rows (`behind` from 1, the
// cell right above the head's, to tail + 1): 0 (the glyphs' own brightness) right behind the
// head, then evenly darker, black at tail + 1.
int8_t GridTailShade(double behind, int32_t tail);

// Gives every column of the rain (set up by InitRain, with rows per second) heads at random
// points, so that `densityPercent` of the cells (1 to 100) are lit on average, as if the rain
// had been falling for a while.
void InitGrid(Rain& rain, int32_t densityPercent);
// Moves every head on by its column's rows per second times `seconds` (or its pixels per
// frame when it has no rows per second), writing glyphs into the cells it enters, brings new
// heads in at the top, shades every cell by the head above it and changes lit glyphs now and
// then.
void StepGrid(Rain& rain, double seconds);

}  // namespace drizel
