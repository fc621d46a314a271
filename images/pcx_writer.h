// A writer of 24-bit run-length encoded PCX pictures (three planes of 8 bits), for the tools
// that make the library's assets and for tests that need pictures in that format.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/image.h"

namespace zolt {

// The PCX file of a picture of width x height pixels given as rgb: rows from the top, each
// pixel as three bytes red, green, blue. Plane lines are padded to an even length with 0.
// Empty when the size is not 1 to 65,536 each way or rgb holds fewer than
// width x height x 3 bytes.
std::vector<uint8_t> EncodePcx(int32_t width, int32_t height, std::span<const uint8_t> rgb);
// The PCX file of an image's pixels, each channel widened to 8 bits so that loading the file
// gives back exactly the same RGB565 pixels. Empty when the image has no pixels.
std::vector<uint8_t> EncodePcx(const Image& image);
// Writes the bytes to the file, replacing it; false when it cannot be written completely.
bool WritePcxFile(const std::string& fileName, const std::vector<uint8_t>& pcx);

}  // namespace zolt
