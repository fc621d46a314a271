// Scaling an RGB565 frame to another size and converting it to a window's pixel format in
// one pass, as a back end does when it shows frames on a plain window surface. Bilinear
// filtering samples at pixel centres with the edges repeated (the look of a texture drawn
// with linear filtering); nearest-neighbour takes the pixel under each centre. Both have a
// plain path and SSE2 and AVX2 paths, with bit-equal results. Some ratios
// take a shorter way to the same pixels: the same size is a plain conversion, whole ratios
// of nearest-neighbour repeat converted pixels and rows, bilinear at twice or three times
// the width weighs neighbours without looking up columns, and a bilinear row that lies on a
// source row is rounded from it alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/frame_rect.h"
#include "platform/processor.h"

namespace zolt::platform {

enum class ScaleFilter : uint8_t { kLinear, kNearest };

// How the destination's pixels are laid out. Four-byte pixels have 8-bit channels at bit
// shifts that are multiples of 8; two-byte pixels are 5-6-5 with red and blue at shifts 11
// and 0 (either way round). `fill` is set in every pixel (an opaque alpha channel).
struct PixelLayout {
  uint8_t bytesPerPixel = 4;
  uint8_t redShift = 16;
  uint8_t greenShift = 8;
  uint8_t blueShift = 0;
  uint32_t fill = 0;
};

// Whether frames can be scaled into pixels of this layout.
bool IsScalableLayout(const PixelLayout& layout);

// A scale from one size to another, worked out once: where every destination column and row
// samples the source, and the rows the scaler keeps between its steps.
struct FrameScale {
  int32_t sourceWidth = 0;
  int32_t sourceHeight = 0;
  int32_t width = 0;
  int32_t height = 0;
  PixelLayout layout;
  ScaleFilter filter = ScaleFilter::kLinear;
  // Per destination column (row): the source column (row) and, for bilinear, the weights of
  // it and of the next one in 128ths (per column the left weight 4 times, the right 4, as the
  // scale-across loop multiplies them; per row the weight of the next row).
  std::vector<int32_t> columns;
  std::vector<uint16_t> columnWeightLanes;
  std::vector<int32_t> rows;
  std::vector<uint8_t> rowWeights;
  // The ratio of the widths when it is a whole one with a loop of its own (2 or 3, bilinear
  // only), else 0: each column is then sampled as `columns` and `columnWeightLanes` say. Both
  // give the same pixels.
  int32_t acrossRatio = 0;
  // Working rows: a source row with one 16-bit lane per byte of the destination pixel (and
  // its last pixel once more), two source rows scaled across (with the source rows they
  // hold), one destination-size row.
  std::vector<uint64_t> sourceLanes;
  std::vector<uint64_t> scaledRows[2];
  int32_t scaledRowSource[2] = {-1, -1};
  std::vector<uint32_t> pixelRow;
};

// The longest side of a source or destination that the scaler takes.
constexpr int32_t kLargestScaleSide = 32767;

// Prepares a scale of source frames to a destination of width x height; false (and nothing
// prepared) when a size is not positive, larger than kLargestScaleSide, or the layout is not
// scalable.
bool PlanFrameScale(FrameScale& scale, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                    int32_t height, const PixelLayout& layout, ScaleFilter filter);
// Scales and converts one source frame (rows sourcePitch bytes apart) into the destination
// (rows destinationPitch bytes apart) as planned.
void ScaleFrame(FrameScale& scale, const uint16_t* source, std::ptrdiff_t sourcePitch,
                void* destination, std::ptrdiff_t destinationPitch);

// The same for the destination's rows firstRow to firstRow + rowCount - 1 alone (cut to the
// destination), written from `destination` on as its first row: a destination of a few rows
// shows a large picture band by band. The bands of a frame give the pixels of the whole.
void ScaleFrameRows(FrameScale& scale, const uint16_t* source, std::ptrdiff_t sourcePitch,
                    void* destination, std::ptrdiff_t destinationPitch, int32_t firstRow,
                    int32_t rowCount);

// The destination's rectangle alone (cut to the destination), written from `destination` on
// as its top left pixel: its pixels are those of the whole frame's scale there. The rows of a
// frame band by band are the rectangles of the destination's width.
void ScaleFrameRegion(FrameScale& scale, const uint16_t* source, std::ptrdiff_t sourcePitch,
                      void* destination, std::ptrdiff_t destinationPitch, const FrameRect& region);

// The RGB565 pixels that a conversion at the same size into pixels of the layout came from
// (the conversion loses nothing): count pixels of the row into `out`.
void UnconvertRow(const PixelLayout& layout, const void* row, int32_t count, uint16_t* out);

// Along one side, scaled from sourceSize to size pixels with the filter: the destination
// pixels [first, end) that sample any of the source pixels [sourceFirst, sourceEnd), exactly as
// a plan of that scale samples them (bilinear takes the next pixel only where it weighs it);
// first == end where none does.
void AxisReach(int32_t sourceSize, int32_t size, ScaleFilter filter, int32_t sourceFirst,
               int32_t sourceEnd, int32_t& first, int32_t& end);
// The destination's rectangle that the source rectangle reaches: every destination pixel that
// samples one of its pixels; empty (no width or height) where none does.
FrameRect DestinationReach(const FrameScale& scale, const FrameRect& source);

namespace scaler {
struct RowKernels;
}  // namespace scaler
// The scaler's row loops on every path this build has; it takes the widest at or below the
// path in use (ScopedCpuPath picks one for tests and benchmarks).
const CpuPathTable<scaler::RowKernels>& ScalerKernelTable();

}  // namespace zolt::platform
