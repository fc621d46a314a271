#include "app/rain.h"

#include <array>
#include <cmath>

#include "app/command_line.h"
#include "app/glyph_atlas.h"
#include "app/random.h"
#include "zolt.h"

namespace drizel {

RainLayout rainLayout;
std::vector<RainColumn> columns;

constexpr int8_t kShadeStep = 10;
constexpr double kDarkCellChance = 0.1;

using ShadeTints = std::array<ShadeTint, 256>;

static constexpr uint8_t TintIndex(int32_t shade) {
  return static_cast<uint8_t>(static_cast<int8_t>(shade));
}

static constexpr ShadeTints AlikeTints() {
  ShadeTints tints{};
  for (int shade = INT8_MIN; shade <= INT8_MAX; ++shade) {
    const auto factor = static_cast<int8_t>(shade);
    tints[TintIndex(shade)] = {factor, factor, factor};
  }
  return tints;
}

// The factors of every shade, indexed by the shade's byte; alike at start.
static ShadeTints shadeTints = AlikeTints();

void ShadeAlike() {
  shadeTints = AlikeTints();
}

void ShadeInColour(uint32_t rgb) {
  for (int shade = INT8_MIN; shade <= INT8_MAX; ++shade) {
    shadeTints[TintIndex(shade)] = ShadeTintInColour(shade, rgb);
  }
}

ShadeTint TintOfShade(int8_t shade) {
  return shadeTints[TintIndex(shade)];
}

void PickGlyph(RainCell& cell) {
  cell.glyphColumn = static_cast<int16_t>(RandomInteger(kAtlasCells));
  cell.glyphRow = static_cast<int16_t>(RandomInteger(kAtlasCells));
}

void UseRainLayout(const RainLayout& layout) {
  rainLayout = layout;
  RainColumn fresh;
  fresh.cells.assign(static_cast<std::size_t>(layout.lastCell - kFirstCell + 1), RainCell{});
  columns.assign(static_cast<std::size_t>(layout.columnCount), fresh);
}

void SetRainSpacing(int32_t width, int32_t height, int16_t count) {
  UseRainLayout(TwentyRowLayout(width, height, count));
}

int16_t ColumnX(int c) {
  return rainLayout.ColumnX(c);
}

void InitRain() {
  for (RainColumn& column : columns) {
    for (int i = 0; i <= column.LastCell(); ++i) {
      PickGlyph(column.Cell(i));
      column.Cell(i).shade = 0;
    }
    column.speed = RandomReal() * scrollSpeedRange + minScrollSpeed;
    column.offset = 0.0;
  }
}

void DrawColumn(const zolt::Image& frame, const RainColumn& column, int16_t x) {
  for (int i = kFirstCell; i <= column.LastCell(); ++i) {
    const RainCell& cell = column.Cell(i);
    if (cell.shade >= kUnlitShade) continue;
    const int32_t y = rainLayout.CellY(i, column.offset);
    const ShadeTint tint = TintOfShade(cell.shade);
    zolt::PutSpriteTintKeyClip(frame, glyphs[cell.glyphColumn][cell.glyphRow], x, y, tint.red,
                               tint.green, tint.blue, 0);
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
static void ShiftColumn(RainColumn& column) {
  ShiftCells(column);
  // Works the offset below one row in one step, however far the column slid: the remainder
  // is exact, so it is what subtracting the row height until below it gives wherever each
  // subtraction is exact, as it is while a column moves less than a row per frame.
  column.offset = std::fmod(column.offset, rainLayout.rowHeight);
  NewTopCell(column);
}

void StepRain(const zolt::Image& frame) {
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    RainColumn& column = columns[c];
    const int16_t x = ColumnX(c);
    column.offset += column.speed;
    if (column.shown) DrawColumn(frame, column, x);
    if (column.offset > rainLayout.rowHeight) ShiftColumn(column);
  }
}

void StepRainFor(const zolt::Image& frame, double seconds) {
  const double rowHeight = rainLayout.rowHeight;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
    RainColumn& column = columns[c];
    // Shifted before it is drawn, so that the top cell never leaves a gap above it however
    // many rows the column slid.
    column.offset += column.rowsPerSecond * rowHeight * seconds;
    while (column.offset >= rowHeight) {
      ShiftCells(column);
      column.offset -= rowHeight;
      NewTopCell(column);
    }
    if (column.shown) DrawColumn(frame, column, ColumnX(c));
  }
}

}  // namespace drizel
