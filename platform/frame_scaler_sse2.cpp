// The scaler's row loops with SSE2, part of every x86-64 processor (and of WebAssembly's
// SIMD, into which the compiler translates it): eight source pixels converted per step, four
// pixels blended per step.
#include "platform/frame_scaler_kernels.h"
#include "platform/processor.h"

#if ZOLT_SSE2_LOOPS

#include <emmintrin.h>

namespace zolt::platform::scaler {

namespace {

// The channels of eight pixels widened to 8 bits, in 16-bit lanes. Widening repeats a
// channel's top bits below it, which is a multiplication: 5 bits at bit 11 times 264 give
// v x 8.25 = v << 3 | v >> 2 in the high half, 6 bits at bit 5 times 8320 give v x 4.0625 =
// v << 2 | v >> 4, and 5 bits at bit 0 times 33 give the same as the first, 2 bits up.
inline void WidenChannels(__m128i pixels, const ChannelPlaces& places, __m128i lane[4]) {
  const __m128i red =
      _mm_mulhi_epu16(_mm_and_si128(pixels, _mm_set1_epi16(-2048)), _mm_set1_epi16(264));
  const __m128i green =
      _mm_mulhi_epu16(_mm_and_si128(pixels, _mm_set1_epi16(0x07E0)), _mm_set1_epi16(8320));
  const __m128i blue = _mm_srli_epi16(
      _mm_mullo_epi16(_mm_and_si128(pixels, _mm_set1_epi16(31)), _mm_set1_epi16(33)), 2);
  lane[0] = lane[1] = lane[2] = lane[3] = _mm_setzero_si128();
  lane[places.redShift / 8] = red;
  lane[places.greenShift / 8] = green;
  lane[places.blueShift / 8] = blue;
}

// Bytes 0 and 1 of each pixel in one register, bytes 2 and 3 in another; interleaved they
// are the four-byte pixels.
void ConvertRowSse2(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                    uint32_t* out) {
  const __m128i fill = _mm_set1_epi32(static_cast<int>(places.fill));
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    __m128i lane[4];
    WidenChannels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)), places, lane);
    const __m128i low = _mm_or_si128(lane[0], _mm_slli_epi16(lane[1], 8));
    const __m128i high = _mm_or_si128(lane[2], _mm_slli_epi16(lane[3], 8));
    auto* target = reinterpret_cast<__m128i*>(out + x);
    _mm_storeu_si128(target, _mm_or_si128(_mm_unpacklo_epi16(low, high), fill));
    _mm_storeu_si128(target + 1, _mm_or_si128(_mm_unpackhi_epi16(low, high), fill));
  }
  ConvertRowPlain(source + x, count - x, places, out + x);
}

// Eight pixels' lanes, four a pixel.
void WidenRowSse2(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                  uint64_t* out) {
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    __m128i lane[4];
    WidenChannels(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x)), places, lane);
    const __m128i low01 = _mm_unpacklo_epi16(lane[0], lane[1]);
    const __m128i low23 = _mm_unpacklo_epi16(lane[2], lane[3]);
    const __m128i high01 = _mm_unpackhi_epi16(lane[0], lane[1]);
    const __m128i high23 = _mm_unpackhi_epi16(lane[2], lane[3]);
    auto* target = reinterpret_cast<__m128i*>(out + x);
    _mm_storeu_si128(target, _mm_unpacklo_epi32(low01, low23));
    _mm_storeu_si128(target + 1, _mm_unpackhi_epi32(low01, low23));
    _mm_storeu_si128(target + 2, _mm_unpacklo_epi32(high01, high23));
    _mm_storeu_si128(target + 3, _mm_unpackhi_epi32(high01, high23));
  }
  WidenRowPlain(source + x, count - x, places, out + x);
}

// Two destination pixels per step: each loads its two source pixels' lanes in one register
// and multiplies them by its column's weights; the halves added give the pixel.
void ScaleAcrossSse2(const uint64_t* lanes, const int32_t* columns, const uint16_t* weights,
                     int32_t count, uint64_t* out) {
  int32_t x = 0;
  for (; x + 2 <= count; x += 2) {
    const __m128i first =
        _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + columns[x])),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * x)));
    const __m128i second =
        _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + columns[x + 1])),
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 8 * x + 8)));
    _mm_storeu_si128(
        reinterpret_cast<__m128i*>(out + x),
        _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second)));
  }
  ScaleAcrossPlain(lanes, columns + x, weights + 8 * x, count - x, out + x);
}

// Two source pixels per step: their lanes and their neighbours' weighed once for the left
// destination pixels and once for the right ones, then interleaved.
void ScaleAcrossTwiceSse2(const uint64_t* lanes, int32_t count, uint64_t* out) {
  const __m128i quarter = _mm_set1_epi16(static_cast<int16_t>(kQuarter));
  const __m128i threeQuarters = _mm_set1_epi16(static_cast<int16_t>(kThreeQuarters));
  int32_t x = 0;
  for (; x + 2 <= count; x += 2) {
    const auto* at = reinterpret_cast<const __m128i*>(lanes + x);
    const __m128i centre = _mm_mullo_epi16(_mm_loadu_si128(at), threeQuarters);
    const __m128i left = _mm_add_epi16(
        _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + x - 1)), quarter),
        centre);
    const __m128i right = _mm_add_epi16(
        centre,
        _mm_mullo_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + x + 1)), quarter));
    auto* target = reinterpret_cast<__m128i*>(out + 2 * x);
    _mm_storeu_si128(target, _mm_unpacklo_epi64(left, right));
    _mm_storeu_si128(target + 1, _mm_unpackhi_epi64(left, right));
  }
  ScaleAcrossTwicePlain(lanes + x, count - x, out + 2 * x);
}

