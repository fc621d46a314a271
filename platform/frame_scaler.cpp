#include "platform/frame_scaler.h"

#include <algorithm>
#include <cstring>

#include "platform/frame_scaler_kernels.h"

namespace zolt::platform {

namespace {

using scaler::ChannelPlaces;
using scaler::kWeightOne;
using scaler::RowKernels;

// Fixed-point positions: 16 bits of fraction, of which the top 7 make the weight.
constexpr uint32_t kPositionBits = 16;
constexpr uint32_t kWeightBits = 7;
constexpr int64_t kHalfPixel = int64_t{1} << (kPositionBits - 1);

constexpr RowKernels kPlainKernels = {scaler::ConvertRowPlain,        scaler::WidenRowPlain,
                                      scaler::ScaleAcrossPlain,       scaler::ScaleAcrossTwicePlain,
                                      scaler::ScaleAcrossThricePlain, scaler::BlendRowsPlain,
                                      scaler::RoundRowPlain};

// Four-byte pixels take the layout's places; two-byte ones are made from four-byte pixels
// with red, green and blue in bytes 2, 1 and 0.
ChannelPlaces PlacesFor(const PixelLayout& layout) {
  if (layout.bytesPerPixel == 2) return {16, 8, 0, 0};
  return {layout.redShift, layout.greenShift, layout.blueShift, layout.fill};
}

// One RGB565 pixel as a two-byte destination pixel: itself, or red and blue exchanged.
uint16_t ConvertPixel16(uint16_t pixel, const PixelLayout& layout) {
  if (layout.redShift == 11) return pixel;
  return static_cast<uint16_t>((pixel >> 11) | (pixel & 0x07E0) | (pixel << 11));
}

// A four-byte pixel with red, green and blue in bytes 2, 1 and 0 as a two-byte one.
uint16_t PackPixel16(uint32_t pixel, const PixelLayout& layout) {
  const uint32_t red = (pixel >> 19) & 31, green = (pixel >> 10) & 63, blue = (pixel >> 3) & 31;
  return static_cast<uint16_t>(red << layout.redShift | green << 5 | blue << layout.blueShift);
}

// Where destination pixel x of `size` samples a source of `sourceSize` pixels: the source
// pixel and, for bilinear, the weight of the next one in 128ths.
struct Sample {
  int32_t index = 0;
  uint8_t weight = 0;
};

Sample SampleAt(int32_t sourceSize, int32_t size, ScaleFilter filter, int32_t x) {
  const int64_t centre = int64_t{2 * x + 1} * sourceSize;  // in halves of a destination pixel
  if (filter == ScaleFilter::kNearest) {
    return {static_cast<int32_t>(centre / (int64_t{2} * size)), 0};
  }
  // The centre in source pixels, less half a pixel: the left neighbour and the weight of the
  // right one. Beyond the outer centres the edge pixel is repeated.
  const int64_t last = int64_t{sourceSize - 1} << kPositionBits;
  const int64_t position =
      std::clamp((centre << kPositionBits) / (int64_t{2} * size) - kHalfPixel, int64_t{0}, last);
  return {static_cast<int32_t>(position >> kPositionBits),
          static_cast<uint8_t>((position & 0xFFFF) >> (kPositionBits - kWeightBits))};
}

// Where each of `size` destination pixels samples a source of `sourceSize` pixels.
void PlanAxis(int32_t sourceSize, int32_t size, ScaleFilter filter, std::vector<int32_t>& indices,
              std::vector<uint8_t>& weights) {
  indices.assign(static_cast<std::size_t>(size), 0);
  weights.assign(static_cast<std::size_t>(size), 0);
  for (int32_t x = 0; x < size; ++x) {
    const Sample sample = SampleAt(sourceSize, size, filter, x);
    indices[x] = sample.index;
    weights[x] = sample.weight;
  }
}

// The first destination pixel in [0, size) for which `reached` holds, or size; `reached` holds
// from some pixel on.
template <typename Reached>
int32_t FirstReached(int32_t size, Reached reached) {
  int32_t low = 0, high = size;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (reached(middle)) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

// The destination columns [first, end) of a region.
struct Columns {
  int32_t first = 0;
  int32_t end = 0;
  int32_t Count() const { return end - first; }
};

// Source pixels [low, high] of the row widened into the lanes at their own places, with the
// pixel before the first and the one after the last copied from the edge where the range
// reaches it, so that the neighbours of the outer columns exist (the general loop gives them
// weight 0; at whole ratios the edge pixels then come out as repeated, as they do in the
// general loop).
void WidenSpan(FrameScale& scale, const RowKernels& kernels, const uint16_t* sourceRow, int32_t low,
               int32_t high) {
  uint64_t* lanes = scale.sourceLanes.data() + 1;
  low = std::max(low, 0);
  high = std::min(high, scale.sourceWidth - 1);
  kernels.widen(sourceRow + low, high - low + 1, PlacesFor(scale.layout), lanes + low);
  if (low == 0) lanes[-1] = lanes[0];
  if (high == scale.sourceWidth - 1) lanes[scale.sourceWidth] = lanes[scale.sourceWidth - 1];
}

// Source row `row` scaled across into 16-bit lanes (left x (128 - weight) + right x weight),
// at least for the destination columns asked for, each at its own place in `out`. Only the
// source pixels that those columns sample are widened.
void ScaleRowAcross(FrameScale& scale, const RowKernels& kernels, const uint16_t* sourceRow,
                    const Columns& columns, uint64_t* out) {
  const uint64_t* lanes = scale.sourceLanes.data() + 1;
  const int32_t ratio = scale.acrossRatio;
  if (ratio == 2 || ratio == 3) {
    // Whole groups of `ratio` columns, from the source pixels under them and one either side.
    const int32_t firstPixel = columns.first / ratio;
    const int32_t endPixel = (columns.end + ratio - 1) / ratio;
    WidenSpan(scale, kernels, sourceRow, firstPixel - 1, endPixel);
    const auto loop = ratio == 2 ? kernels.twice : kernels.thrice;
    loop(lanes + firstPixel, endPixel - firstPixel, out + ratio * firstPixel);
    return;
  }
  WidenSpan(scale, kernels, sourceRow, scale.columns[columns.first],
            scale.columns[columns.end - 1] + 1);
  kernels.across(lanes, scale.columns.data() + columns.first,
                 scale.columnWeightLanes.data() + std::ptrdiff_t{8} * columns.first,
                 columns.Count(), out + columns.first);
}

// Source row `row` scaled across, kept in one of two slots; the slot that holds `keep` is
// left alone. Rows are asked for in rising order, so the other slot is the one to reuse.
const uint64_t* ScaledRow(FrameScale& scale, const RowKernels& kernels, const uint16_t* source,
                          std::ptrdiff_t sourcePitch, const Columns& columns, int32_t row,
                          int32_t keep) {
  for (int slot = 0; slot < 2; ++slot) {
    if (scale.scaledRowSource[slot] == row) return scale.scaledRows[slot].data();
  }
  const int slot = scale.scaledRowSource[0] == keep ? 1 : 0;
  const auto* sourceRow = reinterpret_cast<const uint16_t*>(
      reinterpret_cast<const uint8_t*>(source) + row * sourcePitch);
  ScaleRowAcross(scale, kernels, sourceRow, columns, scale.scaledRows[slot].data());
  scale.scaledRowSource[slot] = row;
  return scale.scaledRows[slot].data();
}

void ScaleLinear(FrameScale& scale, const RowKernels& kernels, const uint16_t* source,
                 std::ptrdiff_t sourcePitch, uint8_t* destination, std::ptrdiff_t destinationPitch,
                 const Columns& columns, int32_t firstRow, int32_t endRow) {
  const ChannelPlaces places = PlacesFor(scale.layout);
  // The rows kept hold the columns of one region.
  scale.scaledRowSource[0] = scale.scaledRowSource[1] = -1;
  const int32_t lastRow = scale.sourceHeight - 1;
  const int32_t count = columns.Count();
  for (int32_t y = firstRow; y < endRow; ++y) {
    const int32_t row = scale.rows[y];
    const int32_t weight = scale.rowWeights[y];
    const uint64_t* top =
        ScaledRow(scale, kernels, source, sourcePitch, columns, row, -1) + columns.first;
    const uint64_t* bottom = weight == 0 ? top
                                         : ScaledRow(scale, kernels, source, sourcePitch, columns,
                                                     std::min(row + 1, lastRow), row) +
                                               columns.first;
    uint8_t* out = destination + (y - firstRow) * destinationPitch;
    // Four-byte pixels go straight to the destination, two-byte ones through the pixel row.
    const bool fourBytes = scale.layout.bytesPerPixel == 4;
    uint32_t* pixels = fourBytes ? reinterpret_cast<uint32_t*>(out) : scale.pixelRow.data();
    const uint32_t fill = fourBytes ? places.fill : 0;
    if (weight == 0) {  // a row on a source row: its lanes alone, without the multiplications
      kernels.round(top, count, fill, pixels);
    } else {
      kernels.blend(top, bottom, weight, count, fill, pixels);
    }
    if (fourBytes) continue;
    auto* out16 = reinterpret_cast<uint16_t*>(out);
    for (int32_t x = 0; x < count; ++x) out16[x] = PackPixel16(scale.pixelRow[x], scale.layout);
  }
}

// The destination columns of a row of nearest samples of a source row, from `out` on.
void ScaleRowNearest(FrameScale& scale, const RowKernels& kernels, const uint16_t* sourceRow,
                     const Columns& columns, uint8_t* out) {
  const PixelLayout& layout = scale.layout;
  const int32_t* sampled = scale.columns.data() + columns.first;
  if (layout.bytesPerPixel == 2) {
    auto* out16 = reinterpret_cast<uint16_t*>(out);
    for (int32_t x = 0; x < columns.Count(); ++x) {
      out16[x] = ConvertPixel16(sourceRow[sampled[x]], layout);
    }
    return;
  }
  auto* out32 = reinterpret_cast<uint32_t*>(out);
  if (scale.width == scale.sourceWidth) {
    kernels.convert(sourceRow + columns.first, columns.Count(), PlacesFor(layout), out32);
    return;
  }
  // The source pixels under the columns, converted at their own places.
  const uint32_t* converted = scale.pixelRow.data();
  const int32_t low = sampled[0], high = sampled[columns.Count() - 1];
  kernels.convert(sourceRow + low, high - low + 1, PlacesFor(layout), scale.pixelRow.data() + low);
  const bool wholeRow = columns.first == 0 && columns.end == scale.width;
  if (wholeRow && scale.width % scale.sourceWidth == 0) {
    // A whole ratio: every source pixel repeated as often.
    const int32_t repeat = scale.width / scale.sourceWidth;
    if (repeat == 2) {  // the common case, in a loop the compiler widens to vectors
      for (int32_t x = 0; x < scale.sourceWidth; ++x)
        out32[2 * x] = out32[2 * x + 1] = converted[x];
      return;
    }
    for (int32_t x = 0; x < scale.sourceWidth; ++x) {
      std::fill_n(out32 + x * repeat, repeat, converted[x]);
    }
    return;
  }
  for (int32_t x = 0; x < columns.Count(); ++x) out32[x] = converted[sampled[x]];
}

void ScaleNearest(FrameScale& scale, const RowKernels& kernels, const uint16_t* source,
                  std::ptrdiff_t sourcePitch, uint8_t* destination, std::ptrdiff_t destinationPitch,
                  const Columns& columns, int32_t firstRow, int32_t endRow) {
  const auto rowBytes = static_cast<std::size_t>(columns.Count()) * scale.layout.bytesPerPixel;
  for (int32_t y = firstRow; y < endRow; ++y) {
    uint8_t* out = destination + (y - firstRow) * destinationPitch;
    if (y > firstRow && scale.rows[y] == scale.rows[y - 1]) {
      std::memcpy(out, out - destinationPitch, rowBytes);  // the same source row again
      continue;
    }
    const auto* sourceRow = reinterpret_cast<const uint16_t*>(
        reinterpret_cast<const uint8_t*>(source) + scale.rows[y] * sourcePitch);
    ScaleRowNearest(scale, kernels, sourceRow, columns, out);
  }
}

}  // namespace

bool IsScalableLayout(const PixelLayout& layout) {
  if (layout.bytesPerPixel == 2) {
    const bool redHigh = layout.redShift == 11 && layout.blueShift == 0;
    const bool redLow = layout.redShift == 0 && layout.blueShift == 11;
    return layout.greenShift == 5 && (redHigh || redLow) && layout.fill == 0;
  }
  if (layout.bytesPerPixel != 4) return false;
  const uint32_t shifts[] = {layout.redShift, layout.greenShift, layout.blueShift};
  uint32_t used = 0;
  for (const uint32_t shift : shifts) {
    if (shift % 8 != 0 || shift > 24) return false;
    used |= 0xFFu << shift;
  }
  // Three distinct bytes, and the fill bits in none of them.
  return __builtin_popcount(used) == 24 && (layout.fill & used) == 0;
}

bool PlanFrameScale(FrameScale& scale, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                    int32_t height, const PixelLayout& layout, ScaleFilter filter) {
  const auto fits = [](int32_t side) { return side > 0 && side <= kLargestScaleSide; };
  if (!fits(sourceWidth) || !fits(sourceHeight) || !fits(width) || !fits(height)) return false;
  if (!IsScalableLayout(layout)) return false;
  scale.sourceWidth = sourceWidth;
  scale.sourceHeight = sourceHeight;
  scale.width = width;
  scale.height = height;
  scale.layout = layout;
  scale.filter = filter;
  std::vector<uint8_t> columnWeights;
  PlanAxis(sourceWidth, width, filter, scale.columns, columnWeights);
  PlanAxis(sourceHeight, height, filter, scale.rows, scale.rowWeights);
  const int32_t ratio = width % sourceWidth == 0 ? width / sourceWidth : 0;
  scale.acrossRatio = filter == ScaleFilter::kLinear && (ratio == 2 || ratio == 3) ? ratio : 0;
  scale.sourceLanes.assign(static_cast<std::size_t>(sourceWidth) + 2, 0);
  // Each column's two weights, once per lane, as the scale-across loop multiplies them.
  scale.columnWeightLanes.assign(static_cast<std::size_t>(width) * 8, 0);
  for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
    const auto right = static_cast<uint16_t>(columnWeights[x]);
    std::fill_n(&scale.columnWeightLanes[8 * x], 4, static_cast<uint16_t>(kWeightOne - right));
    std::fill_n(&scale.columnWeightLanes[8 * x + 4], 4, right);
  }
  for (auto& row : scale.scaledRows) row.assign(static_cast<std::size_t>(width), 0);
  scale.scaledRowSource[0] = scale.scaledRowSource[1] = -1;
  scale.pixelRow.assign(static_cast<std::size_t>(std::max(width, sourceWidth)), 0);
  return true;
}

void ScaleFrame(FrameScale& scale, const uint16_t* source, std::ptrdiff_t sourcePitch,
                void* destination, std::ptrdiff_t destinationPitch) {
  ScaleFrameRows(scale, source, sourcePitch, destination, destinationPitch, 0, scale.height);
}

void ScaleFrameRows(FrameScale& scale, const uint16_t* source, std::ptrdiff_t sourcePitch,
                    void* destination, std::ptrdiff_t destinationPitch, int32_t firstRow,
                    int32_t rowCount) {
  ScaleFrameRegion(scale, source, sourcePitch, destination, destinationPitch,
                   {0, firstRow, scale.width, rowCount});
}

void ScaleFrameRegion(FrameScale& scale, const uint16_t* source, std::ptrdiff_t sourcePitch,
                      void* destination, std::ptrdiff_t destinationPitch, const FrameRect& region) {
  const int32_t firstRow = std::max(region.y, 0);
  const int32_t endRow = std::min(scale.height, region.y + std::max(region.height, 0));
  const Columns columns = {std::max(region.x, 0),
                           std::min(scale.width, region.x + std::max(region.width, 0))};
  if (source == nullptr || destination == nullptr || scale.width <= 0 || firstRow >= endRow ||
      columns.first >= columns.end) {
    return;
  }
  auto* out = static_cast<uint8_t*>(destination);
  const RowKernels& kernels = ScalerKernelTable().Active();  // for the whole frame
  // At the same size both filters sample every pixel where it is: a plain conversion.
  const bool sameSize = scale.width == scale.sourceWidth && scale.height == scale.sourceHeight;
  if (scale.filter == ScaleFilter::kNearest || sameSize) {
    ScaleNearest(scale, kernels, source, sourcePitch, out, destinationPitch, columns, firstRow,
                 endRow);
  } else {
    ScaleLinear(scale, kernels, source, sourcePitch, out, destinationPitch, columns, firstRow,
                endRow);
  }
}

void AxisReach(int32_t sourceSize, int32_t size, ScaleFilter filter, int32_t sourceFirst,
               int32_t sourceEnd, int32_t& first, int32_t& end) {
  // The lowest and the highest source pixel that destination pixel x takes; both rise with x.
  const auto lowest = [&](int32_t x) { return SampleAt(sourceSize, size, filter, x).index; };
  const auto highest = [&](int32_t x) {
    const Sample sample = SampleAt(sourceSize, size, filter, x);
    return sample.weight == 0 ? sample.index : std::min(sample.index + 1, sourceSize - 1);
  };
  if (sourceFirst >= sourceEnd) {
    first = end = 0;
    return;
  }
  first = FirstReached(size, [&](int32_t x) { return highest(x) >= sourceFirst; });
  end = std::max(first, FirstReached(size, [&](int32_t x) { return lowest(x) >= sourceEnd; }));
}

FrameRect DestinationReach(const FrameScale& scale, const FrameRect& source) {
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  AxisReach(scale.sourceWidth, scale.width, scale.filter, source.x, source.x + source.width, left,
            right);
  AxisReach(scale.sourceHeight, scale.height, scale.filter, source.y, source.y + source.height, top,
            bottom);
  return {left, top, right - left, bottom - top};
}

void UnconvertRow(const PixelLayout& layout, const void* row, int32_t count, uint16_t* out) {
  if (layout.bytesPerPixel == 2) {
    const auto* in = static_cast<const uint16_t*>(row);
    // The exchange of red and blue, where there is one, undoes itself.
    for (int32_t x = 0; x < count; ++x) out[x] = ConvertPixel16(in[x], layout);
    return;
  }
  // A widened channel keeps its own bits at the top.
  const auto* in = static_cast<const uint32_t*>(row);
  for (int32_t x = 0; x < count; ++x) {
    const uint32_t pixel = in[x];
    const uint32_t red = (pixel >> layout.redShift) & 0xFF;
    const uint32_t green = (pixel >> layout.greenShift) & 0xFF;
    const uint32_t blue = (pixel >> layout.blueShift) & 0xFF;
    out[x] = static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3));
  }
}

