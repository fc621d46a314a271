#include "images/sprite_blits.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/memory.h"
#include "images/blit_kernels.h"

namespace zolt {
namespace {

using blit::BlitArgs;
using blit::BlitRule;
using blit::BlitSpan;

enum class Direction : uint8_t { kPut, kGet };
constexpr Direction kPut = Direction::kPut;
constexpr Direction kGet = Direction::kGet;

constexpr bool kKeyed = true;
constexpr bool kNoKey = false;
constexpr bool kClipped = true;
constexpr bool kUnclipped = false;

// The part of the sprite that is handled: its first pixel in the sprite (spriteX, spriteY),
// the pixel under it in the larger image (largeX, largeY), and its width and height.
struct SpritePlacement {
  int32_t spriteX = 0;
  int32_t spriteY = 0;
  int32_t largeX = 0;
  int32_t largeY = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// An unclipped blit handles the whole sprite where the caller put it.
SpritePlacement WholeSprite(const Image& sprite, int32_t x, int32_t y) {
  return {0, 0, x, y, sprite.width, sprite.height};
}

// The clipping of every clipped member, decided once per call. The four rejections come in
// this order; the arithmetic is done in 64 bits so that no position near the ends of the
// 32-bit range can overflow, which leaves every comparison as it reads.
bool ClipSprite(const Image& large, const Image& sprite, int32_t x, int32_t y,
                SpritePlacement& placement) {
  const int64_t dw = large.width;
  const int64_t dh = large.height;
  const int64_t sw = sprite.width;
  const int64_t sh = sprite.height;
  if (x >= dw || x + sw < 1 || y >= dh || y + sh < 1) return false;
  const int64_t skipX = x < 0 ? -int64_t{x} : 0;
  const int64_t skipY = y < 0 ? -int64_t{y} : 0;
  const int64_t visibleWidth = (x + sw > dw ? dw - x : sw) - skipX;
  const int64_t visibleHeight = (y + sh > dh ? dh - y : sh) - skipY;
  placement = {static_cast<int32_t>(skipX),
               static_cast<int32_t>(skipY),
               x < 0 ? 0 : x,
               y < 0 ? 0 : y,
               static_cast<int32_t>(visibleWidth),
               static_cast<int32_t>(visibleHeight)};
  return true;
}

// Put reads the sprite and writes the larger image; Get the other way round.
BlitSpan SpanOf(Direction direction, const Image& large, const Image& sprite,
                const SpritePlacement& p) {
  uint16_t* inSprite = PixelAddress(sprite, p.spriteX, p.spriteY);
  uint16_t* inLarge = PixelAddress(large, p.largeX, p.largeY);
  if (direction == Direction::kPut) {
    return {inSprite, sprite.width, inLarge, large.width, p.width, p.height};
  }
  return {inLarge, large.width, inSprite, sprite.width, p.width, p.height};
}

// True when the pixels read and the pixels written share memory: the words from the first
// to the last pixel of the read rows meet those of the written rows.
inline bool ReadAndWriteOverlap(const BlitSpan& span) {
  const std::ptrdiff_t lastRow = span.height - 1;
  const auto readFirst = reinterpret_cast<std::uintptr_t>(span.read);
  const auto writeFirst = reinterpret_cast<std::uintptr_t>(span.write);
  const auto readEnd =
      reinterpret_cast<std::uintptr_t>(span.read + lastRow * span.readStride + span.width);
  const auto writeEnd =
      reinterpret_cast<std::uintptr_t>(span.write + lastRow * span.writeStride + span.width);
  return readFirst < writeEnd && writeFirst < readEnd;
}

// Runs the kernel on a copy of the read rows, so that every path gives the result of a blit
// between separate images; each path's loop would otherwise read some pixels it had already
// written, each at its own register width.
[[gnu::noinline, gnu::cold]] void RunKernelOnCopiedRows(blit::BlitKernel kernel,
                                                        const BlitSpan& span,
                                                        const BlitArgs& args) {
  void* copy = nullptr;
  MemAlloc(copy, span.width * span.height * 2);
  if (copy == nullptr) return;  // the memory error is logged
  auto* rows = static_cast<uint16_t*>(copy);
  for (int32_t y = 0; y < span.height; ++y) {
    std::memcpy(rows + static_cast<std::ptrdiff_t>(y) * span.width, span.read + y * span.readStride,
                static_cast<std::size_t>(span.width) * 2);
  }
  BlitSpan fromCopy = span;
  fromCopy.read = rows;
  fromCopy.readStride = span.width;
  kernel(fromCopy, args);
  MemFree(copy);
}

// One blit: clip (for the clipped members), then hand the visible part to the kernel of the
// rule on the active path. The template is instantiated once per named operation, so the
// choices are constants there and the whole call is one small function.
template <Direction kDirection, BlitRule kRule, bool Keyed, bool Clipped>
void BlitAs(const Image& large, const Image& sprite, int32_t x, int32_t y,
            const BlitArgs& args = {}) {
  SpritePlacement placement = WholeSprite(sprite, x, y);
  if constexpr (Clipped) {
    if (!ClipSprite(large, sprite, x, y, placement)) return;
  }
  if (placement.width <= 0 || placement.height <= 0) return;
  // An image whose memory could not be allocated keeps its geometry but has no pixels.
  if (large.pixels == nullptr || sprite.pixels == nullptr) return;
  const BlitSpan span = SpanOf(kDirection, large, sprite, placement);
  const blit::BlitKernel kernel = blit::ActiveKernels().Get(kRule, Keyed);
  if (ReadAndWriteOverlap(span)) [[unlikely]] {
    RunKernelOnCopiedRows(kernel, span, args);
    return;
  }
  kernel(span, args);
}

BlitArgs Factors(int8_t fr, int8_t fg, int8_t fb, uint16_t key = 0) {
  return {{fr, fg, fb}, key};
}

BlitArgs Key(uint16_t key) {
  return {{}, key};
}

}  // namespace

void PutSprite(const Image& target, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kPut, BlitRule::kCopy, kNoKey, kUnclipped>(target, sprite, x, y);
}

void PutSpriteClip(const Image& target, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kPut, BlitRule::kCopy, kNoKey, kClipped>(target, sprite, x, y);
}

void GetSprite(const Image& source, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kGet, BlitRule::kCopy, kNoKey, kUnclipped>(source, sprite, x, y);
}

void GetSpriteClip(const Image& source, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kGet, BlitRule::kCopy, kNoKey, kClipped>(source, sprite, x, y);
}

void PutSpriteKey(const Image& target, const Image& sprite, int32_t x, int32_t y, uint16_t key) {
  BlitAs<kPut, BlitRule::kCopy, kKeyed, kUnclipped>(target, sprite, x, y, Key(key));
}

void PutSpriteKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y,
                      uint16_t key) {
  BlitAs<kPut, BlitRule::kCopy, kKeyed, kClipped>(target, sprite, x, y, Key(key));
}

void GetSpriteKey(const Image& source, const Image& sprite, int32_t x, int32_t y, uint16_t key) {
  BlitAs<kGet, BlitRule::kCopy, kKeyed, kUnclipped>(source, sprite, x, y, Key(key));
}

void GetSpriteKeyClip(const Image& source, const Image& sprite, int32_t x, int32_t y,
                      uint16_t key) {
  BlitAs<kGet, BlitRule::kCopy, kKeyed, kClipped>(source, sprite, x, y, Key(key));
}

void PutSpriteTint(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                   int8_t fg, int8_t fb) {
  BlitAs<kPut, BlitRule::kTint, kNoKey, kUnclipped>(target, sprite, x, y, Factors(fr, fg, fb));
}

void PutSpriteTintClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                       int8_t fg, int8_t fb) {
  BlitAs<kPut, BlitRule::kTint, kNoKey, kClipped>(target, sprite, x, y, Factors(fr, fg, fb));
}

