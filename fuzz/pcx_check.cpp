/*
 * Turns the shared test decoder's result into what a load must give under the fuzzer's memory cap,
 * then compares a loaded image with it. ExpectPicture runs before the load and its log is checked
 * by the caller; CheckPictureAndFree runs after it and ends the image's life.
 */
#include "pcx_check.h"

#include <algorithm>

#include "core/memory.h"
#include "support/pcx_reference.h"

namespace zolt::fuzz {

ExpectedPicture ExpectPicture(std::string_view file, const std::string& fileName) {
  test::ReferencePicture reference = test::ReadPcxHeaderReference(file, fileName);
  ExpectedPicture picture;
  picture.log = reference.log;
  // Width 0 marks a size the reference refused; only the log entries are expected then, with no
  // pixel memory.
  if (reference.width == 0) return picture;
  picture.width = reference.width;
  picture.height = reference.height;
  picture.allocated = true;
  // Two bytes per pixel, multiplied in 64 bits so that the comparison with the cap cannot
  // overflow.
  const int64_t byteSize = int64_t{reference.width} * reference.height * 2;
  if (byteSize > static_cast<int64_t>(kLargestBlock)) {
    picture.log.push_back(MemoryErrorEntry());
    return picture;
  }
  // Pixels are decoded only once the block is known to fit.
  picture.hasPixels = true;
  test::DecodePcxPixelsReference(file, reference);
  picture.pixels = std::move(reference.pixels);
  return picture;
}

void CheckPictureAndFree(Image& image, const ExpectedPicture& expected, const std::string& fileName,
                         int32_t memoryBefore, const char* context) {
  const std::string where = std::string(context) + ": ";
  CheckImage(image, context);
  Check(image.width == expected.width && image.height == expected.height,
        where + "size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            ", expected " + std::to_string(expected.width) + " x " +
            std::to_string(expected.height));
  Check(image.allocated == expected.allocated, where + "allocated flag");
  Check((image.pixels != nullptr) == expected.hasPixels, where + "pixels present or not");
  Check(image.name == fileName, where + "name");
  Check(allocatedMemory - memoryBefore == BlockSize(image.pixels),
        where + "counted memory other than the picture's block");
  if (expected.hasPixels) {
    const std::vector<uint16_t> pixels = PixelsOf(image);
    const auto difference =
        std::mismatch(pixels.begin(), pixels.end(), expected.pixels.begin(), expected.pixels.end());
    if (difference.first != pixels.end() || difference.second != expected.pixels.end()) {
      // The index is turned back into column and row: at width 4, index 9 is pixel 1, 2.
      const auto index = difference.first - pixels.begin();
      Fail(where + "pixel " + std::to_string(index % expected.width) + ", " +
           std::to_string(index / expected.width) + " differs from the reference decoder");
    }
  }
  // Released only after the pixels are compared, because the last checks need the memory count
  // after the release.
  FreeImage(image);
  Check(allocatedMemory == memoryBefore, where + "counted memory left after FreeImage");
  Check(image.pixels == nullptr && !image.allocated, where + "FreeImage left the pixels");
}

}  // namespace zolt::fuzz
