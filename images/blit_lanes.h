// The vector form of the blit kernels, written once over a "lanes" type that holds 8 or 16
// pixels in 16-bit lanes, and giving exactly the values of the plain rules.
//
// A translation unit includes this once, after defining
//   ZOLT_LANES_NAMESPACE  the namespace the code goes into (one per instruction set), and
//   ZOLT_LANES_TARGET     the function attribute that selects that instruction set,
// so that the code compiled for each instruction set is a separate entity of its own.
#pragma once

#if !defined(ZOLT_LANES_NAMESPACE) || !defined(ZOLT_LANES_TARGET)
#error "define ZOLT_LANES_NAMESPACE and ZOLT_LANES_TARGET before including images/blit_lanes.h"
#endif

#include <emmintrin.h>

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "images/blit_kernels.h"
#include "images/pixel_rules.h"

// Every helper below is forced inline into its kernel, so that the kernel keeps the splatted
// factors and masks in registers across all rows, and an unoptimised build does not pay a
// call for every lane operation.
#define ZOLT_LANES_INLINE ZOLT_LANES_TARGET __attribute__((always_inline)) inline

namespace zolt::blit::ZOLT_LANES_NAMESPACE {

// Eight pixels in a 128-bit register. Loads and stores of 4, 2 or 1 pixels touch only those
// pixels (the other lanes load as 0 and are not stored), so a row's tail is handled by the
// same rule code without reading or writing past the row.
struct Lanes128 {
  using Reg = __m128i;
  using Narrow = Lanes128;
  static constexpr int32_t kLanes = 8;

  template <int32_t kCount>
  ZOLT_LANES_INLINE static Reg Load(const uint16_t* pixels) {
    static_assert(kCount == 8 || kCount == 4 || kCount == 2 || kCount == 1);
    if constexpr (kCount == 8) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    } else if constexpr (kCount == 4) {
      return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels));
    } else if constexpr (kCount == 2) {
      int32_t two;
      std::memcpy(&two, pixels, sizeof two);
      return _mm_cvtsi32_si128(two);
    } else {
      return _mm_cvtsi32_si128(*pixels);
    }
  }

  template <int32_t kCount>
  ZOLT_LANES_INLINE static void Store(uint16_t* pixels, Reg value) {
    static_assert(kCount == 8 || kCount == 4 || kCount == 2 || kCount == 1);
    if constexpr (kCount == 8) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), value);
    } else if constexpr (kCount == 4) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(pixels), value);
    } else if constexpr (kCount == 2) {
      const int32_t two = _mm_cvtsi128_si32(value);
      std::memcpy(pixels, &two, sizeof two);
    } else {
      *pixels = static_cast<uint16_t>(_mm_cvtsi128_si32(value));
    }
  }

  // Two runs of 4 pixels from two places in one register: the first in the low half.
  static constexpr int32_t kHalfLanes = 4;
  ZOLT_LANES_INLINE static Reg LoadHalves(const uint16_t* low, const uint16_t* high) {
    return _mm_unpacklo_epi64(Load<4>(low), Load<4>(high));
  }
  ZOLT_LANES_INLINE static void StoreHalves(uint16_t* low, uint16_t* high, Reg value) {
    Store<4>(low, value);
    Store<4>(high, _mm_unpackhi_epi64(value, value));
  }

  ZOLT_LANES_INLINE static Reg Splat(int32_t value) {
    return _mm_set1_epi16(static_cast<int16_t>(value));
  }
  ZOLT_LANES_INLINE static Reg Add(Reg a, Reg b) { return _mm_add_epi16(a, b); }
  // Unsigned byte by byte, stopping at 255 and at 0.
  ZOLT_LANES_INLINE static Reg AddBytesSaturated(Reg a, Reg b) { return _mm_adds_epu8(a, b); }
  ZOLT_LANES_INLINE static Reg SubBytesSaturated(Reg a, Reg b) { return _mm_subs_epu8(a, b); }
  ZOLT_LANES_INLINE static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
  ZOLT_LANES_INLINE static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
  ZOLT_LANES_INLINE static Reg Xor(Reg a, Reg b) { return _mm_xor_si128(a, b); }
  template <int kBits>
  ZOLT_LANES_INLINE static Reg ShiftRight(Reg a) {
    return _mm_srli_epi16(a, kBits);
  }
  template <int kBits>
  ZOLT_LANES_INLINE static Reg ShiftLeft(Reg a) {
    return _mm_slli_epi16(a, kBits);
  }
  ZOLT_LANES_INLINE static Reg Equal(Reg a, Reg b) { return _mm_cmpeq_epi16(a, b); }
  // Lanes of ifSet where mask is all ones, of ifClear where it is zero.
  ZOLT_LANES_INLINE static Reg Select(Reg mask, Reg ifSet, Reg ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
  }
};

