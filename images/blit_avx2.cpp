// The AVX2 kernels: sixteen pixels per register, with the 128-bit form for the row's tail.
// Everything here is compiled for AVX2 through the function attribute alone, so no code of
// this file runs unless the processor check of blit_kernels.cpp has chosen this path.
#include "images/blit_kernels.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#define ZOLT_LANES_NAMESPACE avx2
#define ZOLT_LANES_TARGET __attribute__((target("avx2")))
#include "images/blit_lanes.h"

namespace zolt::blit {

namespace avx2 {

// Sixteen pixels in a 256-bit register; only whole registers are loaded and stored.
struct Lanes256 {
  using Reg = __m256i;
  using Narrow = Lanes128;
  static constexpr int32_t kLanes = 16;

  template <int32_t kCount>
  ZOLT_LANES_INLINE static Reg Load(const uint16_t* pixels) {
    static_assert(kCount == 16);
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
  }
  template <int32_t kCount>
  ZOLT_LANES_INLINE static void Store(uint16_t* pixels, Reg value) {
    static_assert(kCount == 16);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixels), value);
  }

  // Two runs of 8 pixels from two places in one register: the first in the low half.
  static constexpr int32_t kHalfLanes = 8;
  ZOLT_LANES_INLINE static Reg LoadHalves(const uint16_t* low, const uint16_t* high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Lanes128::Load<8>(low)),
                                   Lanes128::Load<8>(high), 1);
  }
  ZOLT_LANES_INLINE static void StoreHalves(uint16_t* low, uint16_t* high, Reg value) {
    Lanes128::Store<8>(low, _mm256_castsi256_si128(value));
    Lanes128::Store<8>(high, _mm256_extracti128_si256(value, 1));
  }

  ZOLT_LANES_INLINE static Reg Splat(int32_t value) {
    return _mm256_set1_epi16(static_cast<int16_t>(value));
  }
  ZOLT_LANES_INLINE static Reg Add(Reg a, Reg b) { return _mm256_add_epi16(a, b); }
  ZOLT_LANES_INLINE static Reg AddBytesSaturated(Reg a, Reg b) { return _mm256_adds_epu8(a, b); }
  ZOLT_LANES_INLINE static Reg SubBytesSaturated(Reg a, Reg b) { return _mm256_subs_epu8(a, b); }
  ZOLT_LANES_INLINE static Reg And(Reg a, Reg b) { return _mm256_and_si256(a, b); }
  ZOLT_LANES_INLINE static Reg Or(Reg a, Reg b) { return _mm256_or_si256(a, b); }
  ZOLT_LANES_INLINE static Reg Xor(Reg a, Reg b) { return _mm256_xor_si256(a, b); }
  template <int kBits>
  ZOLT_LANES_INLINE static Reg ShiftRight(Reg a) {
    return _mm256_srli_epi16(a, kBits);
  }
  template <int kBits>
  ZOLT_LANES_INLINE static Reg ShiftLeft(Reg a) {
    return _mm256_slli_epi16(a, kBits);
  }
  ZOLT_LANES_INLINE static Reg Equal(Reg a, Reg b) { return _mm256_cmpeq_epi16(a, b); }
  ZOLT_LANES_INLINE static Reg Select(Reg mask, Reg ifSet, Reg ifClear) {
    return _mm256_blendv_epi8(ifClear, ifSet, mask);
  }
};

template <class Rule, bool Keyed>
using Kernel = LaneRows<Lanes256>::Kernel<Rule, Keyed>;

}  // namespace avx2

const BlitKernels* Avx2Kernels() {
  static constexpr BlitKernels kKernels = MakeBlitKernels<avx2::Kernel>();
  return &kKernels;
}

}  // namespace zolt::blit

#else

namespace zolt::blit {
const BlitKernels* Avx2Kernels() {
  return nullptr;
}
}  // namespace zolt::blit

#endif
