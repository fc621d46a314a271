#include "app/trails.h"

#include <vector>

#include "app/rain.h"
#include "app/random.h"

namespace drizel {

namespace {

// Where a column's next new cell comes from: the stream it is in, or the gap before the next.
struct StreamState {
  int32_t next = -1;    // the next cell of the stream (0 the head, 1 to tail), or -1 in a gap
  int32_t tail = 0;     // the tail length of the stream
  int32_t gapLeft = 0;  // black cells still to come before the next stream
};

std::vector<StreamState> streams;
// The mean gap that gives the density asked for.
double meanGap = 0.0;

// The mean number of cells of a stream: its head and a tail of 5 to 25.
constexpr double kMeanStreamCells = 1.0 + (kShortestTail + kLongestTail) / 2.0;

int32_t RandomTail() {
  return kShortestTail + RandomInteger(kLongestTail - kShortestTail + 1);
}

// A gap from 0 to twice the mean, uniform, so that its mean is meanGap.
int32_t RandomGap() {
  return static_cast<int32_t>(RandomReal() * (2.0 * meanGap + 1.0));
}

// The cell that comes in at the top of a column next, and the state after it.
void NextCell(StreamState& state, RainCell& cell) {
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
    state.gapLeft = RandomGap();
  }
}

// A tail glyph changes with the chance of kTailChangesPerSecond in `seconds`.
void ChangeTailGlyphs(RainColumn& column, double seconds) {
  const double chance = kTailChangesPerSecond * seconds;
  for (RainCell& cell : column.cells) {
    if (cell.shade > kHeadShade && cell.shade < kGapShade && RandomReal() < chance) {
      PickGlyph(cell);
    }
  }
}

}  // namespace

int8_t TailShade(int32_t k, int32_t tail) {
  return static_cast<int8_t>((k - 1) * kGapShade / tail);
}

void InitTrails(int32_t densityPercent) {
  meanGap = kMeanStreamCells * (100 - densityPercent) / densityPercent;
  streams.assign(columns.size(), StreamState{});
  for (std::size_t c = 0; c < columns.size(); ++c) {
    StreamState& state = streams[c];
    // Each column starts at a random point of a stream or of a gap, in the shares asked for.
    if (RandomInteger(100) < densityPercent) {
      state.tail = RandomTail();
      state.next = RandomInteger(state.tail + 1);
    } else {
      state.gapLeft = RandomGap();
    }
    // The lowest cell comes first, as it would have come in at the top first.
    RainColumn& column = columns[c];
    for (int i = column.LastCell(); i >= kFirstCell; --i) NextCell(state, column.Cell(i));
  }
}

void StepTrails(const zolt::Image& frame, double seconds) {
  const double rowHeight = rainLayout.rowHeight;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    RainColumn& column = columns[c];
    column.offset +=
        column.rowsPerSecond > 0.0 ? column.rowsPerSecond * rowHeight * seconds : column.speed;
    while (column.offset >= rowHeight) {
      ShiftCells(column);
      column.offset -= rowHeight;
      NextCell(streams[c], column.Cell(kFirstCell));
    }
    ChangeTailGlyphs(column, seconds);
    DrawColumn(frame, column, rainLayout.ColumnX(static_cast<int>(c)));
  }
}

}  // namespace drizel