// Pixels spread so that each channel fills the top bits of the high byte of a register of
// its own. Unsigned saturating byte arithmetic then caps each channel by itself: a sum past
// 255 stops at 255, whose top bits are the channel's maximum, and a difference below 0 stops
// at 0. In the clean form the bits below the channel are 0. In the dirty form they hold
// other bits of the pixel; adding or subtracting a clean value never carries or borrows out
// of them, so the channel bits come out right as long as only one operand is dirty. The low
// bytes are never used.
template <class L>
struct SpreadPixels {
  typename L::Reg red;
  typename L::Reg green;
  typename L::Reg blue;
};

template <class L>
ZOLT_LANES_INLINE SpreadPixels<L> SpreadClean(typename L::Reg p) {
  return {L::And(p, L::Splat(0xF800)), L::And(L::template ShiftLeft<5>(p), L::Splat(0xFC00)),
          L::template ShiftLeft<11>(p)};
}

template <class L>
ZOLT_LANES_INLINE SpreadPixels<L> SpreadDirty(typename L::Reg p) {
  return {p, L::template ShiftLeft<5>(p), L::template ShiftLeft<11>(p)};
}

template <class L>
ZOLT_LANES_INLINE typename L::Reg Gather(const SpreadPixels<L>& c) {
  return L::Or(L::Or(L::And(c.red, L::Splat(0xF800)),
                     L::And(L::template ShiftRight<5>(c.green), L::Splat(0x07E0))),
               L::template ShiftRight<11>(c.blue));
}

// Each channel of a and b added with saturation.
template <class L>
ZOLT_LANES_INLINE SpreadPixels<L> AddSaturated(const SpreadPixels<L>& a, const SpreadPixels<L>& b) {
  return {L::AddBytesSaturated(a.red, b.red), L::AddBytesSaturated(a.green, b.green),
          L::AddBytesSaturated(a.blue, b.blue)};
}

// A factor in the spread form, split into the part that lowers (a positive factor) and the
// part that raises (a negative one); one of the two is 0. Anything that reaches past the
// channel's range is cut to the range, where saturation gives the same result.
struct SpreadFactor {
  int32_t lower;
  int32_t raise;
};

constexpr SpreadFactor SpreadOf(int32_t factor, int32_t maximum, int32_t shift) {
  const int32_t lower = factor > 0 ? (factor < maximum ? factor : maximum) : 0;
  const int32_t raise = factor < 0 ? (-factor < maximum + 1 ? -factor : maximum + 1) : 0;
  const int32_t raiseBits = raise << shift;
  return {(lower << shift) << 8, (raiseBits > 255 ? 255 : raiseBits) << 8};
}

// The blit's factors in the spread form and its key colour, repeated in every lane.
template <class L>
struct LaneArgs {
  using Reg = typename L::Reg;
  ZOLT_LANES_INLINE explicit LaneArgs(const BlitArgs& args)
      : LaneArgs(SpreadOf(args.factors.red, 31, 3), SpreadOf(args.factors.green, 63, 2),
                 SpreadOf(args.factors.blue, 31, 3), args.key) {}
  ZOLT_LANES_INLINE LaneArgs(SpreadFactor red, SpreadFactor green, SpreadFactor blue,
                             uint16_t keyColour)
      : lower{L::Splat(red.lower), L::Splat(green.lower), L::Splat(blue.lower)},
        raise{L::Splat(red.raise), L::Splat(green.raise), L::Splat(blue.raise)},
        key(L::Splat(keyColour)) {}
  SpreadPixels<L> lower;
  SpreadPixels<L> raise;
  Reg key;
};

