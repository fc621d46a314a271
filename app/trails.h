// The trails style of the rain: in every column, streams fall, each a head in the brightest
// shade and a tail above it that fades to black over a length of its own, with black gaps
// between them. The columns, their layout and their motion are the rain's own; the trails
// decide only which shade every new cell gets.
#pragma once

#include <cstdint>

#include "app/rain.h"

namespace drizel {

// The shade of a cell that belongs to no stream: darker than any glyph, so never drawn.
constexpr int8_t kGapShade = kUnlitShade;
// A stream's tail is from 5 to 25 cells long, chosen at random for each stream.
constexpr int32_t kShortestTail = 5;
constexpr int32_t kLongestTail = 25;
// The glyph changes per tail cell per minute when none are asked for, and the share of a
// tail's cells that take another glyph in a second at that rate.
constexpr int32_t kTrailsChanges = 2;
constexpr double kTailChangesPerSecond = kTrailsChanges / 60.0;
// The share of the cells in streams when none is asked for, in percent.
constexpr int32_t kDefaultTrailsDensity = 60;

// The shade of tail cell k (1 just above the head, up to `tail`): 0 (the glyphs' own
// brightness) for the first, then evenly darker, the last one step short of black.
int8_t TailShade(int32_t k, int32_t tail);

// The mean gap between streams that puts `densityPercent` of the cells (1 to 100) in streams.
double MeanGapFor(int32_t densityPercent);
// A tail length from kShortestTail to kLongestTail, and a gap from 0 to twice `meanGap`,
// uniform.
int32_t RandomTail();
int32_t RandomGap(double meanGap);

// Gives every column of the rain (set up by InitRain) streams and gaps from its top to its
// bottom, so that `densityPercent` of the cells (1 to 100) belong to a stream on average, and
// kTailChangesPerSecond glyph changes per tail cell.
void InitTrails(Rain& rain, int32_t densityPercent);
// Moves every column on (by its pixels per frame, or its rows per second times `seconds`
// when it has them), a new cell at the top for every whole row, and changes a tail glyph now
// and then.
void StepTrails(Rain& rain, double seconds);

}  // namespace drizel
