// A small PNG writer for RGB565 images: 8-bit RGB, no filtering, compressed by our own
// deflate. Enough for pictures that people look at and that are kept beside the sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"

namespace zolt::preview {

// The PNG file of the image, each channel widened to 8 bits (the top bits repeated below).
// Empty when the image has no pixels.
std::vector<uint8_t> EncodePng(const Image& image);
// The CRC-32 that PNG chunks carry (the one of ISO 3309), of `size` bytes at `data`.
uint32_t Crc32(const uint8_t* data, std::size_t size);

}  // namespace zolt::preview
