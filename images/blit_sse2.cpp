// The SSE2 kernels: eight pixels per register. SSE2 is part of every x86-64 processor, so
// this path needs no test of the processor.
#include "images/blit_kernels.h"

// Built where the SSE2 loops are: x86-64, and WebAssembly with SIMD, into whose 128-bit
// lanes the compiler translates these intrinsics.
#if ZOLT_SSE2_LOOPS

#define ZOLT_LANES_NAMESPACE sse2
#define ZOLT_LANES_TARGET
#include "images/blit_lanes.h"

namespace zolt::blit {

namespace sse2 {
template <class Rule, bool Keyed>
using Kernel = LaneRows<Lanes128>::Kernel<Rule, Keyed>;
}  // namespace sse2

const BlitKernels* Sse2Kernels() {
  static constexpr BlitKernels kKernels = MakeBlitKernels<sse2::Kernel>();
  return &kKernels;
}

}  // namespace zolt::blit

#else

namespace zolt::blit {
const BlitKernels* Sse2Kernels() {
  return nullptr;
}
}  // namespace zolt::blit

#endif