// Which parts of the factors a blit needs. Where no factor is negative every raise part is
// 0, and where none is positive every lower part is; adding or subtracting 0 changes
// nothing, so that half of the work can be left out.
enum class FactorSides : uint8_t { kBoth, kLowerOnly, kRaiseOnly };

constexpr FactorSides SidesOf(BlitFactors f) {
  if (f.red >= 0 && f.green >= 0 && f.blue >= 0) return FactorSides::kLowerOnly;
  if (f.red <= 0 && f.green <= 0 && f.blue <= 0) return FactorSides::kRaiseOnly;
  return FactorSides::kBoth;
}

// A rule with factors, computed with only the given parts of them.
template <class Rule, FactorSides kSides>
struct WithFactorSides {};

// max(0, c - factor), saturating above: a positive factor lowers, a negative one raises.
template <class L, FactorSides kSides>
ZOLT_LANES_INLINE typename L::Reg ApplyFactor(typename L::Reg c, typename L::Reg lower,
                                              typename L::Reg raise) {
  if constexpr (kSides == FactorSides::kLowerOnly) return L::SubBytesSaturated(c, lower);
  if constexpr (kSides == FactorSides::kRaiseOnly) return L::AddBytesSaturated(c, raise);
  return L::AddBytesSaturated(L::SubBytesSaturated(c, lower), raise);
}

template <class L, FactorSides kSides>
ZOLT_LANES_INLINE SpreadPixels<L> ApplyFactors(const SpreadPixels<L>& c, const LaneArgs<L>& args) {
  return {ApplyFactor<L, kSides>(c.red, args.lower.red, args.raise.red),
          ApplyFactor<L, kSides>(c.green, args.lower.green, args.raise.green),
          ApplyFactor<L, kSides>(c.blue, args.lower.blue, args.raise.blue)};
}

// The vector form of each pixel rule; s read, d under it.
template <class L>
ZOLT_LANES_INLINE typename L::Reg ApplyRule(CopyRule, typename L::Reg s, typename L::Reg,
                                            const LaneArgs<L>&) {
  return s;
}

// cap(d + max(0, s - factor)): the tinted sprite is clean, the destination dirty.
template <class L, FactorSides kSides>
ZOLT_LANES_INLINE typename L::Reg ApplyRule(WithFactorSides<TintRule, kSides>, typename L::Reg s,
                                            typename L::Reg d, const LaneArgs<L>& args) {
  return Gather<L>(
      AddSaturated<L>(SpreadDirty<L>(d), ApplyFactors<L, kSides>(SpreadClean<L>(s), args)));
}

template <class L>
ZOLT_LANES_INLINE typename L::Reg ApplyRule(HalfRule, typename L::Reg s, typename L::Reg d,
                                            const LaneArgs<L>&) {
  // The same identity as the plain rule; it never needs more than 16 bits.
  return L::Add(L::And(s, d), L::template ShiftRight<1>(L::And(L::Xor(s, d), L::Splat(0xF7DE))));
}

// cap(max(0, d - factor) + s): the lowered destination is dirty, the sprite clean.
template <class L, FactorSides kSides>
ZOLT_LANES_INLINE typename L::Reg ApplyRule(WithFactorSides<DimRule, kSides>, typename L::Reg s,
                                            typename L::Reg d, const LaneArgs<L>& args) {
  return Gather<L>(
      AddSaturated<L>(ApplyFactors<L, kSides>(SpreadDirty<L>(d), args), SpreadClean<L>(s)));
}

