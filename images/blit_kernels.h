// The pixel loops under the sprite blits. A blit is clipped first, which yields one span
// record; a kernel then walks that span row by row, applying one pixel rule, with or without
// a key colour. There is one set of kernels per code path: the plain per-pixel loop, which
// every machine has and which the tests take as the reference, and the vector loops (SSE2 on
// every x86-64 processor, AVX2 where the processor offers it), which give bit-equal results.
#pragma once

#include <cstddef>
#include <cstdint>

#include "images/pixel_rules.h"
#include "platform/processor.h"

namespace zolt::blit {

// The visible part of a blit: where its first read and written pixels are, how far apart
// their rows lie (in pixels), and how many pixels of how many rows are handled. Put reads
// the sprite and writes the larger image; Get the other way round.
struct BlitSpan {
  const uint16_t* read = nullptr;
  std::ptrdiff_t readStride = 0;
  uint16_t* write = nullptr;
  std::ptrdiff_t writeStride = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// What the rule needs besides the two pixels.
struct BlitArgs {
  BlitFactors factors;
  uint16_t key = 0;
};

using BlitKernel = void (*)(const BlitSpan& span, const BlitArgs& args);

// One kernel per rule, unkeyed and keyed.
struct BlitKernels {
  BlitKernel kernels[kBlitRuleCount][2];

  BlitKernel Get(BlitRule rule, bool keyed) const {
    return kernels[static_cast<int>(rule)][keyed ? 1 : 0];
  }
};

// Fills a table from a kernel template, Kernel<Rule, Keyed>::Run, in the order of BlitRule.
template <template <class Rule, bool Keyed> class Kernel>
constexpr BlitKernels MakeBlitKernels() {
  BlitKernels table{};
  auto add = [&table]<class Rule>(Rule) {
    table.kernels[static_cast<int>(Rule::kRule)][0] = Kernel<Rule, false>::Run;
    table.kernels[static_cast<int>(Rule::kRule)][1] = Kernel<Rule, true>::Run;
  };
  add(CopyRule{});
  add(TintRule{});
  add(HalfRule{});
  add(DimRule{});
  add(AddRule{});
  return table;
}

// The kernels of every path this build has, and those the blits take now (the widest at or
// below the path in use: platform::ScopedCpuPath picks one for tests and benchmarks).
const platform::CpuPathTable<BlitKernels>& BlitKernelTable();
inline const BlitKernels& ActiveKernels() {
  return BlitKernelTable().Active();
}

// The plain kernels, which every build has.
const BlitKernels& PlainKernels();

// The vector paths' tables, defined by their own translation units; null where not built.
const BlitKernels* Sse2Kernels();
const BlitKernels* Avx2Kernels();

}  // namespace zolt::blit
