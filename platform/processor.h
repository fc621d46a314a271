// What the processor offers that the copies, fills, blits and the frame scaler were written
// for, and the one switch between their code paths. The processor is looked at once; the
// widest path it runs is the one in use, unless ZOLT_CPU_PATH caps it (plain, sse2 or avx2,
// for a user or a bug report) or a test or benchmark picks one for a while (ScopedCpuPath).
// Each module keeps one CpuPathTable of its loops and takes the entry of the widest path at
// or below the one in use, so a module that has no loop of its own for a path uses the one
// below it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// The SSE2 loops are built for x86-64, and for WebAssembly with its 128-bit SIMD, into whose
// lanes the compiler translates SSE2 (-msse2 -msimd128): there they are the "sse2" path.
#if defined(__x86_64__) || \
    (defined(__EMSCRIPTEN__) && defined(__wasm_simd128__) && defined(__SSE2__))
#define ZOLT_SSE2_LOOPS 1
#else
#define ZOLT_SSE2_LOOPS 0
#endif

namespace zolt::platform {

// True when the processor has the MMX instructions; true as well on processors other than
// x86, where the copies and fills use plain moves and need no facility.
bool ProcessorHasMmx();

// The code paths, narrowest first. Plain: the portable loops, on every machine. SSE2: 16-byte
// registers, part of every x86-64 processor. AVX2: 32-byte registers, where the processor has
// them. A path of another family of processors takes the next value (and a name below); one
// build has loops only for its own family's paths, so only those are ever compared.
enum class CpuPath : uint8_t { kPlain, kSse2, kAvx2 };
// The paths' names, as ZOLT_CPU_PATH takes them, in the order of CpuPath.
inline constexpr const char* kCpuPathNames[] = {"plain", "sse2", "avx2"};
inline constexpr std::size_t kCpuPathCount = std::size(kCpuPathNames);

constexpr std::size_t CpuPathIndex(CpuPath path) {
  return static_cast<std::size_t>(path);
}
constexpr const char* CpuPathName(CpuPath path) {
  return kCpuPathNames[CpuPathIndex(path)];
}

// The widest path this processor runs, found on the first call. A module that has no loops
// of its own for it in this build takes the path below.
CpuPath ProcessorCpuPath();
// The path that a value of ZOLT_CPU_PATH leaves of the processor's: a path's name (in any
// case) caps it at that path, and only lowers it; no value or any other word leaves it.
CpuPath CappedCpuPath(CpuPath processor, const char* value);
// The widest path the loops may take in this run: the processor's, capped by ZOLT_CPU_PATH as
// it was at the first call.
CpuPath CpuPathLimit();
// Whether the loops can take this path in this run (it is at or below the limit).
bool CpuPathRuns(CpuPath path);

namespace detail {
// The path in use, -1 until the first ActiveCpuPath finds it.
extern std::atomic<int8_t> activeCpuPath;
CpuPath FindActiveCpuPath();
}  // namespace detail

// The path the loops take now: the limit, unless a ScopedCpuPath chose another. Cheap enough
// for every blit.
inline CpuPath ActiveCpuPath() {
  const int8_t path = detail::activeCpuPath.load(std::memory_order_relaxed);
  return path >= 0 ? static_cast<CpuPath>(path) : detail::FindActiveCpuPath();
}

// For the life of the object the loops take `path`, or the limit when that is narrower; the
// path before comes back after. For tests and benchmarks that run the public operations on
// each path; scopes nest.
class ScopedCpuPath {
 public:
  explicit ScopedCpuPath(CpuPath path);
  ~ScopedCpuPath();
  ScopedCpuPath(const ScopedCpuPath&) = delete;
  ScopedCpuPath& operator=(const ScopedCpuPath&) = delete;

 private:
  CpuPath previous_;
};

// A module's loops, one entry per path, null where the module has none of its own for it
// (the plain entry it always has).
template <class Entry>
class CpuPathTable {
 public:
  constexpr explicit CpuPathTable(const std::array<const Entry*, kCpuPathCount>& own) : own_(own) {
    const Entry* below = own[0];
    for (std::size_t i = 0; i < kCpuPathCount; ++i) {
      if (own[i] != nullptr) below = own[i];
      widest_[i] = below;
    }
  }
  // The entry of the widest path at or below `path` that has one.
  constexpr const Entry& AtOrBelow(CpuPath path) const { return *widest_[CpuPathIndex(path)]; }
  // The entry the loops take now.
  const Entry& Active() const { return AtOrBelow(ActiveCpuPath()); }
  // The module's own entry for exactly this path when the path runs here, else null.
  const Entry* Own(CpuPath path) const {
    return CpuPathRuns(path) ? own_[CpuPathIndex(path)] : nullptr;
  }

 private:
  std::array<const Entry*, kCpuPathCount> own_;
  std::array<const Entry*, kCpuPathCount> widest_{};
};

}  // namespace zolt::platform
