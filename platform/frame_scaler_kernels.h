// The loops of the frame scaler that run over whole rows and have vector forms: a source row
// converted to four-byte pixels or widened to 16-bit lanes, a row of lanes scaled across, and
// two scaled rows blended into one. The plain forms
// are the reference that the SSE2 and AVX2 forms match bit for bit.
#pragma once

#include <cstdint>

namespace zolt::platform::scaler {

// Where the three channels of a four-byte pixel go, and the bits set in every pixel.
struct ChannelPlaces {
  uint32_t redShift = 16;
  uint32_t greenShift = 8;
  uint32_t blueShift = 0;
  uint32_t fill = 0;
};

// A channel of 5 or 6 bits widened to 8, its top bits repeated below so that the largest
// value becomes 255.
constexpr uint32_t Widen5(uint32_t value) {
  return (value << 3) | (value >> 2);
}
constexpr uint32_t Widen6(uint32_t value) {
  return (value << 2) | (value >> 4);
}

// One RGB565 pixel as a four-byte pixel.
constexpr uint32_t ConvertPixel(uint16_t pixel, const ChannelPlaces& places) {
  return Widen5(pixel >> 11u) << places.redShift |
         Widen6((pixel >> 5u) & 63u) << places.greenShift |
         Widen5(pixel & 31u) << places.blueShift | places.fill;
}

// Weights are in 128ths; a blended lane is top * (128 - weight) + bottom * weight, rounded
// back from 128 x 128ths of a byte.
constexpr int32_t kWeightOne = 128;
constexpr uint32_t kBlendShift = 14;
constexpr uint32_t kBlendRounding = 1u << (kBlendShift - 1);

// Converts count source pixels into four-byte pixels.
using ConvertRowKernel = void (*)(const uint16_t* source, int32_t count,
                                  const ChannelPlaces& places, uint32_t* out);
// Widens count source pixels into four 16-bit lanes each, lane k for byte k of the
// destination pixel (the byte a channel's shift names; the lane of no channel is 0).
using WidenRowKernel = void (*)(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                                uint64_t* out);
// For each of count destination pixels: the lanes of source pixel columns[x] times
// weights[8x] plus those of pixel columns[x] + 1 times weights[8x + 4] (the four lanes'
// weights side by side, in 128ths). The sums stay below 2^15, so lanes never carry.
using ScaleAcrossKernel = void (*)(const uint64_t* lanes, const int32_t* columns,
                                   const uint16_t* weights, int32_t count, uint64_t* out);
// Blends count pixels of two scaled rows (four 16-bit lanes each, lane k for byte k of the
// pixel) into four-byte pixels, with the weight of the bottom row, and sets the fill bits.
using BlendRowsKernel = void (*)(const uint64_t* top, const uint64_t* bottom, int32_t weight,
                                 int32_t count, uint32_t fill, uint32_t* out);

// Rounds count pixels of one scaled row into four-byte pixels and sets the fill bits. This is
// the blend for a destination row that lies on a source row (bottom weight 0: the edge rows,
// every third row at three times the height), where each lane is the top row's alone, in
// 128ths: top * 128 + 2^13 >> 14 is top + 64 >> 7, without the multiplications.
using RoundRowKernel = void (*)(const uint64_t* row, int32_t count, uint32_t fill, uint32_t* out);
constexpr uint32_t kRoundShift = 7;
constexpr uint32_t kRoundRounding = 1u << (kRoundShift - 1);

// Twice and three times the width, the whole ratios with loops of their own: every source
// pixel x gives two or three destination pixels with the same weights, so no column is looked
// up. `lanes` has a pixel before the first and after the last. Each takes count source pixels.
using ScaleAcrossWholeKernel = void (*)(const uint64_t* lanes, int32_t count, uint64_t* out);
// Destination pixels 2x and 2x + 1 lie a quarter of a pixel left and right of source pixel x,
// so they weigh it 3/4 and their outer neighbour 1/4 (96 and 32 in 128ths).
constexpr uint64_t kQuarter = 32;
constexpr uint64_t kThreeQuarters = 96;
// Destination pixels 3x, 3x + 1 and 3x + 2 lie a third of a pixel left of source pixel x, on
// it, and a third right. The left one samples between x - 1 and x, 2/3 of the way, the right
// one between x and x + 1, 1/3 of the way; the weight of the second pixel is the fraction cut
// to 128ths, as the general plan cuts it: 85 and 42, which leaves 43 and 86 for the first.
constexpr uint64_t kThirdLeftOuter = 43;
constexpr uint64_t kThirdLeftCentre = 85;
constexpr uint64_t kThirdRightCentre = 86;
constexpr uint64_t kThirdRightOuter = 42;

struct RowKernels {
  ConvertRowKernel convert;
  WidenRowKernel widen;
  ScaleAcrossKernel across;
  ScaleAcrossWholeKernel twice;
  ScaleAcrossWholeKernel thrice;
  BlendRowsKernel blend;
  RoundRowKernel round;
};

// The lane that holds byte `shift` / 8 of the destination pixel, as a bit shift in 64 bits.
constexpr uint32_t LaneShift(uint32_t channelShift) {
  return 2 * channelShift;
}

// The plain forms, which the vector forms use for the pixels left over at a row's end.
void ConvertRowPlain(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                     uint32_t* out);
void WidenRowPlain(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                   uint64_t* out);
void ScaleAcrossPlain(const uint64_t* lanes, const int32_t* columns, const uint16_t* weights,
                      int32_t count, uint64_t* out);
void ScaleAcrossTwicePlain(const uint64_t* lanes, int32_t count, uint64_t* out);
void ScaleAcrossThricePlain(const uint64_t* lanes, int32_t count, uint64_t* out);
void BlendRowsPlain(const uint64_t* top, const uint64_t* bottom, int32_t weight, int32_t count,
                    uint32_t fill, uint32_t* out);
void RoundRowPlain(const uint64_t* row, int32_t count, uint32_t fill, uint32_t* out);

// The vector forms' tables, null where this build does not have them.
const RowKernels* Sse2RowKernels();
const RowKernels* Avx2RowKernels();

}  // namespace zolt::platform::scaler