void PutSpriteTintKey(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                      int8_t fg, int8_t fb, uint16_t key) {
  BlitAs<kPut, BlitRule::kTint, kKeyed, kUnclipped>(target, sprite, x, y, Factors(fr, fg, fb, key));
}

void PutSpriteTintKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                          int8_t fg, int8_t fb, uint16_t key) {
  BlitAs<kPut, BlitRule::kTint, kKeyed, kClipped>(target, sprite, x, y, Factors(fr, fg, fb, key));
}

void PutSpriteHalf(const Image& target, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kPut, BlitRule::kHalf, kNoKey, kUnclipped>(target, sprite, x, y);
}

void PutSpriteHalfClip(const Image& target, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kPut, BlitRule::kHalf, kNoKey, kClipped>(target, sprite, x, y);
}

void PutSpriteHalfKey(const Image& target, const Image& sprite, int32_t x, int32_t y,
                      uint16_t key) {
  BlitAs<kPut, BlitRule::kHalf, kKeyed, kUnclipped>(target, sprite, x, y, Key(key));
}

void PutSpriteHalfKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y,
                          uint16_t key) {
  BlitAs<kPut, BlitRule::kHalf, kKeyed, kClipped>(target, sprite, x, y, Key(key));
}

void PutSpriteDim(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                  int8_t fg, int8_t fb) {
  BlitAs<kPut, BlitRule::kDim, kNoKey, kUnclipped>(target, sprite, x, y, Factors(fr, fg, fb));
}

void PutSpriteDimClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                      int8_t fg, int8_t fb) {
  BlitAs<kPut, BlitRule::kDim, kNoKey, kClipped>(target, sprite, x, y, Factors(fr, fg, fb));
}

void PutSpriteDimKey(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                     int8_t fg, int8_t fb, uint16_t key) {
  BlitAs<kPut, BlitRule::kDim, kKeyed, kUnclipped>(target, sprite, x, y, Factors(fr, fg, fb, key));
}

void PutSpriteDimKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y, int8_t fr,
                         int8_t fg, int8_t fb, uint16_t key) {
  BlitAs<kPut, BlitRule::kDim, kKeyed, kClipped>(target, sprite, x, y, Factors(fr, fg, fb, key));
}

void PutSpriteAdd(const Image& target, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kPut, BlitRule::kAdd, kNoKey, kUnclipped>(target, sprite, x, y);
}

void PutSpriteAddClip(const Image& target, const Image& sprite, int32_t x, int32_t y) {
  BlitAs<kPut, BlitRule::kAdd, kNoKey, kClipped>(target, sprite, x, y);
}

void PutSpriteAddKey(const Image& target, const Image& sprite, int32_t x, int32_t y, uint16_t key) {
  BlitAs<kPut, BlitRule::kAdd, kKeyed, kUnclipped>(target, sprite, x, y, Key(key));
}

void PutSpriteAddKeyClip(const Image& target, const Image& sprite, int32_t x, int32_t y,
                         uint16_t key) {
  BlitAs<kPut, BlitRule::kAdd, kKeyed, kClipped>(target, sprite, x, y, Key(key));
}

}  // namespace zolt
