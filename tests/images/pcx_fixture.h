// PCX files built byte by byte for the picture tests, and the checks they share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/image.h"
#include "core/memory.h"
#include "images/pcx_format.h"
#include "support/temp_dir.h"
#include "support/test_image.h"

namespace zolt::test {

// The header fields a test may set; the rest of the 128 bytes stay 0.
struct PcxHeaderFields {
  uint8_t manufacturer = pcx::kManufacturer;
  uint8_t version = pcx::kVersion;
  uint8_t encoding = pcx::kRunLengthEncoding;
  uint8_t bitsPerPixel = pcx::kBitsPerPlaneValue;
  uint16_t xmin = 0;
  uint16_t ymin = 0;
  uint16_t xmax = 0;
  uint16_t ymax = 0;
  uint8_t planes = pcx::kTrueColourPlanes;
  uint16_t bytesPerLine = 0;
};

inline std::string PcxFile(const PcxHeaderFields& fields, const std::vector<uint8_t>& data) {
  std::string file(pcx::kHeaderSize, '\0');
  const auto put16 = [&file](std::size_t offset, uint16_t value) {
    file[offset] = static_cast<char>(value & 0xFF);
    file[offset + 1] = static_cast<char>(value >> 8);
  };
  file[pcx::kManufacturerOffset] = static_cast<char>(fields.manufacturer);
  file[pcx::kVersionOffset] = static_cast<char>(fields.version);
  file[pcx::kEncodingOffset] = static_cast<char>(fields.encoding);
  file[pcx::kBitsPerPlaneValueOffset] = static_cast<char>(fields.bitsPerPixel);
  put16(pcx::kXminOffset, fields.xmin);
  put16(pcx::kYminOffset, fields.ymin);
  put16(pcx::kXmaxOffset, fields.xmax);
  put16(pcx::kYmaxOffset, fields.ymax);
  file[pcx::kPlanesOffset] = static_cast<char>(fields.planes);
  put16(pcx::kBytesPerLineOffset, fields.bytesPerLine);
  file.append(data.begin(), data.end());
  return file;
}

// The RGB565 pixel of an 8-bit colour, its low bits dropped.
constexpr uint16_t Truncated(uint8_t r, uint8_t g, uint8_t b) {
  return Rgb565(r >> 3, g >> 2, b >> 3);
}

inline std::vector<uint16_t> PixelsOf(const Image& image) {
  if (image.pixels == nullptr || image.byteSize <= 0) return {};
  return std::vector<uint16_t>(image.pixels, image.pixels + image.byteSize / 2);
}

// Fills every new block with 0xA5 bytes, so that a pixel the loader forgets to write shows.
inline void* DirtyReallocate(void* block, std::size_t size) {
  void* result = std::realloc(block, size);
  if (block == nullptr && result != nullptr) std::memset(result, 0xA5, size);
  return result;
}

// A fresh working directory, dirty new memory, and the running total checked after each
// test: every loader must leave behind only what the test itself still holds.
class PictureTest : public InTempDir {
 protected:
  void SetUp() override {
    InTempDir::SetUp();
    previous_ = SetReallocateFunction(DirtyReallocate);
    start_ = allocatedMemory;
  }
  void TearDown() override {
    SetReallocateFunction(previous_);
    EXPECT_EQ(Held(), 0) << "counted memory left behind by the test";
    InTempDir::TearDown();
  }
  int32_t Held() const { return allocatedMemory - start_; }
  std::string Log() const { return ReadWholeFile("ZOLT.LOG"); }

 private:
  ReallocateFunction previous_ = nullptr;
  int32_t start_ = 0;
};

}  // namespace zolt::test
