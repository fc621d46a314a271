#include "images/sprite_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "core/dialogs.h"
#include "core/io_error.h"
#include "core/little_endian.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/strings.h"
#include "files/io_messages.h"
#include "files/load_file.h"

namespace zolt {

namespace {

const std::string kNoPictureSizeText = "Following sprite file has no valid picture size : ";

// Makes the block hold byteSize bytes when the file held fewer pixels than its trailer
// names, the missing ones black, so that no read of the image passes the block.
void CompletePixels(void*& block, int32_t bodySize, int32_t byteSize) {
  if (byteSize <= bodySize) return;
  MemAlloc(block, byteSize);
  if (block == nullptr) return;
  std::memset(static_cast<uint8_t*>(block) + bodySize, 0,
              static_cast<std::size_t>(byteSize - bodySize));
}

// Ends the run with 101 unless count bytes from data went into the file.
void WriteOrEndRun(std::FILE* file, const void* data, std::size_t count,
                   const std::string& fileName) {
  if (count > 0 && std::fwrite(data, 1, count, file) != count) {
    std::fclose(file);
    EndRunWithIoError(kDiskWriteError, fileName);
  }
}

}  // namespace

void LoadSprite(const std::string& fileName, const std::string& bigfileName, Image& image) {
  void* block = nullptr;
  uint8_t trailer[kTrailerSize] = {};
  const int32_t size = bigfileName.empty()
                           ? LoadFileWithTrailer(fileName, block, trailer)
                           : LoadSubFileWithTrailer(fileName, bigfileName, block, trailer);
  const int32_t bodySize = block != nullptr && size > kTrailerSize ? size - kTrailerSize : 0;
  int32_t width = LoadLittleEndian16(trailer);
  int32_t height = LoadLittleEndian16(trailer + 2);
  if (int64_t{width} * height * 2 > std::numeric_limits<int32_t>::max()) {
    LogFileError(kNoPictureSizeText, fileName);
    width = 0;
    height = 0;
  }
  InitImageGeometry(image, width, height);
  CompletePixels(block, bodySize, image.byteSize);
  image.pixels = static_cast<uint16_t*>(block);
  image.allocated = true;
  image.name = CutText(fileName);
}

void SaveSprite(const std::string& fileName, const Image& image) {
  if (!ConfirmOverwrite(fileName)) return;
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr) {
    LogError(ioErrorTitle, CutText(writeAccessText + "\r\rFile : " + fileName));
    EndRunWithIoError(kFileNotOpen, fileName);
  }
  if (image.pixels != nullptr && image.byteSize > 0) {
    WriteOrEndRun(file, image.pixels, static_cast<std::size_t>(image.byteSize), fileName);
  }
  // Only the low 16 bits of each side fit the trailer.
  const uint8_t trailer[kTrailerSize] = {
      static_cast<uint8_t>(image.width & 0xFF), static_cast<uint8_t>((image.width >> 8) & 0xFF),
      static_cast<uint8_t>(image.height & 0xFF), static_cast<uint8_t>((image.height >> 8) & 0xFF)};
  WriteOrEndRun(file, trailer, kTrailerSize, fileName);
  if (std::fclose(file) != 0) EndRunWithIoError(kDiskWriteError, fileName);
}

}  // namespace zolt
