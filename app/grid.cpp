#include "app/grid.h"

#include <algorithm>
#include <cmath>

#include "app/random.h"
#include "app/trails.h"

namespace drizel {

namespace {

GridHead NewHead(double row, double meanGap) {
  GridHead head;
  head.row = row;
  head.tail = RandomTail();
  head.gap = RandomGap(meanGap);
  return head;
}

// The row of the head that comes after `head`: its tail and gap above it.
double RowBehind(const GridHead& head) {
  return head.row - (head.tail + 1 + head.gap);
}

// New heads above the topmost one, as soon as its tail and gap have come in at the top.
void BringHeadsIn(RainColumn& column, double meanGap) {
  while (RowBehind(column.heads.back()) >= kFirstCell) {
    column.heads.push_back(NewHead(RowBehind(column.heads.back()), meanGap));
  }
}

// Drops the heads whose whole tail has left at the bottom; the topmost stays, as the mark
// that the next head comes after.
void DropHeadsBelow(RainColumn& column) {
  std::vector<GridHead>& heads = column.heads;
  std::size_t gone = 0;
  while (gone + 1 < heads.size() &&
         std::floor(heads[gone].row) - heads[gone].tail > column.LastCell()) {
    ++gone;
  }
  heads.erase(heads.begin(), heads.begin() + static_cast<std::ptrdiff_t>(gone));
}

// Each head moves `rows` down and writes a glyph into every cell it enters.
void MoveHeads(RainColumn& column, double rows) {
  for (GridHead& head : column.heads) {
    const int before = static_cast<int>(std::floor(head.row));
    head.row += rows;
    const int after = static_cast<int>(std::floor(head.row));
    for (int i = std::max(before + 1, kFirstCell); i <= std::min(after, column.LastCell()); ++i) {
      PickGlyph(column.Cell(i));
    }
  }
}

// Every cell black, then each head's cell and its tail's cells in their shades.
void ShadeCells(RainColumn& column) {
  for (RainCell& cell : column.cells) cell.shade = kUnlitShade;
  for (const GridHead& head : column.heads) {
    const int headCell = static_cast<int>(std::floor(head.row));
    const int top = std::max(headCell - head.tail, kFirstCell);
    for (int i = std::min(headCell, column.LastCell()); i >= top; --i) {
      column.Cell(i).shade = i == headCell ? kHeadShade : GridTailShade(head.row - i, head.tail);
    }
  }
}

void ChangeLitGlyphs(RainColumn& column, double changesPerSecond, double seconds) {
  const double chance = changesPerSecond * seconds;
  if (chance <= 0.0) return;
  for (RainCell& cell : column.cells) {
    if (cell.IsLit() && RandomReal() < chance) PickGlyph(cell);
  }
}

}  // namespace

int8_t GridTailShade(double behind, int32_t tail) {
  const double shade = (behind - 1.0) * kUnlitShade / tail;
  return static_cast<int8_t>(std::clamp(shade, 0.0, static_cast<double>(kUnlitShade)));
}

void InitGrid(Rain& rain, int32_t densityPercent) {
  rain.meanGap = MeanGapFor(densityPercent);
  rain.changesPerSecond = kGridChanges / 60.0;
  for (RainColumn& column : rain.columns) {
    column.offset = 0.0;
    // The lowest head anywhere from the top to a whole stream and gap below the bottom, so
    // that the columns start at every point of their streams.
    GridHead first = NewHead(0.0, rain.meanGap);
    first.row = kFirstCell + RandomReal() * (column.LastCell() + first.tail + first.gap + 2);
    column.heads.assign(1, first);
    BringHeadsIn(column, rain.meanGap);
    ShadeCells(column);
  }
}

void StepGrid(Rain& rain, double seconds) {
  const double rowHeight = rain.layout.rowHeight;
  for (RainColumn& column : rain.columns) {
    const double rows =
        column.rowsPerSecond > 0.0 ? column.rowsPerSecond * seconds : column.speed / rowHeight;
    MoveHeads(column, rows);
    BringHeadsIn(column, rain.meanGap);
    DropHeadsBelow(column);
    ShadeCells(column);
    ChangeLitGlyphs(column, rain.changesPerSecond, seconds);
  }
}

}  // namespace drizel