// The rules with factors, with both parts of them.
template <class L>
ZOLT_LANES_INLINE typename L::Reg ApplyRule(TintRule, typename L::Reg s, typename L::Reg d,
                                            const LaneArgs<L>& args) {
  return ApplyRule<L>(WithFactorSides<TintRule, FactorSides::kBoth>{}, s, d, args);
}

template <class L>
ZOLT_LANES_INLINE typename L::Reg ApplyRule(DimRule, typename L::Reg s, typename L::Reg d,
                                            const LaneArgs<L>& args) {
  return ApplyRule<L>(WithFactorSides<DimRule, FactorSides::kBoth>{}, s, d, args);
}

// cap(d + s).
template <class L>
ZOLT_LANES_INLINE typename L::Reg ApplyRule(AddRule, typename L::Reg s, typename L::Reg d,
                                            const LaneArgs<L>&) {
  return Gather<L>(AddSaturated<L>(SpreadDirty<L>(d), SpreadClean<L>(s)));
}

// The new value of kCount pixels: the rule's, but d wherever the read pixel is the key.
template <class L, class Rule, bool Keyed>
ZOLT_LANES_INLINE typename L::Reg Blend(typename L::Reg s, typename L::Reg d,
                                        const LaneArgs<L>& args) {
  const typename L::Reg result = ApplyRule<L>(Rule{}, s, d, args);
  if constexpr (Keyed) return L::Select(L::Equal(s, args.key), d, result);
  return result;
}

// kCount pixels read, blended and stored.
template <class L, class Rule, bool Keyed, int32_t kCount>
ZOLT_LANES_INLINE void Step(const uint16_t* read, uint16_t* write, const LaneArgs<L>& args) {
  const typename L::Reg s = L::template Load<kCount>(read);
  if constexpr (std::is_same_v<Rule, CopyRule> && !Keyed) {
    L::template Store<kCount>(write, s);
  } else {
    L::template Store<kCount>(write,
                              Blend<L, Rule, Keyed>(s, L::template Load<kCount>(write), args));
  }
}

// The register that ends on the row's last pixel, computed before anything of the row is
// stored (see WideRows).
template <class L, class Rule, bool Keyed>
ZOLT_LANES_INLINE typename L::Reg LastRegister(const uint16_t* read, uint16_t* write, int32_t lastX,
                                               const LaneArgs<L>& args) {
  const typename L::Reg s = L::template Load<L::kLanes>(read + lastX);
  if constexpr (std::is_same_v<Rule, CopyRule> && !Keyed) return s;
  return Blend<L, Rule, Keyed>(s, L::template Load<L::kLanes>(write + lastX), args);
}

// kRows rows of at least one register of L each, side by side so that their work overlaps:
// whole registers from the left, and one more register that ends on the row's last pixel.
// That last one may overlap the one before it; it is computed before anything is stored and
// stored last, so the pixels they share get the same value from both (each pixel's result
// depends only on its own s and d).
template <class L, class Rule, bool Keyed, int kRows>
ZOLT_LANES_INLINE void WideRows(const BlitSpan& span, int32_t firstRow, const LaneArgs<L>& args) {
  const uint16_t* read[kRows];
  uint16_t* write[kRows];
  typename L::Reg last[kRows];
  const int32_t lastX = span.width - L::kLanes;
  for (int r = 0; r < kRows; ++r) {
    read[r] = span.read + (firstRow + r) * span.readStride;
    write[r] = span.write + (firstRow + r) * span.writeStride;
    last[r] = LastRegister<L, Rule, Keyed>(read[r], write[r], lastX, args);
  }
  for (int32_t x = 0; x < lastX; x += L::kLanes) {
    for (int r = 0; r < kRows; ++r) {
      Step<L, Rule, Keyed, L::kLanes>(read[r] + x, write[r] + x, args);
    }
  }
  for (int r = 0; r < kRows; ++r) L::template Store<L::kLanes>(write[r] + lastX, last[r]);
}

