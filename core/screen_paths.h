// Which instructions the whole-screen fill and copy use. The best path this processor runs
// is chosen by itself; tests and benchmarks switch paths to run each of them.
#pragma once

#include <cstdint>

namespace zolt {

// Plain: word stores and the C library's copy, on every machine. SSE2: 16-byte stores and
// the library's copy, on every x86-64 processor. AVX2: 32-byte stores and 32-byte loads,
// where the processor has them. A colour of two equal bytes is a byte fill on every path.
enum class ScreenPath : uint8_t { kPlain, kSse2, kAvx2 };

// Whether this build and this processor have the path.
bool ScreenPathAvailable(ScreenPath path);
// The path the fill and copy use now.
ScreenPath ActiveScreenPath();
// Makes the fill and copy use the path (when it is available) and returns the one used
// before.
ScreenPath UseScreenPath(ScreenPath path);

}  // namespace zolt
