/*
 * Turns RGB pixels into the bytes of a PCX file in memory; saving those bytes to disk is a
 * separate step. The image overload widens RGB565 pixels to three bytes each and hands them to the
 * span overload, which checks the sizes, lays down the header and appends every row as red, green
 * and blue plane lines. Refused input gives an empty vector.
 */
#include "images/pcx_writer.h"

#include <cstddef>
#include <cstdio>

#include "core/rgb565.h"
#include "images/pcx_format.h"

namespace zolt {

namespace {

using namespace pcx;

constexpr int32_t kLargestSide = 65536;  // the header's inclusive 16-bit edges

void PutWord(std::vector<uint8_t>& bytes, std::size_t offset, uint16_t value) {
  bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// The minimum edges stay 0 from the zero fill, so the inclusive maximum edges are the size less
// one: a width of 320 stores xmax 319.
std::vector<uint8_t> MakeHeader(int32_t width, int32_t height, uint16_t lineBytes) {
  std::vector<uint8_t> header(kHeaderSize, 0);
  header[kManufacturerOffset] = kManufacturer;
  header[kVersionOffset] = kVersion;
  header[kEncodingOffset] = kRunLengthEncoding;
  header[kBitsPerPlaneValueOffset] = kBitsPerPlaneValue;
  PutWord(header, kXmaxOffset, static_cast<uint16_t>(width - 1));
  PutWord(header, kYmaxOffset, static_cast<uint16_t>(height - 1));
  PutWord(header, kHorizontalDpiOffset, kDotsPerInch);
  PutWord(header, kVerticalDpiOffset, kDotsPerInch);
  header[kPlanesOffset] = kTrueColourPlanes;
  PutWord(header, kBytesPerLineOffset, lineBytes);
  PutWord(header, kPaletteInfoOffset, kColourPalette);
  return header;
}

// Appends one plane line, runs never crossing its end.
void EncodePlaneLine(const std::vector<uint8_t>& values, std::vector<uint8_t>& out) {
  std::size_t x = 0;
  while (x < values.size()) {
    const uint8_t value = values[x];
    std::size_t count = 1;
    while (x + count < values.size() && count < kLongestRun && values[x + count] == value) {
      ++count;
    }
    // A lone value of 0xC0 or more would read back as a run code, so it goes out as a run of one:
    // C8 becomes C1 C8. A hundred 7s become FF 07 E5 07, runs of 63 and 37.
    if (count > 1 || (value & kRunCodeBits) == kRunCodeBits) {
      out.push_back(static_cast<uint8_t>(kRunCodeBits | count));
    }
    out.push_back(value);
    x += count;
  }
}

}  // namespace

std::vector<uint8_t> EncodePcx(int32_t width, int32_t height, std::span<const uint8_t> rgb) {
  if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  // Dividing avoids a product that could overflow; rowBytes is at least 3 here.
  if (rgb.size() / rowBytes < static_cast<std::size_t>(height)) return {};
  // The format asks for plane lines of an even length; an odd width gets one padding value.
  const std::size_t lineBytes = static_cast<std::size_t>(width + width % 2);
  std::vector<uint8_t> out = MakeHeader(width, height, static_cast<uint16_t>(lineBytes));
  // Reused for every plane line; only the first width entries are rewritten, so the padding value
  // stays 0.
  std::vector<uint8_t> plane(lineBytes, 0);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height); ++y) {
    const uint8_t* row = rgb.data() + y * rowBytes;
    for (std::size_t channel = 0; channel < 3; ++channel) {
      for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
        plane[x] = row[x * 3 + channel];
      }
      EncodePlaneLine(plane, out);
    }
  }
  return out;
}

std::vector<uint8_t> EncodePcx(const Image& image) {
  if (image.pixels == nullptr || image.width < 1 || image.height < 1) return {};
  const std::size_t count =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  std::vector<uint8_t> rgb(count * 3);
  for (std::size_t i = 0; i < count; ++i) {
    const uint16_t pixel = image.pixels[i];
    rgb[i * 3] = rgb565::Widen5(rgb565::Red(pixel));
    rgb[i * 3 + 1] = rgb565::Widen6(rgb565::Green(pixel));
    rgb[i * 3 + 2] = rgb565::Widen5(rgb565::Blue(pixel));
  }
  return EncodePcx(image.width, image.height, rgb);
}

bool WritePcxFile(const std::string& fileName, const std::vector<uint8_t>& pcx) {
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr) return false;
  const std::size_t written = std::fwrite(pcx.data(), 1, pcx.size(), file);
  // Buffered bytes may fail only when flushed by the close, so its result counts too.
  const bool closed = std::fclose(file) == 0;
  return written == pcx.size() && closed;
}

}  // namespace zolt