// Two rows whose width is a whole number of registers plus at most half a register: whole
// registers, and the last half register of both rows together in one register. The shared
// tail is computed first and stored last, as in WideRows.
template <class L, class Rule, bool Keyed>
ZOLT_LANES_INLINE void RowPairWithHalfTails(const BlitSpan& span, int32_t firstRow,
                                            const LaneArgs<L>& args) {
  const uint16_t* read0 = span.read + firstRow * span.readStride;
  const uint16_t* read1 = read0 + span.readStride;
  uint16_t* write0 = span.write + firstRow * span.writeStride;
  uint16_t* write1 = write0 + span.writeStride;
  const int32_t tailX = span.width - L::kHalfLanes;
  typename L::Reg tail = L::LoadHalves(read0 + tailX, read1 + tailX);
  if constexpr (!std::is_same_v<Rule, CopyRule> || Keyed) {
    tail = Blend<L, Rule, Keyed>(tail, L::LoadHalves(write0 + tailX, write1 + tailX), args);
  }
  for (int32_t x = 0; x + L::kLanes <= span.width; x += L::kLanes) {
    Step<L, Rule, Keyed, L::kLanes>(read0 + x, write0 + x, args);
    Step<L, Rule, Keyed, L::kLanes>(read1 + x, write1 + x, args);
  }
  L::StoreHalves(write0 + tailX, write1 + tailX, tail);
}

// A row narrower than 8 pixels: pieces of 4, 2 and 1 pixels.
template <class N, class Rule, bool Keyed>
ZOLT_LANES_INLINE void NarrowRow(const uint16_t* read, uint16_t* write, int32_t width,
                                 const LaneArgs<N>& args) {
  int32_t x = 0;
  if (width - x >= 4) {
    Step<N, Rule, Keyed, 4>(read + x, write + x, args);
    x += 4;
  }
  if (width - x >= 2) {
    Step<N, Rule, Keyed, 2>(read + x, write + x, args);
    x += 2;
  }
  if (width - x >= 1) Step<N, Rule, Keyed, 1>(read + x, write + x, args);
}

// How the rows of a span are walked; the same for all its rows, so chosen once per blit.
enum class RowForm {
  kNarrow,     // fewer pixels than a register of 8: pieces of 4, 2 and 1
  kWide,       // at least one register: pairs of rows, each with its own last register
  kHalfTails,  // a register or more plus at most half of one: pairs sharing their tails
};

// True when the width is whole registers plus at most half of one.
template <class L>
ZOLT_LANES_INLINE bool HasShortTail(int32_t width) {
  const int32_t tail = width % L::kLanes;
  return tail != 0 && tail <= L::kHalfLanes;
}

// Every row of the span, top to bottom, in the given form; rows of registers two at a time.
template <class L, class Rule, bool Keyed, RowForm kForm>
ZOLT_LANES_INLINE void AllRows(const BlitSpan& span, const BlitArgs& args) {
  const LaneArgs<L> lanes(args);
  if constexpr (kForm != RowForm::kNarrow) {
    int32_t row = 0;
    for (; row + 2 <= span.height; row += 2) {
      if constexpr (kForm == RowForm::kHalfTails) {
        RowPairWithHalfTails<L, Rule, Keyed>(span, row, lanes);
      } else {
        WideRows<L, Rule, Keyed, 2>(span, row, lanes);
      }
    }
    if (row < span.height) WideRows<L, Rule, Keyed, 1>(span, row, lanes);
  } else {
    for (int32_t row = 0; row < span.height; ++row) {
      NarrowRow<L, Rule, Keyed>(span.read + row * span.readStride,
                                span.write + row * span.writeStride, span.width, lanes);
    }
  }
}

// Asks for every written row up front: the rows lie a whole image row apart, so their cache
// lines are fetched side by side instead of one row after the other.
ZOLT_LANES_INLINE void PrefetchWrittenRows(const BlitSpan& span) {
  for (int32_t row = 0; row < span.height; ++row) {
    const uint16_t* first = span.write + row * span.writeStride;
    _mm_prefetch(reinterpret_cast<const char*>(first), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(first + span.width - 1), _MM_HINT_T0);
  }
}

