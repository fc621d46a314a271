// Single-pixel access: packed or per-channel reads and writes, clipped or not, the store into
// a screen-geometry pixel memory, and channel-wise saturating addition. These are the leaf
// operations under lines, shapes, text and rotation, so they are defined here, inline.
#pragma once

#include <cstdint>

#include "core/image.h"
#include "core/rgb565.h"

namespace zolt {

// ---- Helpers shared by the drawing code ----

// True when (x, y) is a pixel of the image. Signed tests, so that an image of zero width or
// height (maxX or maxY of -1) has no inside at all; an image without memory has none either.
inline bool IsInside(const Image& image, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x <= image.maxX && y <= image.maxY && image.pixels != nullptr;
}

// The same test against the screen geometry for a pixel memory given by its address.
inline bool IsOnScreen(const uint16_t* pixels, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x <= screenMaxX && y <= screenMaxY && pixels != nullptr;
}

// Address of pixel (x, y) of a pixel memory laid out with the screen geometry.
inline uint16_t* ScreenPixelAddress(uint16_t* pixels, int32_t x, int32_t y) {
  return pixels + (static_cast<std::ptrdiff_t>(y) * screenWidth + x);
}

// ---- Pixel operations ----

// Writes the colour at (x, y); the caller guarantees the position is inside.
inline void PutPixel(const Image& image, int32_t x, int32_t y, uint16_t colour) {
  *PixelAddress(image, x, y) = colour;
}

// Reads the pixel at (x, y); the caller guarantees the position is inside.
inline uint16_t GetPixel(const Image& image, int32_t x, int32_t y) {
  return *PixelAddress(image, x, y);
}

// Writes the colour at (x, y) when that is inside the image; otherwise does nothing.
inline void PutPixelClip(const Image& image, int32_t x, int32_t y, uint16_t colour) {
  if (IsInside(image, x, y)) PutPixel(image, x, y, colour);
}

// The pixel at (x, y), or 0 when the position is outside the image (nothing is read then).
inline uint16_t GetPixelClip(const Image& image, int32_t x, int32_t y) {
  return IsInside(image, x, y) ? GetPixel(image, x, y) : 0;
}

// Writes r * 2048 + g * 32 + b (in 16 bits, channels carrying) at (x, y), unchecked.
inline void PutPixelRGB(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g,
                        uint16_t b) {
  PutPixel(image, x, y, PackRGB(r, g, b));
}

// Splits the pixel at (x, y) into red 0-31, green 0-63 and blue 0-31, unchecked.
inline void GetPixelRGB(const Image& image, int32_t x, int32_t y, uint8_t& r, uint8_t& g,
                        uint8_t& b) {
  const uint16_t pixel = GetPixel(image, x, y);
  r = static_cast<uint8_t>(rgb565::Red(pixel));
  g = static_cast<uint8_t>(rgb565::Green(pixel));
  b = static_cast<uint8_t>(rgb565::Blue(pixel));
}

// PutPixelRGB when (x, y) is inside the image; otherwise does nothing.
inline void PutPixelRGBClip(const Image& image, int32_t x, int32_t y, uint16_t r, uint16_t g,
                            uint16_t b) {
  if (IsInside(image, x, y)) PutPixelRGB(image, x, y, r, g, b);
}

// GetPixelRGB when (x, y) is inside the image; outside, all three outputs become 0.
inline void GetPixelRGBClip(const Image& image, int32_t x, int32_t y, uint8_t& r, uint8_t& g,
                            uint8_t& b) {
  if (IsInside(image, x, y)) {
    GetPixelRGB(image, x, y, r, g, b);
  } else {
    r = g = b = 0;
  }
}

// Writes the colour at (x, y) of a screen-geometry pixel memory when that lies inside it.
inline void PutScreenPixelClip(uint16_t* pixels, int32_t x, int32_t y, uint16_t colour) {
  if (IsOnScreen(pixels, x, y)) *ScreenPixelAddress(pixels, x, y) = colour;
}

// Adds signed deltas to the pixel at (x, y) of a screen-geometry pixel memory, each channel
// clamped to its range; unchecked.
inline void AddScreenPixel(uint16_t* pixels, int32_t x, int32_t y, int8_t dr, int16_t dg,
                           int8_t db) {
  uint16_t* pixel = ScreenPixelAddress(pixels, x, y);
  *pixel = rgb565::AddClamped(*pixel, dr, dg, db);
}

// Adds the deltas to the pixel at (x, y), each channel capped at its maximum; unchecked.
inline void AddPixel(const Image& image, int32_t x, int32_t y, uint8_t dr, uint16_t dg,
                     uint8_t db) {
  uint16_t* pixel = PixelAddress(image, x, y);
  *pixel = rgb565::AddCapped(*pixel, dr, dg, db);
}

// AddPixel when (x, y) is inside the image; otherwise does nothing.
inline void AddPixelClip(const Image& image, int32_t x, int32_t y, uint8_t dr, uint16_t dg,
                         uint8_t db) {
  if (IsInside(image, x, y)) AddPixel(image, x, y, dr, dg, db);
}

// AddPixelClip with the deltas taken from the channels of a packed colour.
inline void AddPixelPackedClip(const Image& image, int32_t x, int32_t y, uint16_t colour) {
  if (!IsInside(image, x, y)) return;
  uint16_t* pixel = PixelAddress(image, x, y);
  *pixel =
      rgb565::AddCapped(*pixel, rgb565::Red(colour), rgb565::Green(colour), rgb565::Blue(colour));
}

// PutPixelRGBClip for a position formed in 64 bits: shapes and text compute their
// coordinates exactly, so a figure far outside the image never wraps around into view.
inline void PutPixelRGBClipWide(const Image& image, int64_t x, int64_t y, uint16_t r, uint16_t g,
                                uint16_t b) {
  if (x < 0 || y < 0 || x > image.maxX || y > image.maxY) return;
  PutPixelRGBClip(image, static_cast<int32_t>(x), static_cast<int32_t>(y), r, g, b);
}

}  // namespace zolt
