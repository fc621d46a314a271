#include "app/rain.h"

#include <cmath>

#include "app/glyph_atlas.h"
#include "app/random.h"

namespace drizel {

constexpr int8_t kShadeStep = 10;
constexpr double kDarkCellChance = 0.1;

void PickGlyph(RainCell& cell) {
  cell.glyphColumn = static_cast<int16_t>(RandomInteger(kAtlasCells));
  cell.glyphRow = static_cast<int16_t>(RandomInteger(kAtlasCells));
}

void UseRainLayout(Rain& rain, const RainLayout& layout) {
  rain.layout = layout;
  RainColumn fresh;
  fresh.cells.assign(static_cast<std::size_t>(layout.lastCell - kFirstCell + 1), RainCell{});
  rain.columns.assign(static_cast<std::size_t>(layout.columnCount), fresh);
}

void SetRainSpacing(Rain& rain, int32_t width, int32_t height, int16_t count) {
  UseRainLayout(rain, TwentyRowLayout(width, height, count));
}

void InitRain(Rain& rain, double minSpeed, double speedRange) {
  for (RainColumn& column : rain.columns) {
    for (int i = 0; i <= column.LastCell(); ++i) {
      PickGlyph(column.Cell(i));
      column.Cell(i).shade = 0;
    }
    column.speed = RandomReal() * speedRange + minSpeed;
    column.offset = 0.0;
    column.shiftDue = false;
  }
}

void ShiftCells(RainColumn& column) {
  for (int i = column.LastCell(); i >= 0; --i) column.Cell(i) = column.Cell(i - 1);
}

// A new random cell at the top, one shade step brighter than the cell below it, or now and
// then the darkest.
static void NewTopCell(RainColumn& column) {
  RainCell& top = column.Cell(kFirstCell);
  PickGlyph(top);
  int shade = RandomReal() < kDarkCellChance ? kDarkestShade : column.Cell(0).shade - kShadeStep;
  if (shade < kBrightestShade) shade = kBrightestShade;
  top.shade = static_cast<int8_t>(shade);
}

// Moves every cell down one place and brings a new cell in at the top.
static void ShiftColumn(RainColumn& column, double rowHeight) {
  ShiftCells(column);
  // Works the offset below one row in one step, however far the column slid: the remainder
  // is exact, so it is what subtracting the row height until below it gives wherever each
  // subtraction is exact, as it is while a column moves less than a row per frame.
  column.offset = std::fmod(column.offset, rowHeight);
  NewTopCell(column);
}

void StepRain(Rain& rain) {
  const double rowHeight = rain.layout.rowHeight;
  for (RainColumn& column : rain.columns) {
    if (column.shiftDue) ShiftColumn(column, rowHeight);
    column.offset += column.speed;
    column.shiftDue = column.offset > rowHeight;
  }
}

void StepRainFor(Rain& rain, double seconds) {
  const double rowHeight = rain.layout.rowHeight;
  for (RainColumn& column : rain.columns) {
    // Shifted before it is drawn, so that the top cell never leaves a gap above it however
    // many rows the column slid.
    column.offset += column.rowsPerSecond * rowHeight * seconds;
    while (column.offset >= rowHeight) {
      ShiftCells(column);
      column.offset -= rowHeight;
      NewTopCell(column);
    }
  }
}

}  // namespace drizel
