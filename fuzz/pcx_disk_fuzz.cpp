// LoadPcx on arbitrary file bytes from disk, compared with a plain reference decoder: the
// picture's geometry, every pixel, the log entries and the counted memory. The PCX writer
// must then turn the loaded image into a file that decodes to the same pixels.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/log.h"
#include "core/memory.h"
#include "fuzz_support.h"
#include "images/pcx.h"
#include "images/pcx_writer.h"
#include "pcx_check.h"

namespace zolt::fuzz {

constexpr const char* kPictureName = "fuzz.pcx";
// Pixels of the largest picture written and decoded again: the writer's paths are all met on
// small pictures, and larger ones would only slow the fuzzer down.
constexpr int32_t kLargestWrittenAgain = 128 * 128;

// EncodePcx of the image, decoded again, gives the same image and no log entry.
static void CheckWrittenAgain(const Image& image) {
  const std::vector<uint8_t> file = EncodePcx(image);
  Check(!file.empty(), "EncodePcx refused a loaded image");
  std::remove(logFileName.c_str());
  Image again;
  DecodePcx(file.data(), static_cast<int32_t>(file.size()), "again.pcx", again);
  CheckLog({}, "the written picture decoded again");
  Check(again.width == image.width && again.height == image.height,
        "the written picture has another size");
  Check(PixelsOf(again) == PixelsOf(image), "the written picture has other pixels");
  FreeImage(again);
}

static void FuzzPcxFromDisk(std::string_view file) {
  WriteFile(kPictureName, file);
  const ExpectedPicture expected = ExpectPicture(file, kPictureName);
  const int32_t memoryBefore = allocatedMemory;
  Image image;
  LoadPcx(kPictureName, "", image);
  CheckLog(expected.log, "LoadPcx from disk");
  if (image.pixels != nullptr && image.byteSize / 2 <= kLargestWrittenAgain) {
    CheckWrittenAgain(image);
  }
  CheckPictureAndFree(image, expected, kPictureName, memoryBefore, "LoadPcx from disk");
}

}  // namespace zolt::fuzz

ZOLT_FILE_FUZZ_TARGET(zolt::fuzz::FuzzPcxFromDisk)
