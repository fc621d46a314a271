// The check of a loaded picture against the plain reference decoder: geometry, pixels, log
// entries and the memory the picture holds.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/image.h"
#include "fuzz_support.h"

namespace zolt::fuzz {

// What LoadPcx must give for a file's bytes under the capped allocator.
struct ExpectedPicture {
  std::vector<LogEntry> log;  // the loader's own entries, in order
  int32_t width = 0;
  int32_t height = 0;
  bool allocated = false;  // the image owns its (possibly missing) pixel memory
  bool hasPixels = false;  // false also when the pixel memory could not be had
  std::vector<uint16_t> pixels;
};

// The reference decoder's picture, with the memory error of a pixel block larger than the
// capped allocator gives.
ExpectedPicture ExpectPicture(std::string_view file, const std::string& fileName);

// Fails unless the image is the expected picture, its name the file name, and the counted
// memory has grown by exactly its pixel block; then releases it and checks that the counted
// memory is back at memoryBefore.
void CheckPictureAndFree(Image& image, const ExpectedPicture& expected, const std::string& fileName,
                         int32_t memoryBefore, const char* context);

}  // namespace zolt::fuzz
