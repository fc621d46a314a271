// A small PNG writer for RGB565 images: 8-bit RGB, no filtering, compressed by zlib. Enough
// for pictures that people look at and that are kept beside the sources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"

namespace zolt::preview {

// The PNG file of the image, each channel widened to 8 bits (the top bits repeated below).
// Empty when the image has no pixels or its rows cannot be compressed.
std::vector<uint8_t> EncodePng(const Image& image);

}  // namespace zolt::preview
