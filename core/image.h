// The Image record of 16-bit RGB565 pixels, its set-up, release, fills and the whole-screen
// copy and fill, and the screen geometry of the frame being shown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zolt {

// Pixels lie row by row from the top, rows back to back: pixel (x, y) is the word at byte
// offset y * pitch + 2 * x. RGB565: red in bits 15-11, green 10-5, blue 4-0.
struct Image {
  uint16_t* pixels = nullptr;  // the first pixel, null when the image has no memory
  int32_t byteSize = 0;        // width * height * 2
  int32_t width = 0;           // in pixels
  int32_t maxX = 0;            // width - 1
  int32_t halfWidth = 0;       // width >> 1
  int32_t widthOdd = 0;        // width mod 2
  int32_t pitch = 0;           // width * 2
  int32_t height = 0;          // in pixels
  int32_t halfHeight = 0;      // height >> 1
  int32_t maxY = 0;            // height - 1
  bool allocated = false;      // the pixel memory belongs to this record
  std::string name;            // the file it was loaded from
};

// Address of pixel (x, y), formed in pointer width so that no product overflows; the caller
// guarantees the position is inside.
inline uint16_t* PixelAddress(const Image& image, int64_t x, int64_t y) {
  return image.pixels + static_cast<std::ptrdiff_t>(y) * image.width +
         static_cast<std::ptrdiff_t>(x);
}

// Sets byteSize to maxY from width and height; pixels, allocated and name stay.
void InitImageGeometry(Image& image, int32_t width, int32_t height);
// Sets the geometry and gives the image a new counted block of byteSize bytes (starting on
// a page when it is a page or more), black when clear is set. When no memory can be had, pixels
// stays null (the failure is logged).
void CreateImage(Image& image, int32_t width, int32_t height, bool clear);
// Releases the pixel memory when the image owns it; otherwise does nothing.
void FreeImage(Image& image);
// Gives every pixel the colour.
void FillImage(const Image& image, uint16_t colour);
// Fills with (r << 11) + (g << 5) + b taken in 16 bits, so an oversized channel carries.
void FillImageRGB(const Image& image, uint16_t r, uint16_t g, uint16_t b);
// Fills screenByteSize bytes at pixels in whole 256-byte blocks; the rest is left alone.
void FillScreenBuffer(uint16_t* pixels, uint16_t colour);
// Copies screenByteSize bytes in whole 256-byte blocks; the last screenByteSize mod 256
// bytes of the destination are not written.
void CopyScreenBuffer(const uint16_t* source, uint16_t* destination);
// CopyScreenBuffer, then the bytes it leaves after its last whole block: all screenByteSize
// bytes, for a frame of any size.
void CopyWholeScreenBuffer(const uint16_t* source, uint16_t* destination);
// Sets the thirteen screen geometry values for a frame of width x height.
void SetScreenGeometry(int32_t width, int32_t height);

extern int32_t screenWidth;               // the frame's width in pixels
extern int32_t screenHeight;              // the frame's height in pixels
extern int32_t screenMaxX;                // screenWidth - 1
extern int32_t screenMaxY;                // screenHeight - 1
extern int32_t screenHalfWidth;           // screenWidth >> 1
extern int32_t screenHalfHeight;          // screenHeight >> 1
extern int32_t screenHalfWidthMinus1;     // screenHalfWidth - 1
extern int32_t screenHalfHeightMinus1;    // screenHalfHeight - 1
extern int32_t screenOneMinusHalfWidth;   // 1 - screenHalfWidth
extern int32_t screenOneMinusHalfHeight;  // 1 - screenHalfHeight
extern int32_t screenNegHalfWidth;        // -screenHalfWidth
extern int32_t screenNegHalfHeight;       // -screenHalfHeight
extern int32_t screenByteSize;            // screenWidth * screenHeight * 2, wrapped to 32 bits
// A screen-sized pixel memory for PresentScreenBuffer; null until a program sets it.
extern uint16_t* screenBuffer;

// Size of one block of the whole-screen copy and fill.
constexpr int32_t kScreenBlockBytes = 256;

// 32-bit products that wrap instead of overflowing, as the geometry is documented to.
constexpr int32_t WrapMultiply(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace zolt
