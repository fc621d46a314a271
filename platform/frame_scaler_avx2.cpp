// The scaler's row loops with AVX2: sixteen source pixels converted per step, eight pixels
// blended per step. Compiled for AVX2 through the function attribute alone, so nothing here
// runs unless the processor check of frame_scaler.cpp has chosen this path.
#include "platform/frame_scaler_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#define ZOLT_AVX2 __attribute__((target("avx2")))

namespace zolt::platform::scaler {

namespace {

// The channels of sixteen pixels widened to 8 bits, in 16-bit lanes, by the multiplications
// that the SSE2 form explains.
struct Channels {
  __m256i red, green, blue;
};

ZOLT_AVX2 inline Channels WidenChannels(__m256i pixels) {
  return {_mm256_mulhi_epu16(_mm256_and_si256(pixels, _mm256_set1_epi16(-2048)),
                             _mm256_set1_epi16(264)),
          _mm256_mulhi_epu16(_mm256_and_si256(pixels, _mm256_set1_epi16(0x07E0)),
                             _mm256_set1_epi16(8320)),
          _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_and_si256(pixels, _mm256_set1_epi16(31)),
                                               _mm256_set1_epi16(33)),
                            2)};
}

// A byte shuffle that moves blue, green and red from parts 0, 1 and 2 of each group of four
// parts (bytes, or 16-bit lanes with `partBytes` 2) to the parts the places name, and clears
// the fourth. Built in registers from the control of the first eight bytes: it is made for
// every row, and a control written to memory byte by byte and read back as one register
// would wait for the stores each time.
ZOLT_AVX2 inline __m256i PlacingShuffle(const ChannelPlaces& places, int partBytes) {
  const uint32_t from[3] = {places.blueShift, places.greenShift, places.redShift};
  const int groupBytes = 4 * partBytes;
  uint64_t control = 0x8080808080808080u;  // every byte cleared
  for (int group = 0; group < 8 / groupBytes; ++group) {
    for (int part = 0; part < 3; ++part) {
      for (int b = 0; b < partBytes; ++b) {
        const int target = group * groupBytes + static_cast<int>(from[part] / 8) * partBytes + b;
        const uint64_t source = static_cast<uint64_t>(group * groupBytes + part * partBytes + b);
        control = (control & ~(uint64_t{0xFF} << (8 * target))) | source << (8 * target);
      }
    }
  }
  // Bytes 8 to 15 of each half take the same parts eight bytes further on; a cleared byte
  // keeps its top bit.
  return _mm256_add_epi8(_mm256_set1_epi64x(static_cast<int64_t>(control)),
                         _mm256_setr_epi64x(0, 0x0808080808080808, 0, 0x0808080808080808));
}

// Pixels are put together with blue, green and red in bytes 0, 1 and 2, then shuffled into
// the layout's bytes. The unpacks work within each 128-bit half, giving pixels 0-3 beside
// 8-11 and 4-7 beside 12-15; the permutes put the halves in order.
ZOLT_AVX2 void ConvertRowAvx2(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                              uint32_t* out) {
  const __m256i fill = _mm256_set1_epi32(static_cast<int>(places.fill));
  const __m256i shuffle = PlacingShuffle(places, 1);
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const Channels c =
        WidenChannels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x)));
    const __m256i low = _mm256_or_si256(c.blue, _mm256_slli_epi16(c.green, 8));
    const __m256i first = _mm256_shuffle_epi8(_mm256_unpacklo_epi16(low, c.red), shuffle);
    const __m256i second = _mm256_shuffle_epi8(_mm256_unpackhi_epi16(low, c.red), shuffle);
    auto* target = reinterpret_cast<__m256i*>(out + x);
    _mm256_storeu_si256(target,
                        _mm256_or_si256(_mm256_permute2x128_si256(first, second, 0x20), fill));
    _mm256_storeu_si256(target + 1,
                        _mm256_or_si256(_mm256_permute2x128_si256(first, second, 0x31), fill));
  }
  ConvertRowPlain(source + x, count - x, places, out + x);
}

