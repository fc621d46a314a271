#include "app/rain.h"

#include <cmath>

#include "app/command_line.h"
#include "app/glyph_atlas.h"
#include "app/random.h"
#include "zolt.h"

namespace drizel {

RainColumn columns[kMaxColumns];
double columnWidth = 0.0;
double rowHeight = 0.0;

constexpr int8_t kDarkestShade = 35;
constexpr int8_t kBrightestShade = -10;
constexpr int8_t kShadeStep = 10;
constexpr double kDarkCellChance = 0.1;
constexpr long double kVisibleRows = 20.0L;

static void PickGlyph(RainCell& cell) {
  cell.glyphColumn = static_cast<int16_t>(RandomInteger(kAtlasCells));
  cell.glyphRow = static_cast<int16_t>(RandomInteger(kAtlasCells));
}

void SetRainSpacing(int32_t width, int32_t height, int16_t count) {
  columnWidth = ColumnSpacing(width, count);
  rowHeight = static_cast<double>(static_cast<long double>(height) / kVisibleRows);
}

int16_t ColumnX(int c) {
  return static_cast<int16_t>(ColumnPosition(c, columnWidth));
}

void InitRain() {
  for (int c = 0; c < columnCount; ++c) {
    RainColumn& column = columns[c];
    for (int i = 0; i <= kLastCell; ++i) {
      PickGlyph(column.Cell(i));
      column.Cell(i).shade = 0;
    }
    column.speed = RandomReal() * scrollSpeedRange + minScrollSpeed;
    column.offset = 0.0;
  }
}

static void DrawColumn(const zolt::Image& frame, const RainColumn& column, int16_t x) {
  for (int i = kFirstCell; i <= kLastCell; ++i) {
    const RainCell& cell = column.Cell(i);
    const int32_t y = static_cast<int32_t>(RoundHalfEven(i * rowHeight + column.offset));
    zolt::PutSpriteTintKeyClip(frame, glyphs[cell.glyphColumn][cell.glyphRow], x, y, cell.shade,
                               cell.shade, cell.shade, 0);
  }
}

// Moves every cell down one place and brings a new random cell in at the top, one shade
// step brighter than the cell below it, or now and then the darkest.
static void ShiftColumn(RainColumn& column) {
  for (int i = kLastCell; i >= 0; --i) column.Cell(i) = column.Cell(i - 1);
  // Works the offset below one row in one step, however far the column slid: the remainder
  // is exact, so it is what subtracting rowHeight until below it gives wherever each
  // subtraction is exact, as it is while a column moves less than a row per frame.
  column.offset = std::fmod(column.offset, rowHeight);
  RainCell& top = column.Cell(kFirstCell);
  PickGlyph(top);
  int shade = RandomReal() < kDarkCellChance ? kDarkestShade : column.Cell(0).shade - kShadeStep;
  if (shade < kBrightestShade) shade = kBrightestShade;
  top.shade = static_cast<int8_t>(shade);
}

void StepRain(const zolt::Image& frame) {
  for (int c = 0; c < columnCount; ++c) {
    RainColumn& column = columns[c];
    const int16_t x = ColumnX(c);
    column.offset += column.speed;
    DrawColumn(frame, column, x);
    if (column.offset > rowHeight) ShiftColumn(column);
  }
}

}  // namespace drizel
