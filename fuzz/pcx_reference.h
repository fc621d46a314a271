// A plain second decoder of PCX files, value by value, and the check of a loaded picture
// against it: geometry, pixels, log entries and the memory the picture holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image.h"
#include "fuzz_support.h"

namespace zolt::fuzz {

// What LoadPcx must give for a file's bytes.
struct ExpectedPicture {
  std::vector<LogEntry> log;  // the loader's own entries, in order
  int32_t width = 0;
  int32_t height = 0;
  bool allocated = false;  // the image owns its (possibly missing) pixel memory
  bool hasPixels = false;  // false also when the pixel memory could not be had
  std::vector<uint16_t> pixels;
};

// Decodes the file as LoadPcx documents it: header faults logged and ignored, plane lines
// as wide as the even image width (or exactly the odd width when the header's line field
// says so), runs going on across plane lines, single values at the padding column taken as
// 0, and everything after the end of the data black.
ExpectedPicture ExpectPicture(std::string_view file, const std::string& fileName);

// Fails unless the image is the expected picture, its name the file name, and the counted
// memory has grown by exactly its pixel block; then releases it and checks that the counted
// memory is back at memoryBefore.
void CheckPictureAndFree(Image& image, const ExpectedPicture& expected, const std::string& fileName,
                         int32_t memoryBefore, const char* context);

}  // namespace zolt::fuzz