// Sixteen pixels' lanes, put together as blue, green, red, 0 and shuffled into the layout's
// lanes. Within each half the unpacks give pixel pairs 0-1, 2-3, 4-5, 6-7 beside 8-9, 10-11,
// 12-13, 14-15; the permutes put the halves in order.
ZOLT_AVX2 void WidenRowAvx2(const uint16_t* source, int32_t count, const ChannelPlaces& places,
                            uint64_t* out) {
  const __m256i shuffle = PlacingShuffle(places, 2);
  const __m256i zero = _mm256_setzero_si256();
  int32_t x = 0;
  for (; x + 16 <= count; x += 16) {
    const Channels c =
        WidenChannels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x)));
    const __m256i low01 = _mm256_unpacklo_epi16(c.blue, c.green);
    const __m256i low23 = _mm256_unpacklo_epi16(c.red, zero);
    const __m256i high01 = _mm256_unpackhi_epi16(c.blue, c.green);
    const __m256i high23 = _mm256_unpackhi_epi16(c.red, zero);
    const __m256i pairs01 = _mm256_shuffle_epi8(_mm256_unpacklo_epi32(low01, low23), shuffle);
    const __m256i pairs23 = _mm256_shuffle_epi8(_mm256_unpackhi_epi32(low01, low23), shuffle);
    const __m256i pairs45 = _mm256_shuffle_epi8(_mm256_unpacklo_epi32(high01, high23), shuffle);
    const __m256i pairs67 = _mm256_shuffle_epi8(_mm256_unpackhi_epi32(high01, high23), shuffle);
    auto* target = reinterpret_cast<__m256i*>(out + x);
    _mm256_storeu_si256(target, _mm256_permute2x128_si256(pairs01, pairs23, 0x20));
    _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(pairs45, pairs67, 0x20));
    _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(pairs01, pairs23, 0x31));
    _mm256_storeu_si256(target + 3, _mm256_permute2x128_si256(pairs45, pairs67, 0x31));
  }
  WidenRowPlain(source + x, count - x, places, out + x);
}

// Two source pixels' lanes of one destination pixel in each 128-bit half.
ZOLT_AVX2 inline __m256i LoadNeighbours(const uint64_t* lanes, int32_t low, int32_t high) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + low))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes + high)), 1);
}

// Four destination pixels per step, x and x + 1 in the first register, x + 2 and x + 3 in
// the second; the sums come out as x, x + 2 | x + 1, x + 3 and are put in order.
ZOLT_AVX2 void ScaleAcrossAvx2(const uint64_t* lanes, const int32_t* columns,
                               const uint16_t* weights, int32_t count, uint64_t* out) {
  int32_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const auto* w = reinterpret_cast<const __m256i*>(weights + 8 * x);
    const __m256i first = _mm256_mullo_epi16(LoadNeighbours(lanes, columns[x], columns[x + 1]),
                                             _mm256_loadu_si256(w));
    const __m256i second = _mm256_mullo_epi16(LoadNeighbours(lanes, columns[x + 2], columns[x + 3]),
                                              _mm256_loadu_si256(w + 1));
    const __m256i sums = _mm256_add_epi16(_mm256_unpacklo_epi64(first, second),
                                          _mm256_unpackhi_epi64(first, second));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_permute4x64_epi64(sums, 0xD8));
  }
  ScaleAcrossPlain(lanes, columns + x, weights + 8 * x, count - x, out + x);
}

ZOLT_AVX2 inline __m256i LoadLanes(const uint64_t* lanes) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
}

// Four source pixels per step, as in the SSE2 form; the interleave comes out as pixel pairs
// 0, 2 | 1, 3 of the left and right results, and the permutes put them in order.
ZOLT_AVX2 void ScaleAcrossTwiceAvx2(const uint64_t* lanes, int32_t count, uint64_t* out) {
  const __m256i quarter = _mm256_set1_epi16(static_cast<int16_t>(kQuarter));
  const __m256i threeQuarters = _mm256_set1_epi16(static_cast<int16_t>(kThreeQuarters));
  int32_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m256i centre = _mm256_mullo_epi16(LoadLanes(lanes + x), threeQuarters);
    const __m256i left =
        _mm256_add_epi16(_mm256_mullo_epi16(LoadLanes(lanes + x - 1), quarter), centre);
    const __m256i right =
        _mm256_add_epi16(centre, _mm256_mullo_epi16(LoadLanes(lanes + x + 1), quarter));
    const __m256i first = _mm256_unpacklo_epi64(left, right);
    const __m256i second = _mm256_unpackhi_epi64(left, right);
    auto* target = reinterpret_cast<__m256i*>(out + 2 * x);
    _mm256_storeu_si256(target, _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(first, second, 0x31));
  }
  ScaleAcrossTwicePlain(lanes + x, count - x, out + 2 * x);
}

