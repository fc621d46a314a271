#include "images/blit_kernels.h"

#include <cstring>
#include <type_traits>

namespace zolt::blit {
namespace {

// Copy without a key moves two pixels per 32-bit transfer, then the odd pixel.
void CopyPairs(const uint16_t* read, uint16_t* write, int32_t width) {
  const int32_t pairs = width / 2;
  for (int32_t pair = 0; pair < pairs; ++pair) {
    uint32_t two;
    std::memcpy(&two, read + 2 * pair, sizeof two);
    std::memcpy(write + 2 * pair, &two, sizeof two);
  }
  if (width % 2 != 0) write[width - 1] = read[width - 1];
}

// The plain row: pixel by pixel, left to right; a read pixel equal to the key is skipped
// before anything else is done for it.
template <class Rule, bool Keyed>
void PlainRow(const uint16_t* read, uint16_t* write, int32_t width, const BlitArgs& args) {
  if constexpr (std::is_same_v<Rule, CopyRule> && !Keyed) {
    CopyPairs(read, write, width);
  } else {
    for (int32_t x = 0; x < width; ++x) {
      const uint16_t s = read[x];
      if (Keyed && s == args.key) continue;
      write[x] = Rule::Apply(s, write[x], args.factors);
    }
  }
}

template <class Rule, bool Keyed>
struct PlainRows {
  static void Run(const BlitSpan& span, const BlitArgs& args) {
    for (int32_t row = 0; row < span.height; ++row) {
      PlainRow<Rule, Keyed>(span.read + row * span.readStride, span.write + row * span.writeStride,
                            span.width, args);
    }
  }
};

constexpr BlitKernels kPlainKernels = MakeBlitKernels<PlainRows>();

}  // namespace

const BlitKernels& PlainKernels() {
  return kPlainKernels;
}

const platform::CpuPathTable<BlitKernels>& BlitKernelTable() {
  // Made on first use rather than by a static initialiser, so that a blit made while other
  // translation units are still being initialised finds its kernels too.
  static const platform::CpuPathTable<BlitKernels> table(
      {&kPlainKernels, Sse2Kernels(), Avx2Kernels()});
  return table;
}

}  // namespace zolt::blit