const CpuPathTable<scaler::RowKernels>& ScalerKernelTable() {
  // Made on first use, as the vector forms' tables are made in their own translation units.
  static const CpuPathTable<RowKernels> table(
      {&kPlainKernels, scaler::Sse2RowKernels(), scaler::Avx2RowKernels()});
  return table;
}

namespace scaler {

void ConvertRowPlain(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                     uint32_t* out) {
  for (int32_t x = 0; x < count; ++x) out[x] = ConvertPixel(source[x], places);
}

void WidenRowPlain(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                   uint64_t* out) {
  for (int32_t x = 0; x < count; ++x) {
    const uint16_t pixel = source[x];
    out[x] = uint64_t{Widen5(pixel >> 11u)} << LaneShift(places.redShift) |
             uint64_t{Widen6((pixel >> 5u) & 63u)} << LaneShift(places.greenShift) |
             uint64_t{Widen5(pixel & 31u)} << LaneShift(places.blueShift);
  }
}

void ScaleAcrossPlain(const uint64_t* lanes, const int32_t* columns, const uint16_t* weights,
                      int32_t count, uint64_t* out) {
  for (int32_t x = 0; x < count; ++x) {
    const int32_t column = columns[x];
    out[x] = lanes[column] * weights[8 * x] + lanes[column + 1] * weights[8 * x + 4];
  }
}

void ScaleAcrossTwicePlain(const uint64_t* lanes, int32_t count, uint64_t* out) {
  for (int32_t x = 0; x < count; ++x) {
    const uint64_t centre = lanes[x] * kThreeQuarters;
    out[2 * x] = lanes[x - 1] * kQuarter + centre;
    out[2 * x + 1] = centre + lanes[x + 1] * kQuarter;
  }
}

void ScaleAcrossThricePlain(const uint64_t* lanes, int32_t count, uint64_t* out) {
  for (int32_t x = 0; x < count; ++x) {
    out[3 * x] = lanes[x - 1] * kThirdLeftOuter + lanes[x] * kThirdLeftCentre;
    out[3 * x + 1] = lanes[x] * uint64_t{kWeightOne};
    out[3 * x + 2] = lanes[x] * kThirdRightCentre + lanes[x + 1] * kThirdRightOuter;
  }
}

void BlendRowsPlain(const uint64_t* top, const uint64_t* bottom, int32_t weight, int32_t count,
                    uint32_t fill, uint32_t* out) {
  const auto topWeight = static_cast<uint64_t>(kWeightOne - weight);
  const auto bottomWeight = static_cast<uint64_t>(weight);
  for (int32_t x = 0; x < count; ++x) {
    uint32_t pixel = fill;
    for (uint32_t lane = 0; lane < 4; ++lane) {
      const uint64_t t = (top[x] >> (16 * lane)) & 0xFFFF;
      const uint64_t b = (bottom[x] >> (16 * lane)) & 0xFFFF;
      const uint64_t value = (t * topWeight + b * bottomWeight + kBlendRounding) >> kBlendShift;
      pixel |= static_cast<uint32_t>(value) << (8 * lane);
    }
    out[x] = pixel;
  }
}

void RoundRowPlain(const uint64_t* row, int32_t count, uint32_t fill, uint32_t* out) {
  for (int32_t x = 0; x < count; ++x) {
    uint32_t pixel = fill;
    for (uint32_t lane = 0; lane < 4; ++lane) {
      const uint64_t value = (((row[x] >> (16 * lane)) & 0xFFFF) + kRoundRounding) >> kRoundShift;
      pixel |= static_cast<uint32_t>(value) << (8 * lane);
    }
    out[x] = pixel;
  }
}

}  // namespace scaler

}  // namespace zolt::platform