// Four source pixels per step, as in the SSE2 form. Within each 128-bit half the unpacks and
// the blend give the SSE2 form's three pairs: (left, middle), (right, left), (middle, right)
// of pixels 0 and 1 in the low halves and of 2 and 3 in the high ones; the permutes put the
// six pairs in destination order.
ZOLT_AVX2 void ScaleAcrossThriceAvx2(const uint64_t* lanes, int32_t count, uint64_t* out) {
  const __m256i leftOuter = _mm256_set1_epi16(static_cast<int16_t>(kThirdLeftOuter));
  const __m256i leftCentre = _mm256_set1_epi16(static_cast<int16_t>(kThirdLeftCentre));
  const __m256i rightCentre = _mm256_set1_epi16(static_cast<int16_t>(kThirdRightCentre));
  const __m256i rightOuter = _mm256_set1_epi16(static_cast<int16_t>(kThirdRightOuter));
  int32_t x = 0;
  for (; x + 4 <= count; x += 4) {
    const __m256i centre = LoadLanes(lanes + x);
    const __m256i left = _mm256_add_epi16(_mm256_mullo_epi16(LoadLanes(lanes + x - 1), leftOuter),
                                          _mm256_mullo_epi16(centre, leftCentre));
    const __m256i middle = _mm256_slli_epi16(centre, 7);
    const __m256i right =
        _mm256_add_epi16(_mm256_mullo_epi16(centre, rightCentre),
                         _mm256_mullo_epi16(LoadLanes(lanes + x + 1), rightOuter));
    const __m256i leftMiddle = _mm256_unpacklo_epi64(left, middle);
    const __m256i rightLeft = _mm256_blend_epi32(left, right, 0x33);  // right's low quarters
    const __m256i middleRight = _mm256_unpackhi_epi64(middle, right);
    auto* target = reinterpret_cast<__m256i*>(out + 3 * x);
    _mm256_storeu_si256(target, _mm256_permute2x128_si256(leftMiddle, rightLeft, 0x20));
    _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(middleRight, leftMiddle, 0x30));
    _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(rightLeft, middleRight, 0x31));
  }
  ScaleAcrossThricePlain(lanes + x, count - x, out + 3 * x);
}

ZOLT_AVX2 inline __m256i BlendPair(__m256i top, __m256i bottom, __m256i weights, __m256i rounding,
                                   bool highHalf) {
  const __m256i pairs =
      highHalf ? _mm256_unpackhi_epi16(top, bottom) : _mm256_unpacklo_epi16(top, bottom);
  return _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs, weights), rounding),
                           kBlendShift);
}

ZOLT_AVX2 void BlendRowsAvx2(const uint64_t* top, const uint64_t* bottom, int32_t weight,
                             int32_t count, uint32_t fill, uint32_t* out) {
  const __m256i weights = _mm256_set1_epi32(static_cast<int>(
      static_cast<uint32_t>(weight) << 16 | static_cast<uint32_t>(kWeightOne - weight)));
  const __m256i rounding = _mm256_set1_epi32(static_cast<int>(kBlendRounding));
  const __m256i fills = _mm256_set1_epi32(static_cast<int>(fill));
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const auto* t = reinterpret_cast<const __m256i*>(top + x);
    const auto* b = reinterpret_cast<const __m256i*>(bottom + x);
    const __m256i t0 = _mm256_loadu_si256(t), t1 = _mm256_loadu_si256(t + 1);
    const __m256i b0 = _mm256_loadu_si256(b), b1 = _mm256_loadu_si256(b + 1);
    // Within each 128-bit half the packs keep pixel order; the halves come out as pixels
    // 0-1, 4-5 | 2-3, 6-7 and the final permute puts the 64-bit quarters in order.
    const __m256i first = _mm256_packs_epi32(BlendPair(t0, b0, weights, rounding, false),
                                             BlendPair(t0, b0, weights, rounding, true));
    const __m256i second = _mm256_packs_epi32(BlendPair(t1, b1, weights, rounding, false),
                                              BlendPair(t1, b1, weights, rounding, true));
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(bytes, fills));
  }
  BlendRowsPlain(top + x, bottom + x, weight, count - x, fill, out + x);
}

// Eight pixels per step, as in the SSE2 form; the packs come out in the order the blend's
// do, and the same permute puts them in order.
ZOLT_AVX2 void RoundRowAvx2(const uint64_t* row, int32_t count, uint32_t fill, uint32_t* out) {
  const __m256i rounding = _mm256_set1_epi16(static_cast<int16_t>(kRoundRounding));
  const __m256i fills = _mm256_set1_epi32(static_cast<int>(fill));
  int32_t x = 0;
  for (; x + 8 <= count; x += 8) {
    const __m256i first =
        _mm256_srli_epi16(_mm256_add_epi16(LoadLanes(row + x), rounding), kRoundShift);
    const __m256i second =
        _mm256_srli_epi16(_mm256_add_epi16(LoadLanes(row + x + 4), rounding), kRoundShift);
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_or_si256(bytes, fills));
  }
  RoundRowPlain(row + x, count - x, fill, out + x);
}

}  // namespace

const RowKernels* Avx2RowKernels() {
  static constexpr RowKernels kKernels = {
      ConvertRowAvx2,        WidenRowAvx2,  ScaleAcrossAvx2, ScaleAcrossTwiceAvx2,
      ScaleAcrossThriceAvx2, BlendRowsAvx2, RoundRowAvx2};
  return &kKernels;
}

}  // namespace zolt::platform::scaler

#else

namespace zolt::platform::scaler {
const RowKernels* Avx2RowKernels() {
  return nullptr;
}
}  // namespace zolt::platform::scaler

#endif
