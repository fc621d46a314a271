// The loader of 24-bit run-length encoded PCX pictures (three planes of 8 bits) into RGB565
// images.
#pragma once

#include <cstdint>
#include <string>

#include "core/image.h"

namespace zolt {

// Loads the picture from disk (bigfileName empty) or from the named Bigfile into image, which
// must own no memory. Header faults are logged and the picture is decoded all the same; a
// picture whose size cannot be made into an image is logged and left with no pixels, 0 x 0.
void LoadPcx(const std::string& fileName, const std::string& bigfileName, Image& image);

// Checks and decodes a whole PCX file of fileSize bytes already in memory, as LoadPcx does
// after loading it; fileName names the picture in the log and in image.name. Never reads
// outside the fileSize bytes at file nor writes outside the image it creates.
void DecodePcx(const uint8_t* file, int32_t fileSize, const std::string& fileName, Image& image);

}  // namespace zolt
