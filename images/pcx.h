// The loader of 24-bit run-length encoded PCX pictures (three planes of 8 bits) into RGB565
// images.
#pragma once

#include <cstdint>
#include <string>

#include "core/image.h"

namespace zolt {

// Loads the picture from disk (bigfileName empty) or from the named Bigfile into image, which
// must own no memory. Header faults are logged and the picture is decoded all the same; a
// picture whose size cannot be made into an image is logged and left with no pixels, 0 x 0,
// and so is a picture of more than 64 KB whose data could not fill it even if it were all
// runs of the longest kind (a header that declares far more than the file holds).
void LoadPcx(const std::string& fileName, const std::string& bigfileName, Image& image);

// Checks and decodes a whole PCX file of fileSize bytes already in memory, as LoadPcx does
// after loading it; fileName names the picture in the log and in image.name. Never reads
// outside the fileSize bytes at file nor writes outside the image it creates.
void DecodePcx(const uint8_t* file, int32_t fileSize, const std::string& fileName, Image& image);

// What a PCX file in memory declares and holds, for a caller that asks more of a picture than
// the loader does; nothing is logged or allocated.
struct PcxMeasure {
  bool hasHeader = false;      // the file has all 128 header bytes; nothing below is set otherwise
  uint8_t manufacturer = 0;    // header byte 0, 10 in a PCX file
  uint8_t encoding = 0;        // header byte 2, 1 for run-length encoded data
  uint8_t bitsPerValue = 0;    // header byte 3, bits of one value of a plane
  uint8_t planes = 0;          // header byte 65, colour planes per line
  int32_t width = 0;           // W and H as the header gives them, 0 or less when it gives no size
  int32_t height = 0;          // likewise
  bool sizeUsable = false;     // the loader can make an image of that size
  int64_t valuesDeclared = 0;  // plane values the picture's lines take, when sizeUsable
  int64_t valuesHeld = 0;      // of those, how many the data holds, when sizeUsable
};
// Reads the header and walks the data of the fileSize bytes at file, never outside them.
PcxMeasure MeasurePcx(const uint8_t* file, int32_t fileSize);

}  // namespace zolt
