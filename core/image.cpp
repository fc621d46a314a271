#include "core/image.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "core/memory.h"
#include "core/rgb565.h"
#include "platform/block_size.h"
#include "platform/processor.h"

namespace zolt {

int32_t screenWidth = 0;
int32_t screenHeight = 0;
int32_t screenMaxX = 0;
int32_t screenMaxY = 0;
int32_t screenHalfWidth = 0;
int32_t screenHalfHeight = 0;
int32_t screenHalfWidthMinus1 = 0;
int32_t screenHalfHeightMinus1 = 0;
int32_t screenOneMinusHalfWidth = 0;
int32_t screenOneMinusHalfHeight = 0;
int32_t screenNegHalfWidth = 0;
int32_t screenNegHalfHeight = 0;
int32_t screenByteSize = 0;
uint16_t* screenBuffer = nullptr;

// Number of whole 256-byte blocks in the screen-sized memory.
static std::size_t ScreenBlockCount() {
  return screenByteSize > 0 ? static_cast<std::size_t>(screenByteSize) / kScreenBlockBytes : 0;
}

void InitImageGeometry(Image& image, int32_t width, int32_t height) {
  image.byteSize = WrapMultiply(WrapMultiply(width, height), 2);
  image.width = width;
  image.maxX = static_cast<int32_t>(static_cast<uint32_t>(width) - 1u);
  image.halfWidth = width >> 1;
  image.widthOdd = width % 2;
  image.pitch = WrapMultiply(width, 2);
  image.height = height;
  image.halfHeight = height >> 1;
  image.maxY = static_cast<int32_t>(static_cast<uint32_t>(height) - 1u);
}

void CreateImage(Image& image, int32_t width, int32_t height, bool clear) {
  InitImageGeometry(image, width, height);
  void* block = nullptr;
  MemAllocPageAligned(block, image.byteSize);  // frames are copied whole every frame
  image.pixels = static_cast<uint16_t*>(block);
  image.allocated = true;
  if (clear && image.pixels != nullptr) {
    FillImage(image, 0);
    // A cleared image that nothing draws into (a black background, only read) then holds no
    // memory of its own; one drawn into takes its pages back as it is written.
    platform::ReleaseZeroPages(image.pixels, static_cast<std::size_t>(image.byteSize));
  }
}

void FreeImage(Image& image) {
  if (!image.allocated) return;
  void* block = image.pixels;
  MemFree(block);
  image.pixels = static_cast<uint16_t*>(block);
  image.allocated = false;
}

void FillImage(const Image& image, uint16_t colour) {
  if (image.pixels == nullptr || image.byteSize <= 0) return;
  std::fill_n(image.pixels, image.byteSize / 2, colour);
}

void FillImageRGB(const Image& image, uint16_t r, uint16_t g, uint16_t b) {
  FillImage(image, PackRGB(r, g, b));
}

// The whole-screen fill and copy work in whole 256-byte blocks. Each path is one pair of
// block routines. Plain: word stores and the C library's copy, on every machine. SSE2: 16-byte
// stores and the library's copy (which already uses SSE2). AVX2: 32-byte stores and 32-byte
// loads. A colour of two equal bytes is a byte fill on every path.

using FillBlocksFunction = void (*)(uint16_t*, std::size_t, uint16_t);
using CopyBlocksFunction = void (*)(const uint16_t*, uint16_t*, std::size_t);

static void FillBlocksPlain(uint16_t* pixels, std::size_t blocks, uint16_t colour) {
  std::fill_n(pixels, blocks * (kScreenBlockBytes / 2), colour);
}

// The library's copy.
static void CopyBlocksPlain(const uint16_t* source, uint16_t* destination, std::size_t blocks) {
  std::memcpy(destination, source, blocks * kScreenBlockBytes);
}

#if ZOLT_SSE2_LOOPS && defined(__GNUC__)
// Four stores of kBytes-wide registers at a time. Written with the compiler's vector types,
// so one loop serves both widths: inlined into a function compiled for AVX2 it becomes
// 32-byte stores, elsewhere 16-byte ones.
template <int kBytes>
__attribute__((always_inline)) inline void FillBlocksWithStoresOf(uint16_t* pixels,
                                                                  std::size_t blocks,
                                                                  uint16_t colour) {
  typedef uint16_t Register __attribute__((vector_size(kBytes)));
  const Register pattern = Register{} + colour;
  auto* out = reinterpret_cast<unsigned char*>(pixels);
  const std::size_t stores = blocks * (kScreenBlockBytes / kBytes);
  for (std::size_t i = 0; i < stores; i += 4) {
    std::memcpy(out + i * kBytes, &pattern, kBytes);
    std::memcpy(out + (i + 1) * kBytes, &pattern, kBytes);
    std::memcpy(out + (i + 2) * kBytes, &pattern, kBytes);
    std::memcpy(out + (i + 3) * kBytes, &pattern, kBytes);
  }
}

static void FillBlocksSse2(uint16_t* pixels, std::size_t blocks, uint16_t colour) {
  FillBlocksWithStoresOf<16>(pixels, blocks, colour);
}

#if defined(__EMSCRIPTEN__)
// WebAssembly's copy moves 8 bytes a step; this one moves four 16-byte lanes.
static void CopyBlocksSimd128(const uint16_t* source, uint16_t* destination, std::size_t blocks) {
  typedef uint16_t Register __attribute__((vector_size(16)));
  const auto* in = reinterpret_cast<const unsigned char*>(source);
  auto* out = reinterpret_cast<unsigned char*>(destination);
  const std::size_t loads = blocks * (kScreenBlockBytes / 16);
  for (std::size_t i = 0; i < loads; i += 4) {
    Register a, b, c, d;
    std::memcpy(&a, in + i * 16, 16);
    std::memcpy(&b, in + (i + 1) * 16, 16);
    std::memcpy(&c, in + (i + 2) * 16, 16);
    std::memcpy(&d, in + (i + 3) * 16, 16);
    std::memcpy(out + i * 16, &a, 16);
    std::memcpy(out + (i + 1) * 16, &b, 16);
    std::memcpy(out + (i + 2) * 16, &c, 16);
    std::memcpy(out + (i + 3) * 16, &d, 16);
  }
}
#endif
#endif

#if defined(__x86_64__) && defined(__GNUC__)

__attribute__((target("avx2"))) static void FillBlocksAvx2(uint16_t* pixels, std::size_t blocks,
                                                           uint16_t colour) {
  FillBlocksWithStoresOf<32>(pixels, blocks, colour);
}

// 32-byte loads and plain stores: the copied frame stays in the cache for the drawing that
// follows, where the C library's copy of a large frame streams it past the cache.
__attribute__((target("avx2"))) static void CopyBlocksAvx2(const uint16_t* source,
                                                           uint16_t* destination,
                                                           std::size_t blocks) {
  auto* in = reinterpret_cast<const __m256i*>(source);
  auto* out = reinterpret_cast<__m256i*>(destination);
  for (std::size_t i = 0; i < blocks * (kScreenBlockBytes / 32); i += 4) {
    const __m256i a = _mm256_loadu_si256(in + i);
    const __m256i b = _mm256_loadu_si256(in + i + 1);
    const __m256i c = _mm256_loadu_si256(in + i + 2);
    const __m256i d = _mm256_loadu_si256(in + i + 3);
    _mm256_storeu_si256(out + i, a);
    _mm256_storeu_si256(out + i + 1, b);
    _mm256_storeu_si256(out + i + 2, c);
    _mm256_storeu_si256(out + i + 3, d);
  }
}
#endif

namespace {

struct ScreenRoutines {
  FillBlocksFunction fill;
  CopyBlocksFunction copy;
};

constexpr ScreenRoutines kPlainRoutines = {FillBlocksPlain, CopyBlocksPlain};
#if defined(__x86_64__) && defined(__GNUC__)
constexpr ScreenRoutines kSse2Routines = {FillBlocksSse2, CopyBlocksPlain};
constexpr ScreenRoutines kAvx2Routines = {FillBlocksAvx2, CopyBlocksAvx2};
constexpr platform::CpuPathTable<ScreenRoutines> kScreenRoutines({&kPlainRoutines, &kSse2Routines,
                                                                  &kAvx2Routines});
#elif ZOLT_SSE2_LOOPS && defined(__EMSCRIPTEN__)
constexpr ScreenRoutines kSimd128Routines = {FillBlocksSse2, CopyBlocksSimd128};
constexpr platform::CpuPathTable<ScreenRoutines> kScreenRoutines({&kPlainRoutines,
                                                                  &kSimd128Routines, nullptr});
#else
constexpr platform::CpuPathTable<ScreenRoutines> kScreenRoutines({&kPlainRoutines, nullptr,
                                                                  nullptr});
#endif

}  // namespace

void FillScreenBuffer(uint16_t* pixels, uint16_t colour) {
  const std::size_t blocks = ScreenBlockCount();
  // A colour of two equal bytes (black, white) is a byte fill, which the C library does with
  // whatever its processor does best for the size, streaming stores included.
  const auto low = static_cast<unsigned char>(colour & 0xFF);
  if ((colour >> 8) == low) {
    std::memset(pixels, low, blocks * kScreenBlockBytes);
    return;
  }
  kScreenRoutines.Active().fill(pixels, blocks, colour);
}

void CopyScreenBuffer(const uint16_t* source, uint16_t* destination) {
  const std::size_t blocks = ScreenBlockCount();
  if (blocks > 0) kScreenRoutines.Active().copy(source, destination, blocks);
}

void CopyWholeScreenBuffer(const uint16_t* source, uint16_t* destination) {
  CopyScreenBuffer(source, destination);
  if (screenByteSize <= 0) return;
  const std::size_t copied = ScreenBlockCount() * kScreenBlockBytes;
  const auto total = static_cast<std::size_t>(screenByteSize);
  if (total > copied) {
    std::memcpy(reinterpret_cast<uint8_t*>(destination) + copied,
                reinterpret_cast<const uint8_t*>(source) + copied, total - copied);
  }
}

void SetScreenGeometry(int32_t width, int32_t height) {
  screenWidth = width;
  screenHeight = height;
  screenMaxX = width - 1;
  screenMaxY = height - 1;
  screenHalfWidth = width >> 1;
  screenHalfHeight = height >> 1;
  screenHalfWidthMinus1 = screenHalfWidth - 1;
  screenHalfHeightMinus1 = screenHalfHeight - 1;
  screenOneMinusHalfWidth = 1 - screenHalfWidth;
  screenOneMinusHalfHeight = 1 - screenHalfHeight;
  screenNegHalfWidth = -screenHalfWidth;
  screenNegHalfHeight = -screenHalfHeight;
  screenByteSize = WrapMultiply(WrapMultiply(width, height), 2);
}

}  // namespace zolt