// Two source pixels per step: the left, middle and right destination pixels of both, each
// pair in one register, stored in destination order (left, middle | right, left | middle,
// right). The middle pixels weigh their source pixel alone: 128 is a shift by 7.
void ScaleAcrossThriceSse2(const uint64_t* lanes, int32_t count, uint64_t* out) {
  const __m128i leftOuter = _mm_set1_epi16(static_cast<int16_t>(kThirdLeftOuter));
  const __m128i leftCentre = _mm_set1_epi16(static_cast<int16_t>(kThirdLeftCentre));
  const __m128i rightCentre = _mm_set1_epi16(static_cast<int16_t>(kThirdRightCentre));
  const __m128i rightOuter = _mm_set1_epi16(static_cast<int16_t>(kThirdRightOuter));
  int32_t x = 0;
  for (; x + 2 <= count; x += 2) {
    const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + x - 1));
    const __m128i centre = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + x));
    const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + x + 1));
    const __m128i left =
        _mm_add_epi16(_mm_mullo_epi16(before, leftOuter), _mm_mullo_epi16(centre, leftCentre));
    const __m128i middle = _mm_slli_epi16(centre, 7);
    const __m128i right =
        _mm_add_epi16(_mm_mullo_epi16(centre, rightCentre), _mm_mullo_epi16(after, rightOuter));
    const __m128i rightThenLeft = _mm_castpd_si128(
        _mm_move_sd(_mm_castsi128_pd(left), _mm_castsi128_pd(right)));  // right's low half
    auto* target = reinterpret_cast<__m128i*>(out + 3 * x);
    _mm_storeu_si128(target, _mm_unpacklo_epi64(left, middle));
    _mm_storeu_si128(target + 1, rightThenLeft);
    _mm_storeu_si128(target + 2, _mm_unpackhi_epi64(middle, right));
  }
  ScaleAcrossThricePlain(lanes + x, count - x, out + 3 * x);
}

// Two pixels' lanes of the top and bottom rows blended into four 32-bit values each.
inline __m128i BlendPair(__m128i top, __m128i bottom, __m128i weights, __m128i rounding,
                         bool highHalf) {
  const __m128i pairs =
      highHalf ? _mm_unpackhi_epi16(top, bottom) : _mm_unpacklo_epi16(top, bottom);
  return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), rounding), kBlendShift);
}

void BlendRowsSse2(const uint64_t* top, const uint64_t* bottom, int32_t weight, int32_t count,
                   uint32_t fill, uint32_t* out) {
  // Each 32-bit pair holds (top weight, bottom weight) for the interleaved lanes.
  const __m128i weights = _mm_set1_epi32(static_cast<int>(
      static_cast<uint32_t>(weight) << 16 | static_cast<uint32_t>(kWeightOne - weight)));
  const __m128i rounding = _mm_set1_epi32(static_cast<int>(kBlendRounding));
  const __m128i fills = _mm_set1_epi32(static_cast<int>(fill));
  int32_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const auto* t = reinterpret_cast<const __m128i*>(top + x);
    const auto* b = reinterpret_cast<const __m128i*>(bottom + x);
    const __m128i t0 = _mm_loadu_si128(t), t1 = _mm_loadu_si128(t + 1);
    const __m128i b0 = _mm_loadu_si128(b), b1 = _mm_loadu_si128(b + 1);
    const __m128i first = _mm_packs_epi32(BlendPair(t0, b0, weights, rounding, false),
                                          BlendPair(t0, b0, weights, rounding, true));
    const __m128i second = _mm_packs_epi32(BlendPair(t1, b1, weights, rounding, false),
                                           BlendPair(t1, b1, weights, rounding, true));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_packus_epi16(first, second), fills));
  }
  BlendRowsPlain(top + x, bottom + x, weight, count - x, fill, out + x);
}

// Four pixels per step: each lane rounded and shifted down to its byte, then packed.
void RoundRowSse2(const uint64_t* row, int32_t count, uint32_t fill, uint32_t* out) {
  const __m128i rounding = _mm_set1_epi16(static_cast<int16_t>(kRoundRounding));
  const __m128i fills = _mm_set1_epi32(static_cast<int>(fill));
  int32_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const auto* r = reinterpret_cast<const __m128i*>(row + x);
    const __m128i first = _mm_srli_epi16(_mm_add_epi16(_mm_loadu_si128(r), rounding), kRoundShift);
    const __m128i second =
        _mm_srli_epi16(_mm_add_epi16(_mm_loadu_si128(r + 1), rounding), kRoundShift);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_or_si128(_mm_packus_epi16(first, second), fills));
  }
  RoundRowPlain(row + x, count - x, fill, out + x);
}

}  // namespace

const RowKernels* Sse2RowKernels() {
  static constexpr RowKernels kKernels = {
      ConvertRowSse2,        WidenRowSse2,  ScaleAcrossSse2, ScaleAcrossTwiceSse2,
      ScaleAcrossThriceSse2, BlendRowsSse2, RoundRowSse2};
  return &kKernels;
}

}  // namespace zolt::platform::scaler

#else

namespace zolt::platform::scaler {
const RowKernels* Sse2RowKernels() {
  return nullptr;
}
}  // namespace zolt::platform::scaler

#endif