// True when the tinted key adds nothing to any channel, so that a pixel equal to the key
// leaves the pixel under it as it was even without the key test.
constexpr bool TintedKeyIsBlack(uint16_t key, BlitFactors f) {
  return rgb565::Red(key) <= f.red && rgb565::Green(key) <= f.green && rgb565::Blue(key) <= f.blue;
}

// The kernel. All rows have the same width, so the register size and the form of the rows
// are chosen once: the wide registers of W where a row holds one, else the 8-pixel ones of
// its narrow form, or pieces of 4, 2 and 1. Where a rule has factors, the parts of them that
// the blit needs are chosen once as well.
template <class W>
struct LaneRows {
  // Rows of at least one register of L.
  template <class L, class Rule, bool Keyed>
  ZOLT_LANES_INLINE static void RunWide(const BlitSpan& span, const BlitArgs& args) {
    if (HasShortTail<L>(span.width)) {
      AllRows<L, Rule, Keyed, RowForm::kHalfTails>(span, args);
    } else {
      AllRows<L, Rule, Keyed, RowForm::kWide>(span, args);
    }
  }

  template <class Rule, bool Keyed>
  ZOLT_LANES_INLINE static void RunRule(const BlitSpan& span, const BlitArgs& args) {
    using N = typename W::Narrow;
    static_assert(N::kLanes == 8, "narrower rows are handled in pieces of 4, 2 and 1");
    if (span.width >= W::kLanes) {
      RunWide<W, Rule, Keyed>(span, args);
    } else if (span.width >= N::kLanes) {
      RunWide<N, Rule, Keyed>(span, args);
    } else {
#if !defined(__EMSCRIPTEN__)
      AllRows<N, Rule, Keyed, RowForm::kNarrow>(span, args);
#endif
    }
  }

  template <class Rule, bool Keyed>
  ZOLT_LANES_INLINE static void RunWithFactorSides(const BlitSpan& span, const BlitArgs& args) {
    if constexpr (std::is_same_v<Rule, TintRule> || std::is_same_v<Rule, DimRule>) {
      switch (SidesOf(args.factors)) {
        case FactorSides::kLowerOnly:
          if constexpr (std::is_same_v<Rule, TintRule> && Keyed) {
            if (TintedKeyIsBlack(args.key, args.factors)) {
              return RunRule<WithFactorSides<Rule, FactorSides::kLowerOnly>, false>(span, args);
            }
          }
          return RunRule<WithFactorSides<Rule, FactorSides::kLowerOnly>, Keyed>(span, args);
        case FactorSides::kRaiseOnly:
          return RunRule<WithFactorSides<Rule, FactorSides::kRaiseOnly>, Keyed>(span, args);
        case FactorSides::kBoth:
          break;
      }
    }
    RunRule<Rule, Keyed>(span, args);
  }

  template <class Rule, bool Keyed>
  struct Kernel {
    ZOLT_LANES_TARGET static void Run(const BlitSpan& spanArgument, const BlitArgs& args) {
      // A copy of its own, which no pixel store can change, so that the loops keep the
      // pointers, strides and sizes in registers instead of reading them again after every
      // store.
      const BlitSpan span = spanArgument;
      if (span.width <= 0) return;
#if defined(__EMSCRIPTEN__)
      // The WebAssembly compiler's instruction selection does not finish on the rules over the
      // partial loads and stores of the 4-, 2- and 1-pixel pieces, so in the web build rows
      // narrower than a register take the plain loop, which gives the same pixels.
      if (span.width < W::Narrow::kLanes) return PlainKernels().Get(Rule::kRule, Keyed)(span, args);
#endif
      PrefetchWrittenRows(span);
      RunWithFactorSides<Rule, Keyed>(span, args);
    }
  };
};

}  // namespace zolt::blit::ZOLT_LANES_NAMESPACE
