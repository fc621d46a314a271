#include "core/image.h"

#include <algorithm>
#include <cstring>

#include "core/memory.h"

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
  MemAlloc(block, image.byteSize);
  image.pixels = static_cast<uint16_t*>(block);
  image.allocated = true;
  if (clear && image.pixels != nullptr) FillImage(image, 0);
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
  FillImage(image, static_cast<uint16_t>((r << 11) + (g << 5) + b));
}

void FillScreenBuffer(uint16_t* pixels, uint16_t colour) {
  constexpr std::size_t kPixelsPerBlock = kScreenBlockBytes / 2;
  uint16_t pattern[kPixelsPerBlock];
  std::fill_n(pattern, kPixelsPerBlock, colour);
  auto* destination = reinterpret_cast<unsigned char*>(pixels);
  for (std::size_t block = ScreenBlockCount(); block > 0; --block) {
    std::memcpy(destination, pattern, kScreenBlockBytes);
    destination += kScreenBlockBytes;
  }
}

void CopyScreenBuffer(const uint16_t* source, uint16_t* destination) {
  const std::size_t blocks = ScreenBlockCount();
  if (blocks == 0) return;
  // The whole blocks are one contiguous run; the library copy moves it with the widest
  // moves the processor has.
  std::memcpy(destination, source, blocks * kScreenBlockBytes);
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
