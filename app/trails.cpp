#include "app/trails.h"

#include "app/random.h"

namespace drizel {

namespace {

// The cell that comes in at the top of a column next, and the state after it.
void NextCell(TrailStream& state, double meanGap, RainCell& cell) {
  if (state.next < 0 && state.gapLeft > 0) {
    --state.gapLeft;
    cell.shade = kGapShade;
    return;
  }
  if (state.next < 0) {
    state.next = 0;
    state.tail = RandomTail();
  }
  PickGlyph(cell);
  cell.shade = state.next == 0 ? kHeadShade : TailShade(state.next, state.tail);
  if (++state.next > state.tail) {
    state.next = -1;
    state.gapLeft = RandomGap(meanGap);
  }
}

// A tail glyph changes with the chance of `changesPerSecond` in `seconds`.
void ChangeTailGlyphs(RainColumn& column, double changesPerSecond, double seconds) {
  const double chance = changesPerSecond * seconds;
  for (RainCell& cell : column.cells) {
    if (cell.shade > kHeadShade && cell.shade < kGapShade && RandomReal() < chance) {
      PickGlyph(cell);
    }
  }
}

}  // namespace

// The mean number of cells of a stream: its head and a tail of 5 to 25.
constexpr double kMeanStreamCells = 1.0 + (kShortestTail + kLongestTail) / 2.0;

double MeanGapFor(int32_t densityPercent) {
  return kMeanStreamCells * (100 - densityPercent) / densityPercent;
}

int32_t RandomTail() {
  return kShortestTail + RandomInteger(kLongestTail - kShortestTail + 1);
}

int32_t RandomGap(double meanGap) {
  return static_cast<int32_t>(RandomReal() * (2.0 * meanGap + 1.0));
}

int8_t TailShade(int32_t k, int32_t tail) {
  return static_cast<int8_t>((k - 1) * kGapShade / tail);
}

void InitTrails(Rain& rain, int32_t densityPercent) {
  rain.meanGap = MeanGapFor(densityPercent);
  rain.changesPerSecond = kTailChangesPerSecond;
  for (RainColumn& column : rain.columns) {
    TrailStream& state = column.stream;
    state = TrailStream{};
    // Each column starts at a random point of a stream or of a gap, in the shares asked for.
    if (RandomInteger(100) < densityPercent) {
      state.tail = RandomTail();
      state.next = RandomInteger(state.tail + 1);
    } else {
      state.gapLeft = RandomGap(rain.meanGap);
    }
    // The lowest cell comes first, as it would have come in at the top first.
    for (int i = column.LastCell(); i >= kFirstCell; --i) {
      NextCell(state, rain.meanGap, column.Cell(i));
    }
  }
}

void StepTrails(Rain& rain, double seconds) {
  const double rowHeight = rain.layout.rowHeight;
  for (RainColumn& column : rain.columns) {
    column.offset +=
        column.rowsPerSecond > 0.0 ? column.rowsPerSecond * rowHeight * seconds : column.speed;
    while (column.offset >= rowHeight) {
      ShiftCells(column);
      column.offset -= rowHeight;
      NextCell(column.stream, rain.meanGap, column.Cell(kFirstCell));
    }
    ChangeTailGlyphs(column, rain.changesPerSecond, seconds);
  }
}

}  // namespace drizel
